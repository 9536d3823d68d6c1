#pragma once
// One video frame as a capture output hands it on: the camera's pixel buffer
// as the sensor delivers it (not turned for display) and its presentation
// time on the run loop's clock. The pixels are 32-bit words with blue in the
// lowest byte, so on this machine's byte order they lie in memory as B, G,
// R, A: the platform's 'BGRA' format. Copying a buffer shares its pixels,
// which nobody changes.
#include <cstdint>
#include <memory>

#include "platform/ui/graphics/ImageData.h"

namespace platform::media {

// The four-character code of 32-bit BGRA pixels.
inline constexpr std::uint32_t kPixelFormatBGRA = 0x42475241;  // 'BGRA'

struct SampleBuffer {
  std::shared_ptr<const ui::ImageData> pixels;
  double presentationTime = 0;
  std::uint32_t pixelFormat = kPixelFormatBGRA;

  int width() const { return pixels ? pixels->width() : 0; }
  int height() const { return pixels ? pixels->height() : 0; }
  bool isValid() const { return pixels != nullptr; }
};

}  // namespace platform::media
