#pragma once
// An image held by views and layers: its size in points, scale, orientation
// and pixels. Decoding, drawing and rendering live beside it (they plug in
// through the providers below), so this stays a plain holder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Image {
 public:
  enum class Orientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };
  enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };
  enum class ResizingMode { Tile, Stretch };

  // An image of `size` points at `scale` pixels per point. `pixels` holds
  // premultiplied RGBA, 4 bytes per pixel, row by row (may be empty).
  static std::shared_ptr<Image> create(Size size, double scale = 1, Orientation orientation = Orientation::Up,
                                       Data pixels = {});

  // Named images ("imageNamed:") and encoded data come from providers that the
  // image decoding code installs; without one they answer null.
  using NamedProvider = std::function<std::shared_ptr<Image>(const std::string& name)>;
  using DataDecoder = std::function<std::shared_ptr<Image>(const Data& data, double scale)>;
  static void setNamedProvider(NamedProvider provider);
  static void setDataDecoder(DataDecoder decoder);
  static std::shared_ptr<Image> imageNamed(const std::string& name);
  static std::shared_ptr<Image> imageWithData(const Data& data, double scale = 1);

  // Size in points, after orientation (left and right swap width and height).
  Size size() const;
  double scale() const { return scale_; }
  Orientation imageOrientation() const { return orientation_; }
  // Pixel dimensions of the stored bitmap (before orientation).
  int pixelWidth() const;
  int pixelHeight() const;
  const Data& pixels() const { return pixels_; }
  Data& mutablePixels() { return pixels_; }

  // Where the image came from, for diagnostics (the name asked for, a file path).
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  EdgeInsets capInsets() const { return capInsets_; }
  ResizingMode resizingMode() const { return resizingMode_; }
  RenderingMode renderingMode() const { return renderingMode_; }
  std::shared_ptr<Image> resizableImageWithCapInsets(EdgeInsets insets,
                                                     ResizingMode mode = ResizingMode::Tile) const;
  std::shared_ptr<Image> imageWithRenderingMode(RenderingMode mode) const;

  // The frames of an animated image and the length of one loop.
  const std::vector<std::shared_ptr<Image>>& images() const { return images_; }
  double duration() const { return duration_; }
  static std::shared_ptr<Image> animatedImageWithImages(std::vector<std::shared_ptr<Image>> images, double duration);

  Image(Size size, double scale, Orientation orientation, Data pixels);

 private:
  Size size_;
  double scale_;
  Orientation orientation_;
  Data pixels_;
  std::string name_;
  EdgeInsets capInsets_;
  ResizingMode resizingMode_ = ResizingMode::Tile;
  RenderingMode renderingMode_ = RenderingMode::Automatic;
  std::vector<std::shared_ptr<Image>> images_;
  double duration_ = 0;
};

}  // namespace platform::ui
