#pragma once
// Drawing a layer's picture through a 3D transform that is not affine on its
// plane (a turn about the x or y axis under perspective): the picture, drawn
// flat into a bitmap of the layer's bounds, is mapped pixel by pixel through
// the projective map of its plane (the 4x4 transform applied to (x, y, 0, 1)
// with the divide by w) into the context. What lies behind the eye (w not
// above 0) is left out; a layer turned away shows its mirrored face, as a
// double-sided layer does. Bilinear sampling of premultiplied pixels.
#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/graphics/ImageData.h"

namespace platform::ui::render {

class PlaneProjection {
 public:
  // Whether the transform maps the plane z = 0 affinely (no perspective on it).
  static bool isAffineOnPlane(const Transform3D& t);
  // That affine map (only meaningful when isAffineOnPlane).
  static AffineTransform planeAffine(const Transform3D& t);

  // Draws `picture` (the layer's bounds `bounds` at the context's scale)
  // through `toUser`, which maps the layer's bounds coordinates to the
  // context's user space.
  static void draw(GraphicsContext& context, const ImageData& picture, const Rect& bounds, const Transform3D& toUser);
};

}  // namespace platform::ui::render
