#pragma once
// Layers: the geometry and look of a view, and free-standing layers.
//
// Geometry: a layer's frame is its bounds, placed so that the anchor point
// (in unit coordinates of the bounds) sits at `position` in the superlayer,
// after the layer's transform is applied about that point. Changing the anchor
// point keeps the position and so moves the frame.
//
// Every change of a property that can be animated goes through one funnel
// (propertyChanged); the animation code installs a hook there. The model value
// changes at once.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class View;
class Layer;
class Animation;  // defined by the animation code

using LayerValue = std::variant<std::monostate, double, bool, Point, Size, Rect, Transform3D, std::optional<Color>,
                                std::optional<BezierPath>, std::vector<Color>, std::vector<double>,
                                std::shared_ptr<Image>>;

struct LayerPropertyChange {
  Layer& layer;
  std::string keyPath;  // the platform's key paths: "position", "bounds", "opacity", "transform", ...
  const LayerValue& from;
  const LayerValue& to;
};

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  enum class ContentsGravity {
    Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Resize, ResizeAspect,
    ResizeAspectFill
  };

  Layer();
  virtual ~Layer();
  static std::shared_ptr<Layer> layer() { return std::make_shared<Layer>(); }

  // The one place property changes go through. Called after the model value changed.
  using PropertyChangeHook = std::function<void(const LayerPropertyChange&)>;
  static void setPropertyChangeHook(PropertyChangeHook hook);

  // ---- geometry ----
  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  Point position() const { return position_; }
  void setPosition(Point position);
  Point anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Point anchor);
  double zPosition() const { return zPosition_; }
  void setZPosition(double z);
  double anchorPointZ() const { return anchorPointZ_; }
  void setAnchorPointZ(double z) { anchorPointZ_ = z; }
  Transform3D transform() const { return transform_; }
  void setTransform(const Transform3D& t);
  AffineTransform affineTransform() const { return transform_.affine(); }
  void setAffineTransform(const AffineTransform& t) { setTransform(Transform3D::makeAffine(t)); }
  Transform3D sublayerTransform() const { return sublayerTransform_; }
  void setSublayerTransform(const Transform3D& t);
  Rect frame() const;
  void setFrame(const Rect& frame);

  // ---- look ----
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  double opacity() const { return opacity_; }
  void setOpacity(double opacity);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  bool isDoubleSided() const { return doubleSided_; }
  void setDoubleSided(bool v) { doubleSided_ = v; }
  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double w);
  std::optional<Color> borderColor() const { return borderColor_; }  // opaque black by default
  void setBorderColor(std::optional<Color> c);
  std::optional<Color> shadowColor() const { return shadowColor_; }  // opaque black by default
  void setShadowColor(std::optional<Color> c);
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double o);
  Size shadowOffset() const { return shadowOffset_; }  // (0, -3) by default
  void setShadowOffset(Size s);
  double shadowRadius() const { return shadowRadius_; }  // 3 by default
  void setShadowRadius(double r);
  const std::optional<BezierPath>& shadowPath() const { return shadowPath_; }
  void setShadowPath(std::optional<BezierPath> path);

  // ---- contents ----
  std::shared_ptr<Image> contents() const { return contents_; }
  void setContents(std::shared_ptr<Image> image);
  ContentsGravity contentsGravity() const { return contentsGravity_; }
  void setContentsGravity(ContentsGravity g) { contentsGravity_ = g; }
  double contentsScale() const { return contentsScale_; }
  void setContentsScale(double s) { contentsScale_ = s; }
  Rect contentsRect() const { return contentsRect_; }  // unit rectangle of the image shown
  void setContentsRect(const Rect& r);
  Rect contentsCenter() const { return contentsCenter_; }
  void setContentsCenter(const Rect& r) { contentsCenter_ = r; }
  // Where the contents image lands inside the bounds, by gravity; null without contents.
  Rect contentsFrame() const;
  bool needsDisplay() const { return needsDisplay_; }
  void setNeedsDisplay() { needsDisplay_ = true; }
  void displayIfNeeded() { needsDisplay_ = false; }
  bool shouldRasterize() const { return shouldRasterize_; }
  void setShouldRasterize(bool v) { shouldRasterize_ = v; }
  double rasterizationScale() const { return rasterizationScale_; }
  void setRasterizationScale(double s) { rasterizationScale_ = s; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // ---- timing ----
  double speed() const { return speed_; }
  void setSpeed(double s);
  double timeOffset() const { return timeOffset_; }
  void setTimeOffset(double t) { timeOffset_ = t; }
  double beginTime() const { return beginTime_; }
  void setBeginTime(double t) { beginTime_ = t; }

  // ---- mask ----
  std::shared_ptr<Layer> mask() const { return mask_; }
  void setMask(std::shared_ptr<Layer> mask);

  // ---- tree ----
  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  void addSublayer(const std::shared_ptr<Layer>& layer);
  void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
  void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling);
  void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling);
  void replaceSublayer(const std::shared_ptr<Layer>& old, const std::shared_ptr<Layer>& replacement);
  void removeFromSuperlayer();
  bool isDescendantOf(const Layer* ancestor) const;
  // The view this layer backs, or null for a free-standing layer.
  View* delegateView() const { return view_; }

  // ---- coordinates ----
  Point convertPointToSuperlayer(Point p) const;
  Point convertPointFromSuperlayer(Point p) const;
  // Between any two layers of the same tree; null `layer` means the root of this tree.
  Point convertPointToLayer(Point p, const Layer* layer) const;
  Point convertPointFromLayer(Point p, const Layer* layer) const;
  Rect convertRectToLayer(const Rect& r, const Layer* layer) const;
  Rect convertRectFromLayer(const Rect& r, const Layer* layer) const;
  bool containsPoint(Point p) const { return bounds_.contains(p); }
  // The deepest visible sublayer holding the point (in the superlayer's coordinates).
  std::shared_ptr<Layer> hitTest(Point p);

  // ---- animations (kept here, run by the animation code) ----
  void addAnimation(std::shared_ptr<Animation> animation, const std::string& key);
  void removeAnimationForKey(const std::string& key);
  // Removes one animation by identity (also one added without a key).
  void removeAnimation(const std::shared_ptr<Animation>& animation);
  void removeAllAnimations();
  std::shared_ptr<Animation> animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  // `removed` is also told of the animations a layer holds when it goes away
  // (the layer is then being destroyed: only its address may be used).
  // `present` applies in-flight values to a presentation copy.
  struct AnimationHooks {
    std::function<void(Layer&, const std::string& key, const std::shared_ptr<Animation>&)> added;
    std::function<void(Layer&, const std::string& key, const std::shared_ptr<Animation>&)> removed;
    std::function<void(const Layer& model, Layer& presentation)> present;
  };
  static void setAnimationHooks(AnimationHooks hooks);

  // A copy of this layer's own properties as they look now, with the values of
  // in-flight animations at the run loop's current time. The copy has no
  // superlayer, sublayers, view or animations (its mask is the model's mask);
  // renderers draw the model tree and ask each layer for its presentation.
  std::shared_ptr<Layer> presentationLayer() const;

 protected:
  void propertyChanged(const char* keyPath, const LayerValue& from, const LayerValue& to);
  // A detached copy of the same class (see presentationLayer); subclasses
  // with properties of their own override it.
  virtual std::shared_ptr<Layer> copyForPresentation() const;
  // Cuts a fresh copy loose from the tree, the view and the animations.
  void detachCopy();

 private:
  friend class View;
  Rect bounds_;
  Point position_;
  Point anchorPoint_{0.5, 0.5};
  double zPosition_ = 0;
  double anchorPointZ_ = 0;
  Transform3D transform_;
  Transform3D sublayerTransform_;
  bool hidden_ = false;
  double opacity_ = 1;
  bool masksToBounds_ = false;
  bool opaque_ = false;
  bool doubleSided_ = true;
  std::optional<Color> backgroundColor_;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  std::optional<Color> borderColor_ = Color::black();
  std::optional<Color> shadowColor_ = Color::black();
  double shadowOpacity_ = 0;
  Size shadowOffset_{0, -3};
  double shadowRadius_ = 3;
  std::optional<BezierPath> shadowPath_;
  std::shared_ptr<Image> contents_;
  ContentsGravity contentsGravity_ = ContentsGravity::Resize;
  double contentsScale_ = 1;
  Rect contentsRect_{0, 0, 1, 1};
  Rect contentsCenter_{0, 0, 1, 1};
  bool needsDisplay_ = false;
  bool shouldRasterize_ = false;
  double rasterizationScale_ = 1;
  std::string name_;
  double speed_ = 1;
  double timeOffset_ = 0;
  double beginTime_ = 0;
  std::shared_ptr<Layer> mask_;
  std::weak_ptr<Layer> superlayer_;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations_;
  View* view_ = nullptr;
};

class GradientLayer : public Layer {
 public:
  static std::shared_ptr<GradientLayer> layer() { return std::make_shared<GradientLayer>(); }

 protected:
  std::shared_ptr<Layer> copyForPresentation() const override;

 public:
  const std::vector<Color>& colors() const { return colors_; }
  void setColors(std::vector<Color> colors);
  // Empty: spread evenly.
  const std::vector<double>& locations() const { return locations_; }
  void setLocations(std::vector<double> locations);
  Point startPoint() const { return startPoint_; }
  void setStartPoint(Point p);
  Point endPoint() const { return endPoint_; }
  void setEndPoint(Point p);

 private:
  std::vector<Color> colors_;
  std::vector<double> locations_;
  Point startPoint_{0.5, 0};
  Point endPoint_{0.5, 1};
};

class ShapeLayer : public Layer {
 public:
  enum class LineCap { Butt, Round, Square };
  enum class LineJoin { Miter, Round, Bevel };
  enum class FillRule { NonZero, EvenOdd };
  static std::shared_ptr<ShapeLayer> layer() { return std::make_shared<ShapeLayer>(); }

 protected:
  std::shared_ptr<Layer> copyForPresentation() const override;

 public:
  const std::optional<BezierPath>& path() const { return path_; }
  void setPath(std::optional<BezierPath> path);
  std::optional<Color> fillColor() const { return fillColor_; }  // opaque black by default
  void setFillColor(std::optional<Color> c);
  std::optional<Color> strokeColor() const { return strokeColor_; }  // none by default
  void setStrokeColor(std::optional<Color> c);
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double w);
  double strokeStart() const { return strokeStart_; }
  void setStrokeStart(double v);
  double strokeEnd() const { return strokeEnd_; }
  void setStrokeEnd(double v);
  LineCap lineCap() const { return lineCap_; }
  void setLineCap(LineCap c) { lineCap_ = c; }
  LineJoin lineJoin() const { return lineJoin_; }
  void setLineJoin(LineJoin j) { lineJoin_ = j; }
  double miterLimit() const { return miterLimit_; }
  void setMiterLimit(double m) { miterLimit_ = m; }
  FillRule fillRule() const { return fillRule_; }
  void setFillRule(FillRule r) { fillRule_ = r; }
  const std::vector<double>& lineDashPattern() const { return lineDashPattern_; }
  void setLineDashPattern(std::vector<double> p) { lineDashPattern_ = std::move(p); }
  double lineDashPhase() const { return lineDashPhase_; }
  void setLineDashPhase(double p) { lineDashPhase_ = p; }

 private:
  std::optional<BezierPath> path_;
  std::optional<Color> fillColor_ = Color::black();
  std::optional<Color> strokeColor_;
  double lineWidth_ = 1;
  double strokeStart_ = 0;
  double strokeEnd_ = 1;
  LineCap lineCap_ = LineCap::Butt;
  LineJoin lineJoin_ = LineJoin::Miter;
  double miterLimit_ = 10;
  FillRule fillRule_ = FillRule::NonZero;
  std::vector<double> lineDashPattern_;
  double lineDashPhase_ = 0;
};

}  // namespace platform::ui
