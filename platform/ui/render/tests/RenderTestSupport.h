#pragma once
// Helpers of the renderer's tests: solid and patterned images, and pixels
// read at points of a rendered image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/graphics/ImageData.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace platform::ui::render::testing {

// A view-layer image of one colour, `w` x `h` points at a scale.
inline std::shared_ptr<Image> solidImage(double w, double h, Pixel colour, double scale = 1) {
  auto data = ImageData::create(static_cast<int>(w * scale), static_cast<int>(h * scale));
  data->fill(colour);
  return imageFor(*BitmapImage::imageWithData(data, scale));
}

// The pixel under a point (in points) of an image.
inline Pixel at(const BitmapImage& image, double x, double y) {
  return image.data()->pixel(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

inline bool isNear(Pixel got, Pixel want, int tolerance) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  return !(off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a));
}

inline ::testing::AssertionResult near(Pixel got, Pixel want, int tolerance = 6) {
  if (!isNear(got, want, tolerance))
    return ::testing::AssertionFailure() << "pixel (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
                                         << int(got.a) << ") is not near (" << int(want.r) << ", " << int(want.g) << ", "
                                         << int(want.b) << ", " << int(want.a) << ")";
  return ::testing::AssertionSuccess();
}

inline constexpr Pixel kRed{255, 0, 0, 255};
inline constexpr Pixel kGreen{0, 255, 0, 255};
inline constexpr Pixel kBlue{0, 0, 255, 255};
inline constexpr Pixel kWhite{255, 255, 255, 255};
inline constexpr Pixel kBlack{0, 0, 0, 255};
inline constexpr Pixel kClear{0, 0, 0, 0};

}  // namespace platform::ui::render::testing
