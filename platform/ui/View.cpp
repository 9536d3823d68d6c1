/*
 * Keeps the tree of views and the tree of their layers in step, and runs layout, hit testing and
 * coordinate conversion over them. Adding, inserting and reordering go through moveSubview, which
 * changes the subview list, the superview link and the layer together and calls the hooks around
 * the change. Layout requests set a flag on the view and post one shared pass to the main run
 * loop; the pass walks each window's tree from the top down. The geometry itself lives in the
 * layer, which reports size changes back through layerBoundsChanged. The layout hook, the
 * interaction filter and the pending-pass flag are shared by all views.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {
struct LayoutState {
  View::LayoutHook hook;
  View::InteractionFilter interactionFilter;
  bool passScheduled = false;
};
LayoutState& layoutState() {
  static LayoutState* s = [] {
    auto* st = new LayoutState();
    // The registered callback empties the state but doesn't free it, so references handed out by
    // layoutState stay valid afterwards.
    ProcessServices::add([st] {
      st->hook = nullptr;
      st->interactionFilter = nullptr;
      st->passScheduled = false;
    });
    return st;
  }();
  return *s;
}

// Many requests in one turn share one posted pass. runLayoutPass clears the flag before it lays
// anything out, so a request made during the pass posts another.
void schedulePass() {
  auto& st = layoutState();
  if (st.passScheduled) return;
  st.passScheduled = true;
  RunLoop::main().post([] { View::runLayoutPass(); });
}
}  // namespace

// Gives the last part of a class name: "platform::ui::Label" becomes "Label". The demangler
// allocates its result with malloc, hence the free, which accepts null when demangling failed.
std::string demangledName(const std::type_info& info) {
  int status = 0;
  char* name = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : info.name();
  std::free(name);
  auto pos = out.rfind("::");
  return pos == std::string::npos ? out : out.substr(pos + 2);
}

View::View(const Rect& frame, std::shared_ptr<Layer> layer) : layer_(layer ? std::move(layer) : std::make_shared<Layer>()) {
  // The back pointer is set before the frame, so the layer already knows its view when its
  // geometry first changes.
  layer_->view_ = this;
  layer_->setFrame(frame);
}

View::~View() {
  // The layer is shared and may outlive the view or have been given to another one; a link that is
  // no longer ours is left alone.
  if (layer_ && layer_->view_ == this) layer_->view_ = nullptr;
  for (auto& s : subviews_)
    if (s) s->superview_.reset();
}

std::string View::describe() const { return "<" + demangledName(typeid(*this)) + " frame = " + toString(frame()) + ">"; }

// ---- geometry ----

void View::setFrame(const Rect& f) {
  Rect old = frame();
  layer_->setFrame(f);
  // The frame is read back from the layer, so observers get the value it now holds. Nothing is
  // sent here for "bounds" or "center", though they may have changed too.
  notifyObservers("frame", old, frame());
}

void View::setBounds(const Rect& b) {
  Rect old = bounds();
  layer_->setBounds(b);
  notifyObservers("bounds", old, bounds());
}

void View::setCenter(Point c) {
  Point old = center();
  layer_->setPosition(c);
  notifyObservers("center", old, center());
}

void View::setTransform(const AffineTransform& t) { layer_->setTransform(Transform3D::makeAffine(t)); }

ObservedValue View::observedValueForKeyPath(const std::string& keyPath) const {
  if (keyPath == "frame") return frame();
  if (keyPath == "bounds") return bounds();
  if (keyPath == "center") return center();
  return {};
}

void View::layerBoundsChanged(const Rect& oldBounds) {
  Rect now = layer_->bounds();
  // A change of the bounds origin alone moves no subviews and forces no redraw, but still asks for
  // layout.
  if (!(now.size == oldBounds.size)) {
    if (autoresizesSubviews_) resizeSubviewsWithOldSize(oldBounds.size);
    if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
  }
  setNeedsLayout();
}

void View::resizeSubviewsWithOldSize(Size oldSize) {
  Size newSize = bounds().size;
  double dw = newSize.width - oldSize.width, dh = newSize.height - oldSize.height;
  // Shares delta among the flexible parts in proportion to their old sizes. Growing from 100 to
  // 200 with a subview at x 10, width 80 and both margins flexible: total is 20, each margin gains
  // 100 * 10 / 20 = 50, so x becomes 60 and the width stays 80.
  auto distribute = [](double delta, bool flexA, double a, bool flexB, double b, bool flexC, double c, double& outA,
                       double& outB, double& outC) {
    outA = a;
    outB = b;
    outC = c;
    double total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
    int count = (flexA ? 1 : 0) + (flexB ? 1 : 0) + (flexC ? 1 : 0);
    if (count == 0) return;
    // With no size to be proportional to, the flexible parts share equally: a subview that filled
    // its superview, with both margins flexible, gets half of the growth on each side and stays
    // centred.
    if (total <= 0) {
      double share = delta / count;
      if (flexA) outA += share;
      if (flexB) outB += share;
      if (flexC) outC += share;
      return;
    }
    if (flexA) outA += delta * a / total;
    if (flexB) outB += delta * b / total;
    if (flexC) outC += delta * c / total;
  };
  // A copy, because setFrame is virtual and an override may change the subview list during the
  // loop.
  auto subs = subviews_;
  for (auto& v : subs) {
    unsigned m = v->autoresizingMask_;
    if (m == autoresizing::kNone) continue;
    Rect f = v->frame();
    double l, w, r, t, h, b;
    distribute(dw, m & autoresizing::kFlexibleLeftMargin, f.x(), m & autoresizing::kFlexibleWidth, f.width(),
               m & autoresizing::kFlexibleRightMargin, oldSize.width - f.maxX(), l, w, r);
    distribute(dh, m & autoresizing::kFlexibleTopMargin, f.y(), m & autoresizing::kFlexibleHeight, f.height(),
               m & autoresizing::kFlexibleBottomMargin, oldSize.height - f.maxY(), t, h, b);
    (void)r;
    (void)b;
    // Shrinking past the fixed margins would give a negative size: width 80 with a delta of -90 is
    // held at 0.
    v->setFrame(Rect(l, t, std::max(0.0, w), std::max(0.0, h)));
  }
}

Color View::tintColor() const {
  for (const View* v = this; v; v = v->superview_.lock().get())
    if (v->tintColor_) return *v->tintColor_;
  return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> c) {
  tintColor_ = c;
  std::vector<View*> stack{this};
  while (!stack.empty()) {
    View* v = stack.back();
    stack.pop_back();
    v->tintColorDidChange();
    // Subviews with their own tint cut off the walk, since nothing below them inherits this
    // colour.
    for (auto& s : v->subviews_)
      if (!s->tintColor_) stack.push_back(s.get());
  }
}

std::shared_ptr<View> View::viewWithTag(long tag) {
  if (tag_ == tag) return sharedAs<View>();
  for (auto& s : subviews_)
    if (auto found = s->viewWithTag(tag)) return found;
  return nullptr;
}

// ---- hierarchy ----

Window* View::windowRaw() const {
  // The walk starts at the view itself, so a window is its own window.
  const View* v = this;
  while (v) {
    if (auto* w = dynamic_cast<const Window*>(v)) return const_cast<Window*>(w);
    v = v->superview_.lock().get();
  }
  return nullptr;
}

std::shared_ptr<Window> View::window() const {
  Window* w = windowRaw();
  return w ? std::static_pointer_cast<Window>(w->shared_from_this()) : nullptr;
}

// A view counts as its own descendant; a null argument gives false.
bool View::isDescendantOfView(const View* view) const {
  for (const View* v = this; v; v = v->superview_.lock().get())
    if (v == view) return true;
  return false;
}

void View::notifyWillMoveToWindow(View* root, Window* newWindow) {
  std::vector<std::shared_ptr<View>> order{root->sharedAs<View>()};
  // Collects the subtree level by level before any hook runs, so hooks may change the tree without
  // disturbing the loop below, and the list keeps the views alive. Indexing is needed because
  // order grows while it is read.
  for (size_t i = 0; i < order.size(); ++i)
    for (auto& s : order[i]->subviews_) order.push_back(s);
  for (auto& v : order) {
    v->willMoveToWindow(newWindow);
    // A controller hears of the move just for its root view, not for the views inside it.
    if (auto vc = v->viewController_.lock())
      if (vc->viewIfLoaded().get() == v.get()) vc->viewWillMoveToWindow(newWindow);
  }
  // The first responder leaves with its window.
  if (Window* old = root->windowRaw()) {
    // Runs while the subtree is still attached, so the responder can still find its old window
    // when it resigns.
    if (old != newWindow) {
      auto fr = old->firstResponder();
      if (auto frView = std::dynamic_pointer_cast<View>(fr))
        if (frView->isDescendantOfView(root)) frView->resignFirstResponder();
    }
  }
}

void View::notifyDidMoveToWindow(View* root, Window* oldWindow) {
  (void)oldWindow;
  std::vector<std::shared_ptr<View>> order{root->sharedAs<View>()};
  for (size_t i = 0; i < order.size(); ++i)
    for (auto& s : order[i]->subviews_) order.push_back(s);
  for (auto& v : order) {
    v->didMoveToWindow();
    // setNeedsLayout posts no pass for a view without a window; the request it left in the flag is
    // picked up here.
    if (v->needsLayout_ && v->windowRaw()) schedulePass();
    if (auto vc = v->viewController_.lock())
      if (vc->viewIfLoaded().get() == v.get()) vc->viewDidMoveToWindow();
  }
}

// Expects the view to be in subviews_ at index already. With three subviews and index 1, the layer
// goes below that of subview 2. Placing by neighbour rather than by number allows for sublayers
// that belong to no subview.
void View::attachLayerAt(const std::shared_ptr<View>& view, size_t index) {
  // The view's layer goes below the layer of the next subview, else on top.
  if (index + 1 < subviews_.size()) {
    layer_->insertSublayerBelow(view->layer_, subviews_[index + 1]->layer_);
  } else {
    layer_->addSublayer(view->layer_);
  }
}

void View::moveSubview(const std::shared_ptr<View>& view, size_t index) {
  if (!view || view.get() == this) {
    APP_LOG_WARNING("ui", "can't add a view as its own subview");
    return;
  }
  // A cycle would make every walk up the superviews endless, and the views would keep each other
  // alive.
  if (isDescendantOfView(view.get())) {
    APP_LOG_WARNING("ui", "can't add an ancestor as a subview");
    return;
  }
  auto keep = view;
  auto oldSuper = view->superview();
  if (oldSuper.get() == this) {
    // Only the order changes.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    size_t at = static_cast<size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // The index counts places before the removal, which moves later subviews down by one. Moving A
    // to index 2 in [A, B, C] leaves [B, C], so it goes in at 1: [B, A, C].
    if (at < index && index > 0) --index;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    attachLayerAt(view, index);
    // A reorder calls no hooks and asks for no layout.
    return;
  }
  // Both windows are taken before anything changes; the old one can't be found once the view has
  // moved. A move within one window skips the window hooks.
  Window* oldWindow = view->windowRaw();
  Window* newWindow = windowRaw();
  view->willMoveToSuperview(this);
  if (oldWindow != newWindow) notifyWillMoveToWindow(view.get(), newWindow);
  if (oldSuper) {
    oldSuper->willRemoveSubview(view.get());
    auto& v = oldSuper->subviews_;
    v.erase(std::remove(v.begin(), v.end(), view), v.end());
    view->layer_->removeFromSuperlayer();
  }
  // Clamped this late because the hooks above may have changed the list.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = weakAs<View>();
  attachLayerAt(view, index);
  // The superview link is in place by now, so the did-hooks see the new window and superview.
  if (oldWindow != newWindow) notifyDidMoveToWindow(view.get(), oldWindow);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  setNeedsLayout();
}

void View::addSubview(const std::shared_ptr<View>& view) {
  if (!view) return;
  size_t end = subviews_.size();
  if (view->superview().get() == this) --end;
  moveSubview(view, end);
}

void View::insertSubview(const std::shared_ptr<View>& view, long index) {
  if (!view) return;
  moveSubview(view, index < 0 ? 0 : static_cast<size_t>(index));
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (!sibling || it == subviews_.end() || sibling == view) {
    addSubview(view);
    return;
  }
  // This index is taken with the view still in the list; moveSubview corrects it if the view stood
  // earlier in it.
  moveSubview(view, static_cast<size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (!sibling || it == subviews_.end() || sibling == view) {
    addSubview(view);
    return;
  }
  moveSubview(view, static_cast<size_t>(it - subviews_.begin()) + 1);
}

void View::exchangeSubviewAtIndex(long a, long b) {
  long n = static_cast<long>(subviews_.size());
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
  std::swap(subviews_[static_cast<size_t>(a)], subviews_[static_cast<size_t>(b)]);
  // Takes the subviews' layers out and adds them again in list order, so drawing order follows the
  // swap. No hooks run.
  for (auto& s : subviews_) s->layer_->removeFromSuperlayer();
  for (auto& s : subviews_) layer_->addSublayer(s->layer_);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  if (!view || view->superview().get() != this) return;
  // One past the end: for A in [A, B, C] index 3 becomes 2 once A is taken out, giving [B, C, A].
  moveSubview(view, subviews_.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
  if (!view || view->superview().get() != this) return;
  moveSubview(view, 0);
}

void View::removeFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  // The superview's list may hold the last reference; without this one the erase would destroy the
  // view in the middle of its own method.
  auto keep = sharedAs<View>();
  Window* oldWindow = windowRaw();
  willMoveToSuperview(nullptr);
  // Must come before the superview link is cut, since it looks up the old window by walking up
  // from this view.
  if (oldWindow) notifyWillMoveToWindow(this, nullptr);
  parent->willRemoveSubview(this);
  auto& v = parent->subviews_;
  v.erase(std::remove(v.begin(), v.end(), keep), v.end());
  layer_->removeFromSuperlayer();
  superview_.reset();
  if (oldWindow) notifyDidMoveToWindow(this, oldWindow);
  didMoveToSuperview();
  parent->setNeedsLayout();
}

// ---- coordinates ----

Point View::convertPointToView(Point p, const View* view) const {
  const Layer* target = view ? view->layer_.get() : nullptr;
  if (!view) {
    if (Window* w = windowRaw()) target = w->layer_.get();
  }
  if (target) {
    // Different trees (two windows): through the screen.
    const Layer* rootA = layer_.get();
    while (auto s = rootA->superlayer()) rootA = s.get();
    const Layer* rootB = target;
    while (auto s = rootB->superlayer()) rootB = s.get();
    if (rootA != rootB) {
      // Up to this tree's root, out through that root's own geometry, in through the other root's,
      // and down to the target. With untransformed windows at (0, 0) and (100, 50), point (120,
      // 60) of the first is (20, 10) in the second.
      Point inRoot = layer_->convertPointToLayer(p, nullptr);
      Point screen = rootA->convertPointToSuperlayer(inRoot);
      Point inB = rootB->convertPointFromSuperlayer(screen);
      return target->convertPointFromLayer(inB, nullptr);
    }
  }
  return layer_->convertPointToLayer(p, target);
}

Point View::convertPointFromView(Point p, const View* view) const {
  if (!view) {
    Window* w = windowRaw();
    if (!w) return layer_->convertPointFromLayer(p, nullptr);
    return w->convertPointToView(p, this);
  }
  // The same conversion seen from the other side, so both directions share one implementation.
  return view->convertPointToView(p, this);
}

Rect View::convertRectToView(const Rect& r, const View* view) const {
  if (r.isNull()) return r;
  Rect s = r.standardized();
  Point pts[4] = {{s.minX(), s.minY()}, {s.maxX(), s.minY()}, {s.minX(), s.maxY()}, {s.maxX(), s.maxY()}};
  // A rotated rectangle is no longer upright, so the result is the box round its four converted
  // corners. Starting from the null rect, not a zero one, keeps the origin out of that box.
  Rect box = Rect::null();
  for (auto& p : pts) box = box.unionWith(Rect(convertPointToView(p, view), Size{}));
  return box;
}

Rect View::convertRectFromView(const Rect& r, const View* view) const {
  if (r.isNull()) return r;
  Rect s = r.standardized();
  Point pts[4] = {{s.minX(), s.minY()}, {s.maxX(), s.minY()}, {s.minX(), s.maxY()}, {s.maxX(), s.maxY()}};
  Rect box = Rect::null();
  for (auto& p : pts) box = box.unionWith(Rect(convertPointFromView(p, view), Size{}));
  return box;
}

// ---- hit testing ----

bool View::pointInside(Point point, const Event*) { return bounds().contains(point); }

void View::setInteractionFilter(InteractionFilter filter) { layoutState().interactionFilter = std::move(filter); }

std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
  if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
  if (auto& filter = layoutState().interactionFilter; filter && !filter(*this)) return nullptr;
  // A point outside the bounds ends the search here, so parts of subviews that stick out can't be
  // hit unless pointInside is overridden.
  if (!pointInside(point, event)) return nullptr;
  auto subs = subviews_;
  // Front to back, as the last subview is drawn on top; the first one to answer wins, and this
  // view answers if none does.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    Point p = (*it)->layer_->convertPointFromSuperlayer(point);
    if (auto hit = (*it)->hitTest(p, event)) return hit;
  }
  return sharedAs<View>();
}

// ---- gestures ----

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& gr) {
  if (!gr) return;
  // A recogniser belongs to one view at a time: it leaves its old view first, and adding it again
  // to the same view does nothing.
  if (auto old = gr->view()) {
    if (old.get() == this) return;
    old->removeGestureRecognizer(gr);
  }
  gestureRecognizers_.push_back(gr);
  gr->view_ = weakAs<View>();
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& gr) {
  auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), gr);
  if (it == gestureRecognizers_.end()) return;
  auto keep = gr;
  gestureRecognizers_.erase(it);
  gr->detachFromView();
}

std::vector<std::shared_ptr<GestureRecognizer>> View::gestureRecognizers() { return gestureRecognizers_; }

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

// ---- layout ----

void View::setLayoutHook(LayoutHook hook) { layoutState().hook = std::move(hook); }

void View::setNeedsLayout() {
  needsLayout_ = true;
  if (windowRaw()) schedulePass();
}

void View::layoutTree() {
  if (needsLayout_) {
    // Cleared before the layout code runs, so a request made inside layoutSubviews isn't lost.
    needsLayout_ = false;
    auto vc = viewController_.lock();
    bool isRoot = vc && vc->viewIfLoaded().get() == this;
    if (isRoot) vc->viewWillLayoutSubviews();
    if (auto& hook = layoutState().hook) {
      // Runs a copy, so the hook may replace or clear itself while it is running.
      auto h = hook;
      h(*this);
    }
    layoutSubviews();
    if (isRoot) vc->viewDidLayoutSubviews();
  }
  // Copied after this view's layout, so subviews it has just added are laid out in the same walk.
  // The walk goes on below views that need no layout, because a request doesn't mark the
  // superviews.
  auto subs = subviews_;
  for (auto& s : subs) s->layoutTree();
}

void View::layoutIfNeeded() {
  // Hooks run by the layout may drop the last other reference to this view.
  auto keep = sharedAs<View>();
  layoutTree();
}

void View::runLayoutPass() {
  layoutState().passScheduled = false;
  for (auto& w : Application::shared().windows()) w->layoutIfNeeded();
}

void View::layoutSubviews() {}

// The default answers the current size, so sizeToFit changes nothing until a subclass overrides
// this.
Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
  Size s = sizeThatFits(bounds().size);
  Rect f = frame();
  setFrame(Rect(f.origin, s));
}

void View::setNeedsDisplay() {
  layer_->setNeedsDisplay();
  // The full bounds replace the partial rectangles gathered so far; setNeedsDisplayInRect adds to
  // the list instead.
  dirtyRects_.assign(1, bounds());
}

void View::setNeedsDisplayInRect(const Rect& rect) {
  layer_->setNeedsDisplay();
  dirtyRects_.push_back(rect);
}

// ---- responder ----

std::shared_ptr<Responder> View::nextResponder() const {
  // A controller comes right after its root view in the chain; other views pass on to their
  // superview.
  if (auto vc = viewController_.lock())
    if (vc->viewIfLoaded().get() == this) return vc;
  return superview();
}

bool View::endEditing(bool force) {
  Window* w = windowRaw();
  if (!w) return true;
  auto fr = w->firstResponder();
  auto frView = std::dynamic_pointer_cast<View>(fr);
  // True means that nothing in this subtree is being edited, which also holds when the first
  // responder is elsewhere or isn't a view. Without force the responder may refuse, and its answer
  // is returned.
  if (!frView || !frView->isDescendantOfView(this)) return true;
  if (force) {
    w->forceResign();
    return true;
  }
  return frView->resignFirstResponder();
}

}  // namespace platform::ui
