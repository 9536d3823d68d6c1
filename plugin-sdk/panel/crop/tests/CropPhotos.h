#pragma once
// Photos made at test time: four coloured quarters in the stored pixels
// (top left red, top right green, bottom left blue, bottom right white), in
// any orientation, and the colour a displayed corner should have.
#include <cstdint>
#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace crop_testing {

enum class Quarter { Red, Green, Blue, White };

inline std::shared_ptr<platform::ui::Image> quarteredPhoto(int width, int height,
                                                           platform::ui::Image::Orientation orientation) {
  platform::Data pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // red (1,0,0), green (0,1,0), blue (0,0,1), white (1,1,1)
      p[0] = right == bottom ? 255 : 0;
      p[1] = right ? 255 : 0;
      p[2] = bottom ? 255 : 0;
      p[3] = 255;
    }
  }
  return platform::ui::Image::create({static_cast<double>(width), static_cast<double>(height)}, 1, orientation,
                                     std::move(pixels));
}

// The quarter a bitmap shows near one of its pixels (JPEG colours allowed).
inline Quarter quarterAt(const platform::ui::BitmapImage& bitmap, int x, int y) {
  const auto up = bitmap.uprightData();
  const auto p = up->pixel(x, y);
  const bool r = p.r > 128, g = p.g > 128, b = p.b > 128;
  if (r && g && b) return Quarter::White;
  if (g) return Quarter::Green;
  if (b) return Quarter::Blue;
  return Quarter::Red;
}

}  // namespace crop_testing
