/*
 * Implements the layer tree: geometry, change notices, coordinate conversion, hit testing and the
 * store of animations. Property setters update the model value first and then report through
 * propertyChanged to one process-wide hook. Animations are only held here; adding or removing one
 * calls the animation hooks, which do the running. A parent owns its sublayers through shared
 * pointers while a child points back weakly, so a layer must be owned by a shared_ptr before it
 * takes sublayers. Presentation copies are cut from the tree before the present hook sees them.
 */
#include "platform/ui/Layer.h"

#include <algorithm>
#include <mutex>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {
struct Hooks {
  Layer::PropertyChangeHook change;
  Layer::AnimationHooks animation;
};
// Built on first use and never deleted, so a layer destroyed late in process exit can still look
// up its hooks. The callback given to ProcessServices empties the hooks but keeps the object, so
// the pointer stays valid.
Hooks& hooks() {
  static Hooks* h = [] {
    auto* s = new Hooks();
    ProcessServices::add([s] {
      s->change = nullptr;
      s->animation = {};
    });
    return s;
  }();
  return *h;
}
}  // namespace

Layer::Layer() = default;

// Sublayers may outlive this layer if someone else holds them, so their back links are cleared.
Layer::~Layer() {
  for (auto& s : sublayers_)
    if (s) s->superlayer_.reset();
  // The animation code hears of animations that go away with the layer.
  if (!animations_.empty() && hooks().animation.removed) removeAllAnimations();
}

void Layer::setPropertyChangeHook(PropertyChangeHook hook) { hooks().change = std::move(hook); }
void Layer::setAnimationHooks(AnimationHooks h) { hooks().animation = std::move(h); }

void Layer::propertyChanged(const char* keyPath, const LayerValue& from, const LayerValue& to) {
  auto& h = hooks();
  if (h.change) {
    // Calls a copy, so a hook that installs another one while running does not destroy the
    // function being executed. The change refers to from and to by reference, so both are valid
    // only during the call.
    auto hook = h.change;
    hook(LayerPropertyChange{*this, keyPath, from, to});
  }
}

// The return leaves the enclosing setter, so setting an equal value reports nothing. The old value
// is copied before the assignment, since the hook needs both. Equality is that of the member's
// type: for contents it compares image pointers, not pixels.
#define LAYER_SET(member, key, value)                  \
  do {                                                 \
    if (member == value) return;                       \
    LayerValue from_ = member;                         \
    member = value;                                    \
    propertyChanged(key, from_, LayerValue(member));   \
  } while (0)

// Written out rather than using LAYER_SET because the view must be told as well. It hears after
// the hook, with the old bounds, and by then bounds() gives the new ones.
void Layer::setBounds(const Rect& b) {
  if (bounds_ == b) return;
  Rect old = bounds_;
  bounds_ = b;
  propertyChanged("bounds", old, bounds_);
  if (view_) view_->layerBoundsChanged(old);
}

void Layer::setPosition(Point p) { LAYER_SET(position_, "position", p); }
void Layer::setAnchorPoint(Point a) { LAYER_SET(anchorPoint_, "anchorPoint", a); }
void Layer::setZPosition(double z) { LAYER_SET(zPosition_, "zPosition", z); }
void Layer::setTransform(const Transform3D& t) { LAYER_SET(transform_, "transform", t); }
void Layer::setSublayerTransform(const Transform3D& t) { LAYER_SET(sublayerTransform_, "sublayerTransform", t); }
void Layer::setHidden(bool h) { LAYER_SET(hidden_, "hidden", h); }
void Layer::setOpacity(double o) { LAYER_SET(opacity_, "opacity", o); }
void Layer::setMasksToBounds(bool m) { LAYER_SET(masksToBounds_, "masksToBounds", m); }
void Layer::setBackgroundColor(std::optional<Color> c) { LAYER_SET(backgroundColor_, "backgroundColor", c); }
void Layer::setCornerRadius(double r) { LAYER_SET(cornerRadius_, "cornerRadius", r); }
void Layer::setBorderWidth(double w) { LAYER_SET(borderWidth_, "borderWidth", w); }
void Layer::setBorderColor(std::optional<Color> c) { LAYER_SET(borderColor_, "borderColor", c); }
void Layer::setShadowColor(std::optional<Color> c) { LAYER_SET(shadowColor_, "shadowColor", c); }
void Layer::setShadowOpacity(double o) { LAYER_SET(shadowOpacity_, "shadowOpacity", o); }
void Layer::setShadowOffset(Size s) { LAYER_SET(shadowOffset_, "shadowOffset", s); }
void Layer::setShadowRadius(double r) { LAYER_SET(shadowRadius_, "shadowRadius", r); }
void Layer::setShadowPath(std::optional<BezierPath> p) { LAYER_SET(shadowPath_, "shadowPath", p); }
void Layer::setContents(std::shared_ptr<Image> image) { LAYER_SET(contents_, "contents", image); }
void Layer::setContentsRect(const Rect& r) { LAYER_SET(contentsRect_, "contentsRect", r); }
void Layer::setSpeed(double s) { speed_ = s; }

Rect Layer::frame() const {
  // The box is laid out around the anchor point at (0, 0), so the transform turns and scales about
  // the anchor. Only the size of the bounds counts; their origin moves the content, not the frame.
  Rect local(-anchorPoint_.x * bounds_.width(), -anchorPoint_.y * bounds_.height(), bounds_.width(),
             bounds_.height());
  Rect r = transform_.isIdentity() ? local : transform_.apply(local);
  return r.offsetBy(position_.x, position_.y);
}

void Layer::setFrame(const Rect& input) {
  Rect f = input.standardized();
  if (transform_.isIdentity()) {
    // The bounds keep their origin, so a scrolled layer stays scrolled. With a centred anchor, a
    // frame of (10, 20, 100, 50) gives position (60, 45).
    setBounds(Rect(bounds_.origin, f.size));
    setPosition({f.x() + anchorPoint_.x * f.width(), f.y() + anchorPoint_.y * f.height()});
    return;
  }
  // With a transform the frame is the transformed box: scale the bounds when the
  // transform keeps axes, then move the position so the box lands at the origin.
  AffineTransform a = transform_.affine();
  Rect current = frame();
  Size size = bounds_.size;
  // Scaling by the ratio of wanted to current size undoes the transform: at scale 2, bounds 100
  // wide show as 200, so a wanted 300 gives 150. A current size of zero has no ratio, so the scale
  // factor itself divides. With rotation or skew the size is left alone and just the position
  // moves.
  if (transform_.isAffine() && a.b == 0 && a.c == 0) {
    if (current.width() != 0) size.width = bounds_.width() * f.width() / current.width();
    else if (a.a != 0) size.width = f.width() / std::fabs(a.a);
    if (current.height() != 0) size.height = bounds_.height() * f.height() / current.height();
    else if (a.d != 0) size.height = f.height() / std::fabs(a.d);
  }
  setBounds(Rect(bounds_.origin, size));
  // Measured again because resizing spreads the box around the anchor and shifts its origin; the
  // position then takes up the difference.
  Rect now = frame();
  setPosition({position_.x + f.x() - now.x(), position_.y + f.y() - now.y()});
}

Rect Layer::contentsFrame() const {
  if (!contents_) return Rect::null();
  Size img = contents_->size();
  // The result is relative to a zero origin, whatever the origin of the bounds.
  Rect b(0, 0, bounds_.width(), bounds_.height());
  double w = img.width, h = img.height;
  switch (contentsGravity_) {
    case ContentsGravity::Resize: return b;
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
      // An image without area has no aspect ratio, and dividing by its size would fail, so it gets
      // the full bounds.
      if (w <= 0 || h <= 0) return b;
      double sx = b.width() / w, sy = b.height() / h;
      // The smaller ratio fits the whole image, the larger covers the bounds. A 200 by 100 image
      // in 100 by 100 bounds gives (0, 25, 100, 50) when fitted and (-50, 0, 200, 100) when
      // filling.
      double s = contentsGravity_ == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
      double rw = w * s, rh = h * s;
      return Rect((b.width() - rw) / 2, (b.height() - rh) / 2, rw, rh);
    }
    case ContentsGravity::Center: return Rect((b.width() - w) / 2, (b.height() - h) / 2, w, h);
    case ContentsGravity::Top: return Rect((b.width() - w) / 2, 0, w, h);
    case ContentsGravity::Bottom: return Rect((b.width() - w) / 2, b.height() - h, w, h);
    case ContentsGravity::Left: return Rect(0, (b.height() - h) / 2, w, h);
    case ContentsGravity::Right: return Rect(b.width() - w, (b.height() - h) / 2, w, h);
    case ContentsGravity::TopLeft: return Rect(0, 0, w, h);
    case ContentsGravity::TopRight: return Rect(b.width() - w, 0, w, h);
    case ContentsGravity::BottomLeft: return Rect(0, b.height() - h, w, h);
    case ContentsGravity::BottomRight: return Rect(b.width() - w, b.height() - h, w, h);
  }
  return b;
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
  if (mask_ == mask) return;
  // LayerValue has no alternative for a layer, so the hook learns that the mask changed but gets
  // empty values for both sides.
  LayerValue none;
  mask_ = std::move(mask);
  propertyChanged("mask", none, none);
}

// ---- tree ----

bool Layer::isDescendantOf(const Layer* ancestor) const {
  // The walk starts at the layer itself, so a layer counts as its own descendant.
  for (const Layer* l = this; l; l = l->superlayer_.lock().get())
    if (l == ancestor) return true;
  return false;
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
  // Refuses a null layer, the layer itself and its own ancestors; accepting those would make a
  // cycle and the walks up the tree would never end.
  if (!layer || layer.get() == this || isDescendantOf(layer.get())) return;
  auto keep = layer;
  if (auto old = layer->superlayer()) {
    auto& v = old->sublayers_;
    auto it = std::find(v.begin(), v.end(), layer);
    if (it != v.end()) {
      size_t at = static_cast<size_t>(it - v.begin());
      v.erase(it);
      // The index refers to the list before the move, so it drops by one when the layer leaves an
      // earlier place in this list. In A, B, C, inserting A at 2 removes A, lowers the index to 1
      // and gives B, A, C, still just before C.
      if (old.get() == this && at < index && index > 0) --index;
    }
  }
  // An index past the end means append.
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
  layer->superlayer_ = weak_from_this();
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
  if (!layer) return;
  // insertSublayer accounts for the layer leaving its old place here.
  insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling) {
  auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
  // An unknown or null sibling is no error: the layer goes on top. insertSublayerAbove does the
  // same.
  if (!sibling || it == sublayers_.end()) {
    addSublayer(layer);
    return;
  }
  insertSublayer(layer, static_cast<size_t>(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling) {
  auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
  if (!sibling || it == sublayers_.end()) {
    addSublayer(layer);
    return;
  }
  insertSublayer(layer, static_cast<size_t>(it - sublayers_.begin()) + 1);
}

void Layer::replaceSublayer(const std::shared_ptr<Layer>& old, const std::shared_ptr<Layer>& replacement) {
  auto it = std::find(sublayers_.begin(), sublayers_.end(), old);
  if (it == sublayers_.end() || !replacement) return;
  size_t index = static_cast<size_t>(it - sublayers_.begin());
  // Once the old layer is out, its index is the gap to fill. If the replacement already sat
  // earlier in this list, insertSublayer corrects the index.
  old->removeFromSuperlayer();
  insertSublayer(replacement, index);
}

void Layer::removeFromSuperlayer() {
  auto parent = superlayer();
  if (!parent) return;
  // The parent may hold the last reference, so this one keeps the layer alive until superlayer_
  // has been reset.
  auto keep = shared_from_this();
  auto& v = parent->sublayers_;
  v.erase(std::remove(v.begin(), v.end(), keep), v.end());
  superlayer_.reset();
}

// ---- coordinates ----

Point Layer::convertPointToSuperlayer(Point p) const {
  // Makes the point relative to the anchor, transforms it, then adds the position. With bounds (0,
  // 30, 100, 100), a centred anchor and position (50, 50), the point (0, 30) becomes (-50, -50)
  // and lands at (0, 0).
  Point q{p.x - bounds_.x() - anchorPoint_.x * bounds_.width(), p.y - bounds_.y() - anchorPoint_.y * bounds_.height()};
  if (!transform_.isIdentity()) q = transform_.apply(q);
  return {q.x + position_.x, q.y + position_.y};
}

Point Layer::convertPointFromSuperlayer(Point p) const {
  Point q{p.x - position_.x, p.y - position_.y};
  if (!transform_.isIdentity()) {
    Point out;
    // When the transform cannot be undone, the point goes on as if there were no transform.
    if (transform_.unapply(q, out)) q = out;
  }
  return {q.x + bounds_.x() + anchorPoint_.x * bounds_.width(), q.y + bounds_.y() + anchorPoint_.y * bounds_.height()};
}

namespace {
// Converts a point of `layer` up to the root of its tree.
Point toRoot(const Layer* layer, Point p) {
  // Stops at the layer without a superlayer, so the result is in the root's own coordinates and
  // the root's position and transform are not applied.
  for (const Layer* l = layer; l;) {
    auto parent = l->superlayer();
    if (!parent) break;
    p = l->convertPointToSuperlayer(p);
    l = parent.get();
  }
  return p;
}
// The inverse of toRoot. Links lead only upwards, so the path is collected first and then walked
// backwards from the top; the root itself is not in it.
Point fromRoot(const Layer* layer, Point p) {
  std::vector<const Layer*> chain;
  for (const Layer* l = layer; l;) {
    auto parent = l->superlayer();
    if (!parent) break;
    chain.push_back(l);
    l = parent.get();
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->convertPointFromSuperlayer(p);
  return p;
}
}  // namespace

Point Layer::convertPointToLayer(Point p, const Layer* layer) const {
  // Going through the root works for any two layers of one tree, at the cost of two walks.
  Point root = toRoot(this, p);
  return layer ? fromRoot(layer, root) : root;
}

Point Layer::convertPointFromLayer(Point p, const Layer* layer) const {
  Point root = layer ? toRoot(layer, p) : p;
  return fromRoot(this, root);
}

Rect Layer::convertRectToLayer(const Rect& r, const Layer* layer) const {
  if (r.isNull()) return r;
  Rect s = r.standardized();
  // A rotated rectangle is no longer upright, so all four corners are converted and the box around
  // them returned. A 10 by 10 square turned by 45 degrees gives a box about 14.14 wide, so
  // converting there and back can enlarge a rectangle.
  Point pts[4] = {{s.minX(), s.minY()}, {s.maxX(), s.minY()}, {s.minX(), s.maxY()}, {s.maxX(), s.maxY()}};
  Rect box = Rect::null();
  for (auto& p : pts) box = box.unionWith(Rect(convertPointToLayer(p, layer), Size{}));
  return box;
}

Rect Layer::convertRectFromLayer(const Rect& r, const Layer* layer) const {
  if (r.isNull()) return r;
  Rect s = r.standardized();
  Point pts[4] = {{s.minX(), s.minY()}, {s.maxX(), s.minY()}, {s.minX(), s.maxY()}, {s.maxX(), s.maxY()}};
  Rect box = Rect::null();
  for (auto& p : pts) box = box.unionWith(Rect(convertPointFromLayer(p, layer), Size{}));
  return box;
}

std::shared_ptr<Layer> Layer::hitTest(Point p) {
  // A hidden or fully transparent layer takes its whole subtree out of the test.
  if (hidden_ || opacity_ <= 0) return nullptr;
  Point local = convertPointFromSuperlayer(p);
  // Without masking, sublayers that reach outside the bounds can still be hit, so the bounds are
  // checked early only when they clip.
  if (masksToBounds_ && !bounds_.contains(local)) return nullptr;
  // Later sublayers are tried first, and a layer answers for itself only when none of them is hit.
  for (auto it = sublayers_.rbegin(); it != sublayers_.rend(); ++it)
    if (auto hit = (*it)->hitTest(local)) return hit;
  return bounds_.contains(local) ? shared_from_this() : nullptr;
}

// ---- animations ----

void Layer::addAnimation(std::shared_ptr<Animation> animation, const std::string& key) {
  if (!animation) return;
  // A key names at most one animation, so the removed hook for the old one runs before the added
  // hook for the new one. Animations with an empty key pile up side by side.
  if (!key.empty()) removeAnimationForKey(key);
  animations_.emplace_back(key, animation);
  auto hook = hooks().animation.added;
  if (hook) hook(*this, key, animation);
}

void Layer::removeAnimationForKey(const std::string& key) {
  for (auto it = animations_.begin(); it != animations_.end(); ++it) {
    if (it->first == key) {
      // The entry is copied out and erased before the hook runs, so the hook may change the list;
      // returning at once avoids using the erased iterator.
      auto anim = it->second;
      animations_.erase(it);
      auto hook = hooks().animation.removed;
      if (hook) hook(*this, key, anim);
      return;
    }
  }
}

void Layer::removeAnimation(const std::shared_ptr<Animation>& animation) {
  for (auto it = animations_.begin(); it != animations_.end(); ++it) {
    if (it->second == animation) {
      auto entry = *it;
      animations_.erase(it);
      auto hook = hooks().animation.removed;
      if (hook) hook(*this, entry.first, entry.second);
      return;
    }
  }
}

void Layer::removeAllAnimations() {
  // The list is emptied first, so a hook that looks at the layer finds no animations, and one that
  // adds an animation does not disturb this loop.
  auto old = std::move(animations_);
  animations_.clear();
  auto hook = hooks().animation.removed;
  if (hook)
    for (auto& [k, a] : old) hook(*this, k, a);
}

std::shared_ptr<Animation> Layer::animationForKey(const std::string& key) const {
  for (const auto& [k, a] : animations_)
    if (k == key) return a;
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  // Keys come in the order added, with an empty string for each animation that has no key.
  for (const auto& [k, a] : animations_) keys.push_back(k);
  return keys;
}

// ---- presentation ----

std::shared_ptr<Layer> Layer::copyForPresentation() const {
  auto copy = std::make_shared<Layer>(*this);
  copy->detachCopy();
  return copy;
}

void Layer::detachCopy() {
  // Without this, destroying the copy would clear the real sublayers' back links and report the
  // model's animations as removed. Dropping the view keeps bounds changes on the copy from
  // reaching it.
  sublayers_.clear();
  superlayer_.reset();
  animations_.clear();
  view_ = nullptr;
}

std::shared_ptr<Layer> Layer::presentationLayer() const {
  auto copy = copyForPresentation();
  auto hook = hooks().animation.present;
  // With no present hook the copy simply shows the model values.
  if (hook) hook(*this, *copy);
  return copy;
}

std::shared_ptr<Layer> GradientLayer::copyForPresentation() const {
  // Copying as GradientLayer keeps the colours, locations and end points, which a plain Layer copy
  // would slice off.
  auto copy = std::make_shared<GradientLayer>(*this);
  copy->detachCopy();
  return copy;
}

std::shared_ptr<Layer> ShapeLayer::copyForPresentation() const {
  auto copy = std::make_shared<ShapeLayer>(*this);
  copy->detachCopy();
  return copy;
}

// ---- gradient and shape layers ----

void GradientLayer::setColors(std::vector<Color> c) { LAYER_SET(colors_, "colors", c); }
void GradientLayer::setLocations(std::vector<double> l) { LAYER_SET(locations_, "locations", l); }
void GradientLayer::setStartPoint(Point p) { LAYER_SET(startPoint_, "startPoint", p); }
void GradientLayer::setEndPoint(Point p) { LAYER_SET(endPoint_, "endPoint", p); }

void ShapeLayer::setPath(std::optional<BezierPath> p) { LAYER_SET(path_, "path", p); }
void ShapeLayer::setFillColor(std::optional<Color> c) { LAYER_SET(fillColor_, "fillColor", c); }
void ShapeLayer::setStrokeColor(std::optional<Color> c) { LAYER_SET(strokeColor_, "strokeColor", c); }
void ShapeLayer::setLineWidth(double w) { LAYER_SET(lineWidth_, "lineWidth", w); }
// Stored as given, with no clamping and no check that the start lies before the end.
void ShapeLayer::setStrokeStart(double v) { LAYER_SET(strokeStart_, "strokeStart", v); }
void ShapeLayer::setStrokeEnd(double v) { LAYER_SET(strokeEnd_, "strokeEnd", v); }

}  // namespace platform::ui
