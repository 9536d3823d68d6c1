#pragma once
// Decoding and encoding of PNG, JPEG and GIF files into bitmaps.
//
// Decoders never throw and never trust the file: a broken, truncated or
// oversized file gives an empty result. JPEG files keep the orientation from
// their EXIF block; GIF files give every frame composited onto the logical
// screen, with its duration. A GIF whose frames pass the pixel budget
// (ImageData::kMaxPixels over all frames unless asked for less) or that breaks off after its first
// frame gives the frames before that, marked as cut, and writes a log line.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/graphics/ImageData.h"

namespace platform::ui {

enum class ImageFormat { Unknown, Png, Jpeg, Gif };

struct DecodedImage {
  std::shared_ptr<ImageData> data;
  ImageOrientation orientation = ImageOrientation::Up;
};

struct DecodedAnimation {
  std::vector<std::shared_ptr<ImageData>> frames;
  std::vector<double> durations;  // seconds, one per frame
  int loopCount = 0;              // 0: forever
  bool cut = false;               // frames left out: the pixel budget ran out or the file broke off
  double totalDuration() const;
};

class ImageCodec {
 public:
  // The format from the file's first bytes.
  static ImageFormat sniff(const Data& bytes);
  // "png", "jpeg", "gif" or "".
  static std::string formatName(ImageFormat format);

  // Any of the three formats (a GIF gives its first frame).
  static std::optional<DecodedImage> decode(const Data& bytes);
  static std::optional<DecodedImage> decodePng(const Data& bytes);
  static std::optional<DecodedImage> decodeJpeg(const Data& bytes);
  // `pixelBudget` bounds the pixels of all frames together.
  static std::optional<DecodedAnimation> decodeGif(const Data& bytes, int64_t pixelBudget = ImageData::kMaxPixels);

  // PNG of the bitmap (RGB when every pixel is opaque, else RGBA); empty on failure.
  static Data encodePng(const ImageData& image);
  // JPEG at a quality from 0 to 1 (mapped to the encoder's 0..100, values
  // outside clamped); an orientation other than Up is written as an EXIF
  // orientation tag. Transparent parts come out black. Empty on failure.
  static Data encodeJpeg(const ImageData& image, double quality,
                         ImageOrientation orientation = ImageOrientation::Up);

  // The orientation tag of an EXIF block ("Exif\0\0" then a TIFF header);
  // Up when there is none or the block is malformed.
  static ImageOrientation exifOrientation(const uint8_t* block, size_t size);
};

}  // namespace platform::ui
