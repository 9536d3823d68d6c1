#pragma once
// Views: a retained tree of rectangles, each backed by a layer that holds its
// geometry and look. The platform's rules apply: frame, bounds and centre are
// views of one geometry (position, bounds, anchor point, transform); subviews
// are drawn and hit in order, the last in front; hooks tell a view when it
// moves between superviews and windows; layout runs on the next turn of the
// main run loop after setNeedsLayout, or at once with layoutIfNeeded.
//
// Key-value observation (Observation.h) is offered for "frame", "bounds" and
// "center" (fired by their setters).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Observation.h"
#include "platform/ui/Responder.h"

namespace platform::ui {

class Window;
class ViewController;
class GestureRecognizer;
class LayoutConstraint;

enum class ContentMode {
  ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right, TopLeft, TopRight,
  BottomLeft, BottomRight
};

namespace autoresizing {
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kFlexibleLeftMargin = 1 << 0;
inline constexpr unsigned kFlexibleWidth = 1 << 1;
inline constexpr unsigned kFlexibleRightMargin = 1 << 2;
inline constexpr unsigned kFlexibleTopMargin = 1 << 3;
inline constexpr unsigned kFlexibleHeight = 1 << 4;
inline constexpr unsigned kFlexibleBottomMargin = 1 << 5;
}  // namespace autoresizing

class View : public Responder, public KeyValueObservable {
 public:
  explicit View(const Rect& frame = {}, std::shared_ptr<Layer> layer = nullptr);
  ~View() override;
  static std::shared_ptr<View> create() { return std::make_shared<View>(); }
  static std::shared_ptr<View> initWithFrame(const Rect& frame) { return std::make_shared<View>(frame); }

  // A short description for logs: the class name and the frame.
  virtual std::string describe() const;

  // ---- geometry ----
  Rect frame() const { return layer_->frame(); }
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return layer_->bounds(); }
  virtual void setBounds(const Rect& bounds);
  Point center() const { return layer_->position(); }
  virtual void setCenter(Point center);
  AffineTransform transform() const { return layer_->transform().affine(); }
  void setTransform(const AffineTransform& t);
  Layer& layer() const { return *layer_; }
  const std::shared_ptr<Layer>& layerPtr() const { return layer_; }
  double contentScaleFactor() const { return contentScaleFactor_; }
  void setContentScaleFactor(double s) { contentScaleFactor_ = s; }

  // ---- look ----
  double alpha() const { return layer_->opacity(); }
  void setAlpha(double a) { layer_->setOpacity(a); }
  bool isHidden() const { return layer_->isHidden(); }
  void setHidden(bool h) { layer_->setHidden(h); }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
  virtual void setBackgroundColor(std::optional<Color> c) { layer_->setBackgroundColor(c); }
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool c) { layer_->setMasksToBounds(c); }
  ContentMode contentMode() const { return contentMode_; }
  virtual void setContentMode(ContentMode m) { contentMode_ = m; }
  // Inherited from the superview when not set; the system tint at the top.
  Color tintColor() const;
  void setTintColor(std::optional<Color> c);
  virtual void tintColorDidChange() {}

  // ---- interaction ----
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool e) { multipleTouchEnabled_ = e; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }

  // ---- identity and accessibility ----
  long tag() const { return tag_; }
  void setTag(long t) { tag_ = t; }
  // Depth first in subview order, this view first.
  std::shared_ptr<View> viewWithTag(long tag);
  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string l) { accessibilityLabel_ = std::move(l); }
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string l) { accessibilityIdentifier_ = std::move(l); }
  bool isAccessibilityElement() const { return accessibilityElement_; }
  void setIsAccessibilityElement(bool v) { accessibilityElement_ = v; }

  // ---- resizing ----
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned m) { autoresizingMask_ = m; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool t) { translatesAutoresizing_ = t; }

  // ---- hierarchy ----
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  std::shared_ptr<Window> window() const;
  void addSubview(const std::shared_ptr<View>& view);
  // An index past the end appends.
  void insertSubview(const std::shared_ptr<View>& view, long index);
  // A sibling that is not a subview (or null) appends.
  void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void exchangeSubviewAtIndex(long a, long b);
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void sendSubviewToBack(const std::shared_ptr<View>& view);
  void removeFromSuperview();
  bool isDescendantOfView(const View* view) const;
  // The view controller whose root view this is.
  std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }

  virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* subview) { (void)subview; }
  virtual void willRemoveSubview(View* subview) { (void)subview; }

  // ---- coordinates ----
  // A null view means the window (the root of the tree when not in a window).
  Point convertPointToView(Point p, const View* view) const;
  Point convertPointFromView(Point p, const View* view) const;
  Rect convertRectToView(const Rect& r, const View* view) const;
  Rect convertRectFromView(const Rect& r, const View* view) const;

  // ---- hit testing ----
  // `point` in this view's bounds coordinates.
  virtual bool pointInside(Point point, const Event* event);
  virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
  // Asked by hitTest for each view: false makes the view and its subviews
  // refuse touches for now (the animation code refuses them to views in
  // flight). Empty by default.
  using InteractionFilter = std::function<bool(const View&)>;
  static void setInteractionFilter(InteractionFilter filter);

  // ---- gestures ----
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  virtual std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers();
  // Asked before a recogniser attached to this view or an ancestor begins.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

  // ---- layout ----
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSubviews();
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();
  // Run before each view's layoutSubviews in a layout pass (the constraint
  // engine installs one). Empty by default.
  using LayoutHook = std::function<void(View&)>;
  static void setLayoutHook(LayoutHook hook);

  // ---- layout constraints (LayoutConstraint.cpp) ----
  // The view holds the constraints it is given; they are applied when it lays out.
  void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
  void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
  void removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

  // ---- drawing ----
  virtual void drawRect(const Rect& rect) { (void)rect; }
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const Rect& rect);
  bool needsDisplay() const { return layer_->needsDisplay(); }

  // ---- responder ----
  std::shared_ptr<Responder> nextResponder() const override;
  bool endEditing(bool force);

  ObservedValue observedValueForKeyPath(const std::string& keyPath) const override;

  // Geometry of the layer changed (called by the layer).
  void layerBoundsChanged(const Rect& oldBounds);

  // Lays out every window's views that need it; runs once per turn of the main run loop.
  static void runLayoutPass();

 protected:
  std::shared_ptr<Window> responderWindow() const override { return window(); }
  // The window of this view's tree changes; `before` is true before the move.
  virtual void resizeSubviewsWithOldSize(Size oldSize);

 private:
  friend class ViewController;
  friend class Window;
  void moveSubview(const std::shared_ptr<View>& view, size_t index);
  void attachLayerAt(const std::shared_ptr<View>& view, size_t index);
  static void notifyWillMoveToWindow(View* root, Window* newWindow);
  static void notifyDidMoveToWindow(View* root, Window* oldWindow);
  void layoutTree();
  Window* windowRaw() const;

  std::shared_ptr<Layer> layer_;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
  std::weak_ptr<ViewController> viewController_;
  long tag_ = 0;
  bool opaque_ = true;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  bool exclusiveTouch_ = false;
  bool autoresizesSubviews_ = true;
  bool translatesAutoresizing_ = true;
  bool accessibilityElement_ = false;
  bool needsLayout_ = false;
  unsigned autoresizingMask_ = autoresizing::kNone;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  double contentScaleFactor_ = 1;
  std::optional<Color> tintColor_;
  std::string accessibilityLabel_;
  std::string accessibilityIdentifier_;
  std::vector<Rect> dirtyRects_;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
};

// Shared pointer of a view as its own class.
template <class T>
std::shared_ptr<T> viewCast(const std::shared_ptr<View>& v) {
  return std::dynamic_pointer_cast<T>(v);
}

}  // namespace platform::ui
