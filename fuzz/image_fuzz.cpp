// Image files from servers and pages: PNG, JPEG (with its EXIF block) and GIF.
#include <cstddef>
#include <cstdint>

#include "platform/ui/graphics/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::Data bytes(data, data + size);
  (void)platform::ui::ImageCodec::decode(bytes);
  (void)platform::ui::ImageCodec::decodePng(bytes);
  (void)platform::ui::ImageCodec::decodeJpeg(bytes);
  // A smaller frame budget keeps each input quick; the rules are the same.
  (void)platform::ui::ImageCodec::decodeGif(bytes, 4 * 1024 * 1024);
  (void)platform::ui::ImageCodec::exifOrientation(data, size);
  return 0;
}
