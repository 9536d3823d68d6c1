/*
 * Moves a view's content by changing the origin of its bounds, which is the content offset itself,
 * so dragging and timed motion both end in setBounds, where the delegate hears of the change.
 * Fingers come in through Pan: touchDown catches a motion under way, handlePan follows the drag,
 * and endDrag picks a target for startMotion. A display link then calls step until finishMotion or
 * stopMotion ends the run. One motion runs at a time, held in motion_ and link_, and the main run
 * loop must be put back in Default mode once a drag or deceleration is over.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Control.h"

namespace platform::ui {

// The scroll view's own pan: it tells the scroll view when a finger goes down
// and when the touch sequence is over, and begins only in a direction the
// content can move.
class ScrollView::Pan : public PanGestureRecognizer {
 public:
  explicit Pan(ScrollView* owner) : owner_(owner) {}
  void touchesBegan(const TouchSet& touches, const Event* event) override {
    // True when the recognizer holds just the touches that arrive now. A second finger landing
    // later makes the count 2 against a set of 1, so touch-down is not reported twice.
    bool first = numberOfTouches() == touches.size();
    PanGestureRecognizer::touchesBegan(touches, event);
    if (first && owner_) owner_->touchDown();
  }
  void reset() override {
    // Read before the base class resets, because both values describe the sequence that is ending.
    // A reset with no touches and no gesture reports nothing.
    bool hadTouches = numberOfTouches() > 0 || state() != State::Possible;
    PanGestureRecognizer::reset();
    if (hadTouches && owner_) owner_->touchSequenceEnded();
  }
  // Not owning. The scroll view's destructor sets it to null, since others may still hold the
  // recognizer through its shared pointer.
  ScrollView* owner_;

 protected:
  // With one scrollable axis the movement must be mostly along it: for vertical content (3, 10)
  // begins a pan, while (10, 3) and an exact diagonal do not.
  bool shouldBeginForMovement(Point d) override {
    if (!owner_) return false;
    bool h = owner_->canScrollHorizontally(), v = owner_->canScrollVertically();
    if (h && v) return true;
    if (h) return std::fabs(d.x) > std::fabs(d.y);
    if (v) return std::fabs(d.y) > std::fabs(d.x);
    return false;
  }
};

ScrollView::ScrollView(const Rect& frame) : View(frame) {
  setClipsToBounds(true);
  setMultipleTouchEnabled(true);
}

// A view destroyed in the middle of a drag or deceleration would otherwise leave the main run loop
// in Tracking mode.
ScrollView::~ScrollView() {
  if (link_) link_->invalidate();
  if (pan_) static_cast<Pan*>(pan_.get())->owner_ = nullptr;
  if (dragging_ || decelerating_) RunLoop::main().setCurrentMode(RunLoop::Mode::Default);
}

// Made on first request and not in the constructor, because the handler needs a weak reference and
// none can exist until a shared pointer owns the view. A strong capture would form a cycle: the
// view owns the recognizer and the recognizer its handler.
std::shared_ptr<PanGestureRecognizer> ScrollView::panGestureRecognizer() {
  if (!pan_) {
    pan_ = std::make_shared<Pan>(this);
    std::weak_ptr<ScrollView> weak = weakAs<ScrollView>();
    pan_->addTarget(this, [weak](GestureRecognizer& g) {
      if (auto self = weak.lock()) self->handlePan(static_cast<PanGestureRecognizer&>(g));
    });
    addGestureRecognizer(pan_);
  }
  return pan_;
}

std::shared_ptr<PinchGestureRecognizer> ScrollView::pinchGestureRecognizer() {
  if (!pinch_) {
    pinch_ = std::make_shared<PinchGestureRecognizer>();
    std::weak_ptr<ScrollView> weak = weakAs<ScrollView>();
    pinch_->addTarget(this, [weak](GestureRecognizer& g) {
      if (auto self = weak.lock()) self->handlePinch(static_cast<PinchGestureRecognizer&>(g));
    });
    addGestureRecognizer(pinch_);
  }
  return pinch_;
}

// Asking for the list creates the built-in pan and pinch, so they are in it from the first call.
std::vector<std::shared_ptr<GestureRecognizer>> ScrollView::gestureRecognizers() {
  panGestureRecognizer();
  pinchGestureRecognizer();
  return View::gestureRecognizers();
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& gr) {
  if (&gr == pan_.get()) {
    if (!scrollEnabled_) return false;
    for (auto& t : pan_->touches()) {
      auto v = t->view();
      // Touches on the scroll view itself, or not yet delivered to a subview, have nothing to
      // cancel. For the rest a single refusal stops the pan.
      if (!v || v.get() == this || !t->isDeliveredToView()) continue;
      if (!canCancelContentTouches_) return false;
      if (!touchesShouldCancelInContentView(v.get())) return false;
    }
    return true;
  }
  if (&gr == pinch_.get()) {
    auto d = delegate();
    // With the default limits of 1 and 1 there is no range to zoom in, so a pinch does not begin
    // until the maximum is raised above the minimum.
    if (!d || maximumZoomScale_ <= minimumZoomScale_) return false;
    return d->viewForZoomingInScrollView(*this) != nullptr;
  }
  return View::gestureRecognizerShouldBegin(gr);
}

bool ScrollView::touchesShouldCancelInContentView(View* view) { return dynamic_cast<Control*>(view) == nullptr; }

bool ScrollView::touchesShouldBegin(const TouchSet&, const Event*, View*) { return true; }

// ---- offset and size ----

void ScrollView::setBounds(const Rect& b) {
  Point old = contentOffset();
  View::setBounds(b);
  if (!(old == contentOffset())) {
    // Keeps the view alive through the callbacks, as a delegate may drop the last other reference
    // to it.
    auto self = sharedAs<ScrollView>();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    contentOffsetDidChange();
  }
}

// Leaves any motion running, which is what lets step call it for each frame. Observers are told
// after the delegate, and also when the offset stays the same.
void ScrollView::setContentOffset(Point offset) {
  Point old = contentOffset();
  Rect b = bounds();
  setBounds(Rect(offset, b.size));
  notifyObservers("contentOffset", old, contentOffset());
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) {
    stopMotion(true);
    setContentOffset(offset);
    return;
  }
  // Already there: no motion starts, and so no did-end-scrolling-animation follows.
  if (nearlyEqual(offset, contentOffset(), 1e-9)) return;
  stopMotion(true);
  startMotion(Motion::Animating, offset);
}

void ScrollView::setContentSize(Size size) {
  Size old = contentSize_;
  contentSize_ = size;
  notifyObservers("contentSize", old, contentSize_);
  setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets insets) {
  EdgeInsets old = contentInset_;
  contentInset_ = insets;
  notifyObservers("contentInset", old, contentInset_);
}

ObservedValue ScrollView::observedValueForKeyPath(const std::string& keyPath) const {
  if (keyPath == "contentOffset") return contentOffset();
  if (keyPath == "contentSize") return contentSize_;
  if (keyPath == "contentInset") return contentInset_;
  return View::observedValueForKeyPath(keyPath);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Content 1000 wide with a right inset of 20 in a view 320 wide gives 700. Content smaller than
// the view gives the minimum instead, which keeps the lower bound at or below the upper one, as
// std::clamp requires.
Point ScrollView::maximumContentOffset() const {
  Size b = bounds().size;
  Point min = minimumContentOffset();
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

// Content that fits exactly does not scroll unless bouncing is forced on for the axis.
bool ScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

Point ScrollView::clampOffset(Point p) const {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

// With paging the offset goes to the nearest page, then is clamped again because the last page may
// be partial. For pages of 320 and a maximum of 580, an offset of 500 is page 1.56, rounds to 640
// and ends at 580.
Point ScrollView::restingOffset(Point p) const {
  Point r = clampOffset(p);
  if (pagingEnabled_) {
    Size b = bounds().size;
    if (b.width > 0) r.x = std::round(r.x / b.width) * b.width;
    if (b.height > 0) r.y = std::round(r.y / b.height) * b.height;
    r = clampOffset(r);
  }
  return r;
}

// Past an edge the content follows at half the finger's distance: with a range of 0 to 600, a raw
// -40 becomes -20 and 700 becomes 650. Without bouncing it stops at the edge.
Point ScrollView::rubberBand(Point raw) const {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  auto band = [&](double v, double a, double b) {
    if (!bounces_) return std::clamp(v, a, b);
    if (v < a) return a + (v - a) * 0.5;
    if (v > b) return b + (v - b) * 0.5;
    return v;
  };
  return {band(raw.x, lo.x, hi.x), band(raw.y, lo.y, hi.y)};
}

void ScrollView::setScrollEnabled(bool e) {
  scrollEnabled_ = e;
  // The recognizer is toggled only while a pan is in progress and ends up enabled. Later pans are
  // refused by scrollEnabled_ in gestureRecognizerShouldBegin.
  if (!e && pan_ && (pan_->state() == GestureRecognizer::State::Began || pan_->state() == GestureRecognizer::State::Changed)) {
    pan_->setEnabled(false);
    pan_->setEnabled(true);
  }
}

// The upper limit stays below 1 because dragTarget divides by 1 - r.
void ScrollView::setDecelerationRate(double r) { decelerationRate_ = std::clamp(r, 0.0, 0.9999); }

// Moves as little as needed on each axis. With 0 to 320 visible, a rectangle from 400 to 450 gives
// 130, which puts its right edge at the view's. One as large as the view or larger is aligned at
// its left or top edge.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Rect r = rect.standardized();
  Rect v = bounds();
  Point p = v.origin;
  if (r.width() >= v.width() || r.minX() < v.minX()) p.x = r.minX();
  else if (r.maxX() > v.maxX()) p.x = r.maxX() - v.width();
  if (r.height() >= v.height() || r.minY() < v.minY()) p.y = r.minY();
  else if (r.maxY() > v.maxY()) p.y = r.maxY() - v.height();
  setContentOffset(clampOffset(p), animated);
}

// ---- dragging ----

void ScrollView::touchDown() {
  // Set before stopMotion, which leaves the run loop mode alone while a touch is tracked.
  tracking_ = true;
  if (motion_ != Motion::None) {
    caughtMotion_ = true;
    stopMotion(true);
  }
}

void ScrollView::touchSequenceEnded() {
  tracking_ = false;
  // A drag has its own ending in endDrag, and handlePan clears caughtMotion_ when one begins, so
  // this path serves just a motion that was touched and let go.
  if (!caughtMotion_ || dragging_) return;
  caughtMotion_ = false;
  // Caught in flight and let go without a drag: come to rest where the content may rest.
  Point target = restingOffset(contentOffset());
  if (nearlyEqual(target, contentOffset(), 0.01)) {
    RunLoop::main().setCurrentMode(RunLoop::Mode::Default);
    return;
  }
  auto self = sharedAs<ScrollView>();
  decelerating_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  startMotion(Motion::Decelerating, target);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
  auto self = sharedAs<ScrollView>();
  switch (pan.state()) {
    case GestureRecognizer::State::Began: {
      // The order matters: the old motion is stopped before the start offset is taken, and
      // Tracking mode is set after stopMotion, which may have chosen Default.
      caughtMotion_ = false;
      stopMotion(true);
      dragging_ = true;
      tracking_ = true;
      dragStartOffset_ = contentOffset();
      RunLoop::main().setCurrentMode(RunLoop::Mode::Tracking);
      if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
      [[fallthrough]];
    }
    case GestureRecognizer::State::Changed: {
      if (!dragging_) return;
      Point t = pan.translationInView(this);
      // The offset is worked out from the start of the drag and not from the last position, so
      // rounding and the halved movement past an edge do not add up.
      Point raw = dragStartOffset_;
      if (canScrollHorizontally()) raw.x -= t.x;
      if (canScrollVertically()) raw.y -= t.y;
      Point p = rubberBand(raw);
      // rubberBand may also shift an axis that does not scroll, when its offset lies outside the
      // range, so that axis gets its present value back.
      if (!canScrollHorizontally()) p.x = contentOffset().x;
      if (!canScrollVertically()) p.y = contentOffset().y;
      setContentOffset(p);
      break;
    }
    case GestureRecognizer::State::Ended: {
      if (!dragging_) return;
      Point v = pan.velocityInView(this);
      // From points per second to points per millisecond, with the sign turned: a finger moving
      // left at 500 points per second makes the offset grow at 0.5.
      Point velocity{canScrollHorizontally() ? -v.x / 1000.0 : 0, canScrollVertically() ? -v.y / 1000.0 : 0};
      endDrag(velocity);
      break;
    }
    case GestureRecognizer::State::Cancelled:
      // A cancelled drag still sends the delegate the end-of-drag calls, with zero velocity.
      if (dragging_) endDrag({0, 0});
      break;
    default:
      break;
  }
}

Point ScrollView::dragTarget(Point v) const {
  Point current = contentOffset();
  if (pagingEnabled_) {
    Size b = bounds().size;
    auto page = [&](double pos, double start, double vel, double size) {
      if (size <= 0) return pos;
      double p = pos / size;
      double startPage = std::round(start / size);
      double target;
      // A flick goes to the next page boundary in its direction. With pages of 320 and an offset
      // of 400 (page 1.25), 0.5 gives page 2, -0.5 gives page 1, and a slow release rounds to page
      // 1. The 1e-9 makes a position a hair off a boundary count as on it.
      if (vel > kPagingFlickVelocity) target = std::floor(p + 1e-9) + 1;
      else if (vel < -kPagingFlickVelocity) target = std::ceil(p - 1e-9) - 1;
      else target = std::round(p);
      // One drag turns at most one page, counted from where it started.
      target = std::clamp(target, startPage - 1, startPage + 1);
      return target * size;
    };
    Point t{canScrollHorizontally() ? page(current.x, dragStartOffset_.x, v.x, b.width) : current.x,
            canScrollVertically() ? page(current.y, dragStartOffset_.y, v.y, b.height) : current.y};
    return clampOffset(t);
  }
  double r = decelerationRate_;
  // The sum of a velocity that shrinks by r each millisecond. At 0.998 the factor is 499, so a
  // release at 1 point per millisecond travels 499 points before clamping.
  double factor = r / (1 - r);
  Point projected{current.x + v.x * factor, current.y + v.y * factor};
  return clampOffset(projected);
}

void ScrollView::endDrag(Point velocity) {
  auto self = sharedAs<ScrollView>();
  Point target = dragTarget(velocity);
  if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
  // The delegate received the target by reference and may have moved it out of range.
  target = clampOffset(target);
  // Content pulled past an edge has a target on the edge, so its way back also counts as a
  // deceleration.
  bool willDecelerate = !nearlyEqual(target, contentOffset(), 0.01);
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
  dragging_ = false;
  tracking_ = false;
  if (!willDecelerate) {
    if (!nearlyEqual(target, contentOffset(), 1e-9)) setContentOffset(target);
    if (motion_ == Motion::None) RunLoop::main().setCurrentMode(RunLoop::Mode::Default);
    return;
  }
  if (motion_ != Motion::None) return;  // the delegate started its own scroll
  decelerating_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  if (decelerating_) startMotion(Motion::Decelerating, target);
}

// ---- motion on the clock ----

void ScrollView::startMotion(Motion kind, Point target) {
  // Replaces the link of a previous motion, so two links do not drive the same view.
  if (link_) link_->invalidate();
  motion_ = kind;
  motionFrom_ = contentOffset();
  motionTo_ = target;
  motionStart_ = RunLoop::main().now();
  // Fixed for the whole run. The rate shapes how fast the target is approached, not where the
  // motion ends.
  motionRate_ = pagingEnabled_ ? kDecelerationRateFast : decelerationRate_;
  if (kind == Motion::Decelerating) RunLoop::main().setCurrentMode(RunLoop::Mode::Tracking);
  std::weak_ptr<ScrollView> weak = weakAs<ScrollView>();
  link_ = DisplayLink::create([weak](DisplayLink&) {
    if (auto self = weak.lock()) self->step();
  });
  // Common mode, so that frames also arrive while the loop is in Tracking mode.
  link_->addToRunLoop(RunLoop::Mode::Common);
}

void ScrollView::step() {
  if (motion_ == Motion::None) return;
  double elapsed = RunLoop::main().now() - motionStart_;
  Point p;
  bool done = false;
  if (motion_ == Motion::Decelerating) {
    // The share of the distance still left. At 0.998 it is about 0.82 after 100 ms. Position
    // depends on elapsed time and not on the number of frames, so a late frame does not slow the
    // motion.
    double k = std::pow(motionRate_, elapsed * 1000.0);
    p = {motionTo_.x + (motionFrom_.x - motionTo_.x) * k, motionTo_.y + (motionFrom_.y - motionTo_.y) * k};
    // The curve approaches its target without reaching it, so within half a point on both axes
    // finishMotion sets the exact target.
    done = std::fabs(p.x - motionTo_.x) < 0.5 && std::fabs(p.y - motionTo_.y) < 0.5;
  } else {
    double t = std::clamp(elapsed / kScrollAnimationDuration, 0.0, 1.0);
    // Eases in and out: a quarter of the way through the time, 0.156 of the distance is covered.
    double e = t * t * (3 - 2 * t);
    p = {motionFrom_.x + (motionTo_.x - motionFrom_.x) * e, motionFrom_.y + (motionTo_.y - motionFrom_.y) * e};
    done = t >= 1;
  }
  if (done) {
    finishMotion();
    return;
  }
  auto self = sharedAs<ScrollView>();
  setContentOffset(p);
}

void ScrollView::finishMotion() {
  auto self = sharedAs<ScrollView>();
  Motion kind = motion_;
  // Motion state and link are cleared before the callbacks, so a delegate can start a new scroll
  // from them. The kind is kept to choose which end to report.
  motion_ = Motion::None;
  if (link_) {
    link_->invalidate();
    link_.reset();
  }
  setContentOffset(motionTo_);
  if (kind == Motion::Decelerating) {
    decelerating_ = false;
    if (!dragging_) RunLoop::main().setCurrentMode(RunLoop::Mode::Default);
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
  } else if (kind == Motion::Animating) {
    if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
    if (toTopPending_) {
      toTopPending_ = false;
      if (auto d = delegate()) d->scrollViewDidScrollToTop(*this);
    }
  }
}

// Leaves the content where the last frame put it. An animation cut short sends neither
// did-end-scrolling-animation nor did-scroll-to-top.
void ScrollView::stopMotion(bool reportDecelerationEnd) {
  if (motion_ == Motion::None) return;
  Motion kind = motion_;
  motion_ = Motion::None;
  toTopPending_ = false;
  if (link_) {
    link_->invalidate();
    link_.reset();
  }
  if (kind == Motion::Decelerating) {
    decelerating_ = false;
    if (!dragging_ && !tracking_) RunLoop::main().setCurrentMode(RunLoop::Mode::Default);
    // Every deceleration that began is reported as ended, also when it is cut short.
    if (reportDecelerationEnd)
      if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
  }
}

void ScrollView::scrollToTopFromStatusBar() {
  auto self = sharedAs<ScrollView>();
  if (auto d = delegate())
    if (!d->scrollViewShouldScrollToTop(*this).value_or(true)) return;
  Point target{contentOffset().x, minimumContentOffset().y};
  if (nearlyEqual(target, contentOffset(), 1e-9)) return;
  stopMotion(true);
  startMotion(Motion::Animating, target);
  // Must come after stopMotion, which clears it.
  toTopPending_ = true;
}

// ---- zooming ----

void ScrollView::applyZoom(double scale) {
  auto self = sharedAs<ScrollView>();
  auto d = delegate();
  auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  zoomScale_ = scale;
  if (!view) return;
  Size b = view->bounds().size;
  view->setTransform(AffineTransform::makeScale(scale, scale));
  view->setCenter({b.width * scale / 2, b.height * scale / 2});
  setContentSize({b.width * scale, b.height * scale});
  if (d) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool) {
  // The inner max keeps the bounds in order for std::clamp; if the maximum is below the minimum,
  // the minimum wins.
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  applyZoom(scale);
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
  Rect r = rect.standardized();
  if (r.width() <= 0 || r.height() <= 0) return;
  Size b = bounds().size;
  // The smaller ratio lets the whole rectangle fit: 160 by 120 in a 320 by 480 view gives 2, not
  // 4.
  double s = std::min(b.width / r.width(), b.height / r.height());
  setZoomScale(s);
  // Read back because the limits may have changed it, and the offset must match the scale in
  // effect.
  s = zoomScale_;
  Point p{r.midX() * s - b.width / 2, r.midY() * s - b.height / 2};
  setContentOffset(clampOffset(p), animated);
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
  auto self = sharedAs<ScrollView>();
  auto d = delegate();
  auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  if (!view) return;
  switch (pinch.state()) {
    case GestureRecognizer::State::Began:
      zooming_ = true;
      pinchStartScale_ = zoomScale_;
      if (d) d->scrollViewWillBeginZooming(*this, view.get());
      [[fallthrough]];
    case GestureRecognizer::State::Changed: {
      double s = pinchStartScale_ * pinch.scale();
      // With bouncing, limits of 1 and 3 let the fingers go from 0.5 to 4.5; the end of the pinch
      // brings the scale back within 1 and 3.
      s = std::clamp(s, minimumZoomScale_ * (bouncesZoom_ ? 0.5 : 1), maximumZoomScale_ * (bouncesZoom_ ? 1.5 : 1));
      applyZoom(s);
      break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
      zooming_ = false;
      double s = std::clamp(zoomScale_, minimumZoomScale_, maximumZoomScale_);
      if (s != zoomScale_) applyZoom(s);
      // After shrinking, the old offset may lie beyond the content, so it is settled before
      // did-end-zooming is sent.
      setContentOffset(clampOffset(contentOffset()));
      if (d) d->scrollViewDidEndZooming(*this, view.get(), zoomScale_);
      break;
    }
    default:
      break;
  }
}

}  // namespace platform::ui
