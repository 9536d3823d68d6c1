#pragma once
// An immutable image as the platform's views draw it: a bitmap (the stored
// pixels), a scale (pixels per point), one of the eight orientations, optional
// cap insets for resizable images and, for animated images, its frames.
//
// The size in points is the displayed one: the bitmap's size divided by the
// scale, with width and height exchanged for the left and right orientations.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/graphics/ImageData.h"

namespace platform::ui {

class BitmapImage : public std::enable_shared_from_this<BitmapImage> {
 public:
  enum class ResizingMode { Tile, Stretch };

  // ---- making images
  // nullptr for a missing bitmap. A scale of 0 or less counts as 1.
  static std::shared_ptr<BitmapImage> imageWithData(std::shared_ptr<const ImageData> data, double scale = 1,
                                                    ImageOrientation orientation = ImageOrientation::Up);
  // An image of a size with no bitmap behind it (as an image made from a
  // filter description is): it has a size but cannot be drawn or encoded.
  static std::shared_ptr<BitmapImage> imageWithoutBitmap(Size points, double scale = 1);
  // Decodes PNG, JPEG or GIF bytes (a GIF gives an animated image whose own
  // bitmap is its first frame; a one-frame GIF a still image). nullptr for
  // bytes that are no image.
  static std::shared_ptr<BitmapImage> imageWithEncodedData(const Data& bytes, double scale = 1);
  // Every frame of a GIF, as an animated image; nullptr for anything else.
  static std::shared_ptr<BitmapImage> animatedImageWithGifData(const Data& bytes, double scale = 1);
  // Reads a file; "x@2x.png" and "x@3x.png" get scale 2 and 3.
  static std::shared_ptr<BitmapImage> imageWithContentsOfFile(const std::string& path);
  // An animated image of frames played over `duration` seconds (each frame
  // gets an equal share); nullptr for no frames.
  static std::shared_ptr<BitmapImage> animatedImageWithImages(std::vector<std::shared_ptr<BitmapImage>> frames,
                                                              double duration);

  // The image called `name` in a folder (a bundle's resource folder). The
  // name may carry a sub-folder ("myface.bundle/Face_head_eye") and an
  // extension; without one ".png" is meant. The file for the screen's scale
  // is preferred ("name@2x.png" at scale 2), then higher scales, then lower
  // ones ("name.png" is scale 1). Names that climb out of the folder find
  // nothing. Results are cached per folder, name and scale. A screen scale
  // of 0 is the device's.
  static std::shared_ptr<BitmapImage> imageNamed(const std::string& name, const std::string& folder,
                                                 double screenScale = 0);
  // The path imageNamed would read, and the scale it implies.
  static std::optional<std::pair<std::string, double>> pathForImageNamed(const std::string& name,
                                                                         const std::string& folder,
                                                                         double screenScale = 0);
  static void clearNamedCache();

  // ---- what an image is
  Size size() const;
  double scale() const { return scale_; }
  ImageOrientation orientation() const { return orientation_; }
  // The stored pixels (before orientation); nullptr for an image without a bitmap.
  const std::shared_ptr<const ImageData>& data() const { return data_; }
  bool hasBitmap() const { return data_ != nullptr; }
  int pixelWidth() const { return data_ ? data_->width() : 0; }
  int pixelHeight() const { return data_ ? data_->height() : 0; }

  // Same pixels and scale, another orientation.
  std::shared_ptr<BitmapImage> imageWithOrientation(ImageOrientation orientation) const;

  // ---- resizable images: cap insets in points; drawing into a larger
  // rectangle keeps the corners and stretches (or tiles) the middle.
  EdgeInsets capInsets() const { return capInsets_; }
  ResizingMode resizingMode() const { return resizingMode_; }
  bool isResizable() const;
  // Tiles the middle unless told to stretch it, as the platform does.
  std::shared_ptr<BitmapImage> resizableImageWithCapInsets(EdgeInsets insets,
                                                           ResizingMode mode = ResizingMode::Tile) const;
  // The older form: left and top caps; the stretched part is one point wide.
  std::shared_ptr<BitmapImage> stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;

  // ---- animated images
  const std::vector<std::shared_ptr<BitmapImage>>& images() const { return frames_; }
  const std::vector<double>& frameDurations() const { return frameDurations_; }
  double duration() const { return duration_; }
  int loopCount() const { return loopCount_; }

  // ---- derived images (nullptr for an image without a bitmap)
  // The pixels drawn upright (orientation Up, same size and scale); the image
  // itself when it is upright already.
  std::shared_ptr<BitmapImage> upright() const;
  // The part of the stored pixels inside a rectangle of pixels (made integral
  // outwards and clamped to the bitmap), as an upright image of scale 1;
  // nullptr when the rectangle misses the bitmap.
  std::shared_ptr<BitmapImage> croppedToPixelRect(const Rect& pixelRect) const;
  // The displayed image drawn into `size` points at `scale` (0: the image's own).
  std::shared_ptr<BitmapImage> scaledToSize(Size size, double scale = 0) const;
  // Turned clockwise by quarter turns (negative: counter-clockwise), upright.
  std::shared_ptr<BitmapImage> rotatedByQuarterTurns(int quarterTurns) const;
  // Flipped left to right (or top to bottom), upright.
  std::shared_ptr<BitmapImage> mirrored(bool vertically = false) const;

  // The displayed pixels (orientation applied), at the image's scale.
  std::shared_ptr<const ImageData> uprightData() const;

  // ---- encoding
  // PNG of the displayed pixels (orientation applied); empty without a bitmap.
  Data pngRepresentation() const;
  // JPEG at a quality from 0 to 1 with the orientation as an EXIF tag.
  Data jpegRepresentation(double quality) const;

  BitmapImage(std::shared_ptr<const ImageData> data, Size storedPoints, double scale, ImageOrientation orientation);

 private:
  std::shared_ptr<BitmapImage> cloneWith() const;

  std::shared_ptr<const ImageData> data_;
  Size storedPoints_;  // before orientation
  double scale_;
  ImageOrientation orientation_;
  EdgeInsets capInsets_;
  ResizingMode resizingMode_ = ResizingMode::Stretch;
  std::vector<std::shared_ptr<BitmapImage>> frames_;
  std::vector<double> frameDurations_;
  double duration_ = 0;
  int loopCount_ = 0;
};

}  // namespace platform::ui
