#pragma once
// A drawing context on a bitmap, in the platform's terms: coordinates in
// points with y going down, a scale of pixels per point, premultiplied ARGB
// pixels, a graphics state stack (transform, colours, line settings, clip,
// alpha, shadow, blend mode) and a current path. Drawing is done by cairo.
//
// Angles are in radians; a positive rotation turns clockwise on screen.
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/ImageData.h"
#include "platform/ui/graphics/TextMeasure.h"

namespace platform::ui {

class GraphicsContext {
 public:
  enum class LineCap { Butt, Round, Square };
  enum class LineJoin { Miter, Round, Bevel };
  enum class BlendMode { Normal, Multiply, Screen, Overlay, Clear, Copy, SourceIn, SourceOut, SourceAtop,
                         DestinationOver, DestinationIn, DestinationOut };
  struct GradientStop {
    double location;  // 0..1 along the gradient
    Rgba color;
  };

  // A transparent bitmap context of `points` at `scale` pixels per point
  // (opaque ones start black). nullptr for an empty or oversized size.
  static std::shared_ptr<GraphicsContext> createBitmap(Size points, double scale = 1, bool opaque = false);
  // A context drawing into an existing bitmap, seen at `scale` pixels per point.
  static std::shared_ptr<GraphicsContext> createOnData(std::shared_ptr<ImageData> data, double scale = 1);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  Size size() const { return points_; }
  double scale() const { return scale_; }
  int pixelWidth() const { return data_->width(); }
  int pixelHeight() const { return data_->height(); }
  // The bitmap drawn into (up to date after each drawing call).
  const std::shared_ptr<ImageData>& data() const { return data_; }
  // cairo's context, user space in points, for drawing this class does not offer.
  cairo_t* cairo() const { return cr_; }

  // ---- state
  void saveGState();
  void restoreGState();
  void translate(double tx, double ty);
  void scaleBy(double sx, double sy);
  void rotate(double angle);
  void concat(const AffineTransform& t);
  // The transform from user space to the context's points.
  AffineTransform ctm() const;
  void setFillColor(Rgba color);
  void setStrokeColor(Rgba color);
  Rgba fillColor() const { return state().fill; }
  Rgba strokeColor() const { return state().stroke; }
  void setLineWidth(double width);
  void setLineCap(LineCap cap);
  void setLineJoin(LineJoin join);
  void setMiterLimit(double limit);
  // Dash lengths in user space; none for a plain line.
  void setLineDash(double phase, const std::vector<double>& lengths);
  // Alpha applied to everything drawn (0..1).
  void setAlpha(double alpha);
  void setBlendMode(BlendMode mode);
  void setShouldAntialias(bool on);
  // A shadow under everything drawn: offset in points (y down, not turned by
  // the transform), blur as a layer's shadow radius, colour with its alpha.
  void setShadow(Size offset, double blur, Rgba color);
  void clearShadow();
  // Everything drawn until the matching end is composited as one picture,
  // with the alpha, shadow, mask and blend mode in force at the begin (for a
  // layer's opacity over its sublayers). Inside, those start afresh.
  void beginTransparencyLayer();
  void endTransparencyLayer();

  // ---- current path (user space)
  void beginPath();
  void moveTo(double x, double y);
  void addLineTo(double x, double y);
  void addQuadCurveTo(double cpx, double cpy, double x, double y);
  void addCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
  // An arc about a centre, joined to the current point by a line.
  void addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise);
  void closePath();
  void addRect(const Rect& rect);
  void addEllipseInRect(const Rect& rect);
  void addRoundedRect(const Rect& rect, double cornerRadius);
  bool isPathEmpty() const;

  // Painting the current path (and clearing it).
  void fillPath(bool evenOdd = false);
  void strokePath();
  void fillAndStrokePath(bool evenOdd = false);
  // Intersects the clip with the current path (and clears it).
  void clip(bool evenOdd = false);

  void fillRect(const Rect& rect);
  void strokeRect(const Rect& rect);
  // Makes a rectangle transparent.
  void clearRect(const Rect& rect);
  void fillEllipseInRect(const Rect& rect);
  void strokeEllipseInRect(const Rect& rect);
  void clipToRect(const Rect& rect);
  void clipToRoundedRect(const Rect& rect, double cornerRadius);
  // Limits drawing to where a mask image drawn into `rect` covers: its alpha,
  // or for a fully opaque image its brightness (white lets through).
  void clipToMask(const Rect& rect, const BitmapImage& mask);
  // The clip's bounding box in user space.
  Rect clipBoundingBox() const;

  // ---- images: orientation applied; a resizable image keeps its caps and
  // stretches or tiles the middle. Nothing for an image without a bitmap.
  void drawImage(const BitmapImage& image, const Rect& rect, double alpha = 1);
  void drawImage(const std::shared_ptr<BitmapImage>& image, const Rect& rect, double alpha = 1) {
    if (image) drawImage(*image, rect, alpha);
  }
  // Draws the image at its size with its top-left corner at a point.
  void drawImageAtPoint(const BitmapImage& image, Point point, double alpha = 1);

  // ---- gradients fill the clip
  void drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops, bool extendStart = true,
                          bool extendEnd = true);

  // ---- text
  // A laid-out frame in a rectangle: lines from its top, each aligned inside
  // the rectangle's width; runs without a colour use `color`.
  void drawText(const TextFrame& frame, const Rect& rect, TextAlign align, Rgba color);
  // One line per paragraph with its top-left corner at a point.
  void drawText(const std::string& text, Point point, const TextFont& font, Rgba color);
  // Laid out to the rectangle's width (and height, lines that do not fit are dropped).
  void drawText(const std::string& text, const Rect& rect, const TextFont& font, Rgba color,
                TextAlign align = TextAlign::Left, TextWrap wrap = TextWrap::Word);

  // ---- pixels
  // A device pixel (not premultiplied); transparent outside.
  Pixel pixelAt(int x, int y) const;
  // The pixel under a point given in the context's points.
  Pixel colorAtPoint(Point point) const;
  // A copy of the pixels as an image of the context's size and scale.
  std::shared_ptr<BitmapImage> makeImage() const;

 private:
  struct State {
    Rgba fill{0, 0, 0, 1};
    Rgba stroke{0, 0, 0, 1};
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    bool shadow = false;
    Size shadowOffset;
    double shadowBlur = 0;
    Rgba shadowColor;
    std::shared_ptr<ImageData> mask;  // device pixels, alpha is coverage
  };

  GraphicsContext(std::shared_ptr<ImageData> data, double scale);
  const State& state() const { return states_.back(); }
  State& state() { return states_.back(); }
  // Runs one painting operation with the state's shadow, mask and blend mode.
  void paint(const std::function<void(cairo_t*)>& op);
  void paintPath(bool fill, bool stroke, bool evenOdd);
  void drawImagePieces(cairo_t* cr, const BitmapImage& image, const Rect& rect, double alpha);
  void flush() const;

  std::shared_ptr<ImageData> data_;
  Size points_;
  double scale_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<State> states_;
  std::vector<size_t> layers_;  // states_ sizes at each begun transparency layer
};

// Draws text lines (laid out by TextMeasure) with cairo; the rectangle's
// width aligns the lines. Used by GraphicsContext and by renderers that hold
// their own cairo context.
void drawTextFrame(cairo_t* cr, const TextFrame& frame, const Rect& rect, TextAlign align, Rgba color);

}  // namespace platform::ui
