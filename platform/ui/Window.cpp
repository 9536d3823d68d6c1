/*
 * Hosts a root controller's view and routes touches to gesture recognisers and views. Showing the
 * window or changing its root begins the controller's appearance at once and ends it on a later
 * run loop turn. For touches, a new one is hit-tested and bound to its view and to the recognisers
 * above it; recognisers then see each phase before views do, and one that begins can take touches
 * away from the view. Touches inside a scroll view may be held back by a timer. The active list,
 * the timer list and the flags on each touch must agree, and the end of an event clears finished
 * touches from them.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// A window starts hidden, and makeKeyAndVisible relies on that to know that the root controller
// has yet to appear.
Window::Window(const Rect& frame) : View(frame) { layer().setHidden(true); }

Window::~Window() {
  // Cancels the hold-back timers still queued, so none is left in the run loop for a window that
  // is gone.
  for (auto& [t, id] : delayedWork_) RunLoop::main().cancel(id);
}

std::shared_ptr<Window> Window::create() { return std::make_shared<Window>(Screen::mainScreen().bounds()); }
std::shared_ptr<Window> Window::initWithFrame(const Rect& frame) { return std::make_shared<Window>(frame); }

std::shared_ptr<Responder> Window::nextResponder() const { return Application::sharedPtr(); }

void Window::installRootView() {
  if (!rootViewController_) return;
  auto v = rootViewController_->view();
  v->setFrame(bounds());
  v->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
  // Callers handle the root's appearance themselves, so putting its view in the window must not
  // start separate callbacks for controllers inside it.
  ViewController::AppearanceSuppression quiet;
  addSubview(v);
}

// The old root goes through its whole disappearance before the new one begins. On a hidden window
// neither gets callbacks, but the new view is still loaded and installed, and makeKeyAndVisible
// begins its appearance later.
void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == rootViewController_) return;
  bool visible = !isHidden();
  auto old = rootViewController_;
  if (old) {
    if (visible) old->beginAppearanceTransition(false, false);
    // Asking view() of a controller that never loaded would build a view just to remove it.
    if (old->isViewLoaded()) {
      ViewController::AppearanceSuppression quiet;
      old->view()->removeFromSuperview();
    }
    if (visible) old->endAppearanceTransition();
  }
  rootViewController_ = std::move(controller);
  if (!rootViewController_) return;
  if (visible) rootViewController_->beginAppearanceTransition(true, false);
  installRootView();
  if (visible) {
    // Captures this controller weakly rather than reading the root later. If the root is replaced
    // before the next turn, the old one has already reached Disappeared, and its late end call
    // does nothing.
    std::weak_ptr<ViewController> weak = rootViewController_;
    RunLoop::main().post([weak] {
      if (auto vc = weak.lock()) vc->endAppearanceTransition();
    });
  }
}

void Window::makeKeyAndVisible() {
  // Read before setHidden changes it, so calling this again on a visible window makes it key
  // without repeating the appearance callbacks.
  bool wasHidden = isHidden();
  if (wasHidden && rootViewController_) rootViewController_->beginAppearanceTransition(true, false);
  setHidden(false);
  Application::shared().windowBecameVisible(std::static_pointer_cast<Window>(shared_from_this()));
  makeKeyWindow();
  if (wasHidden && rootViewController_) {
    std::weak_ptr<ViewController> weak = rootViewController_;
    RunLoop::main().post([weak] {
      if (auto vc = weak.lock()) vc->endAppearanceTransition();
    });
  }
  setNeedsLayout();
}

void Window::makeKeyWindow() {
  Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::forceResign() {
  auto fr = firstResponder();
  if (!fr) return;
  // Cleared before the view is told, so the window no longer records it as first responder,
  // whatever its resign method answers.
  firstResponder_.reset();
  // The responder sees it as resigning; it cannot refuse.
  if (auto v = std::dynamic_pointer_cast<View>(fr)) v->resignFirstResponder();
}

// Goes through the space that windows share, and a null window means that space itself. For plain
// offsets, (10, 20) in a window at (0, 100) is (10, 120) there, and (10, 70) in a window at (0,
// 50).
Point Window::convertPointToWindow(Point p, const Window* window) const {
  Point screen = layer().convertPointToSuperlayer(p);
  return window ? window->layer().convertPointFromSuperlayer(screen) : screen;
}

Point Window::convertPointFromWindow(Point p, const Window* window) const {
  Point screen = window ? window->layer().convertPointToSuperlayer(p) : p;
  return layer().convertPointFromSuperlayer(screen);
}

TouchSet Window::activeTouches() const { return active_; }

// ---- touch delivery ----

namespace {
ScrollView* delayingScrollView(View* hit) {
  // The nearest scroll view above the hit view that holds back content touches.
  for (auto v = hit ? hit->superview() : nullptr; v; v = v->superview()) {
    if (auto* sv = dynamic_cast<ScrollView*>(v.get())) {
      if (sv->delaysContentTouches() && sv->isScrollEnabled()) return sv;
      return nullptr;
    }
  }
  return nullptr;
}

bool isTerminal(GestureRecognizer::State s) {
  return s == GestureRecognizer::State::Ended || s == GestureRecognizer::State::Cancelled ||
         s == GestureRecognizer::State::Failed;
}
}  // namespace

void Window::sendEvent(const Event& event) {
  // Keeps the window alive through the handlers called below, which may release it.
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  TouchSet began, moved, ended, cancelled;
  for (auto& t : event.allTouches()) {
    switch (t->phase()) {
      case TouchPhase::Began: began.push_back(t); break;
      case TouchPhase::Moved: moved.push_back(t); break;
      case TouchPhase::Ended: ended.push_back(t); break;
      case TouchPhase::Cancelled: cancelled.push_back(t); break;
      case TouchPhase::Stationary: break;
    }
  }

  // New touches: hit-test and collect recognisers.
  TouchSet accepted;
  for (auto& t : began) {
    // A touch that is already tracked is not bound a second time.
    if (std::find(active_.begin(), active_.end(), t) != active_.end()) continue;
    auto hit = hitTest(t->locationInWindow(), &event);
    t->window_ = self;
    t->view_ = hit;
    bool blocked = false;
    // A touch is turned away if another is active and either view is exclusive. It then never
    // joins active_, so its later phases are filtered out below. A second finger on a view without
    // multiple touch is different: it is hidden from the view but still tracked, so recognisers
    // can use both fingers.
    for (auto& other : active_) {
      auto ov = other->view();
      if ((ov && ov->isExclusiveTouch()) || (hit && hit->isExclusiveTouch())) blocked = true;
      if (ov && ov == hit && !hit->isMultipleTouchEnabled()) t->cancelledForView_ = true;
    }
    if (blocked) continue;
    active_.push_back(t);
    accepted.push_back(t);
    if (!hit) continue;
    // Collects from the hit view outwards, which puts inner recognisers ahead of outer ones. A
    // delegate that gives no answer counts as a yes, and a recogniser that has left Possible takes
    // no new touches.
    for (auto v = hit; v; v = v->superview()) {
      for (auto& gr : v->gestureRecognizers()) {
        if (!gr->isEnabled()) continue;
        if (auto d = gr->delegate())
          if (!d->shouldReceiveTouch(*gr, *t).value_or(true)) continue;
        if (gr->state() != GestureRecognizer::State::Possible) continue;
        t->recognizers_.push_back(gr);
        gr->arbiter_ = self;
        gr->touches_.push_back(t);
      }
    }
    if (!t->cancelledForView_) {
      if (auto* sv = delayingScrollView(hit.get())) {
        // The hold-back makes sense only while the scroll view's pan is tracking this touch; if
        // its delegate refused the touch or it is disabled, the view gets the touch at once.
        bool panTracks = false;
        for (auto& gr : t->recognizers_)
          if (gr.get() == sv->panGestureRecognizer().get()) panTracks = true;
        if (panTracks) {
          t->delayed_ = true;
          // Weak references let the timer outlive the window or the touch without keeping either
          // alive.
          std::weak_ptr<Window> weak = self;
          std::weak_ptr<Touch> weakTouch = t;
          auto id = RunLoop::main().postAfter(ScrollView::kContentTouchDelay, [weak, weakTouch] {
            auto w = weak.lock();
            auto touch = weakTouch.lock();
            if (w && touch) w->deliverDelayed(touch);
          });
          delayedWork_.emplace_back(t, id);
        }
      }
    }
  }

  // Recognisers see the touches first.
  auto feed = [&](const TouchSet& set, TouchPhase phase) {
    // The map is sorted by address, so this list keeps the order in which recognisers were met.
    // Each one gets a single call with all its touches of the phase.
    std::vector<std::shared_ptr<GestureRecognizer>> order;
    std::map<GestureRecognizer*, TouchSet> byRecognizer;
    for (auto& t : set) {
      for (auto& gr : t->recognizers_) {
        if (byRecognizer.find(gr.get()) == byRecognizer.end()) order.push_back(gr);
        byRecognizer[gr.get()].push_back(t);
      }
    }
    for (auto& gr : order) {
      // Checked just before each call, since an earlier recogniser in this loop may have made this
      // one fail.
      if (isTerminal(gr->state()) || !gr->isEnabled()) continue;
      const TouchSet& ts = byRecognizer[gr.get()];
      switch (phase) {
        case TouchPhase::Began: gr->touchesBegan(ts, &event); break;
        case TouchPhase::Moved: gr->touchesMoved(ts, &event); break;
        case TouchPhase::Ended: gr->touchesEnded(ts, &event); break;
        case TouchPhase::Cancelled: gr->touchesCancelled(ts, &event); break;
        default: break;
      }
    }
  };
  feed(accepted, TouchPhase::Began);
  TouchSet activeMoved, activeEnded, activeCancelled;
  for (auto& t : moved)
    if (std::find(active_.begin(), active_.end(), t) != active_.end()) activeMoved.push_back(t);
  for (auto& t : ended)
    if (std::find(active_.begin(), active_.end(), t) != active_.end()) activeEnded.push_back(t);
  for (auto& t : cancelled)
    if (std::find(active_.begin(), active_.end(), t) != active_.end()) activeCancelled.push_back(t);
  feed(activeMoved, TouchPhase::Moved);
  feed(activeEnded, TouchPhase::Ended);
  feed(activeCancelled, TouchPhase::Cancelled);

  // Then the views.
  deliverToView(TouchPhase::Began, accepted, event);
  deliverToView(TouchPhase::Moved, activeMoved, event);
  deliverToView(TouchPhase::Ended, activeEnded, event);
  deliverToView(TouchPhase::Cancelled, activeCancelled, event);
  finishEvent(event);
}

// Groups touches by view and keeps each view's sequence whole: moves, ends and cancels go out only
// for touches whose began was delivered. A held-back touch that ends is the special case, as its
// began and ended are both sent here.
void Window::deliverToView(TouchPhase phase, const TouchSet& touches, const Event& event) {
  std::vector<std::shared_ptr<View>> order;
  std::map<View*, TouchSet> byView;
  std::map<View*, TouchSet> lateBegan;  // held-back touches that end now: began first
  for (auto& t : touches) {
    if (t->cancelledForView_) continue;
    auto v = t->view();
    if (!v) continue;
    bool deliver = false;
    switch (phase) {
      case TouchPhase::Began:
        deliver = !t->delayed_;
        if (deliver) t->beganDelivered_ = true;
        break;
      case TouchPhase::Moved: deliver = t->beganDelivered_; break;
      case TouchPhase::Ended:
        if (t->delayed_) {
          // With the flag cleared, the hold-back timer finds nothing left to do if it still fires.
          t->delayed_ = false;
          t->beganDelivered_ = true;
          lateBegan[v.get()].push_back(t);
          deliver = true;
        } else {
          deliver = t->beganDelivered_;
        }
        break;
      case TouchPhase::Cancelled: deliver = t->beganDelivered_; break;
      default: break;
    }
    if (!deliver) continue;
    if (byView.find(v.get()) == byView.end()) order.push_back(v);
    byView[v.get()].push_back(t);
  }
  for (auto& v : order) {
    const TouchSet& ts = byView[v.get()];
    switch (phase) {
      case TouchPhase::Began: v->touchesBegan(ts, &event); break;
      case TouchPhase::Moved: v->touchesMoved(ts, &event); break;
      case TouchPhase::Ended: {
        auto it = lateBegan.find(v.get());
        if (it != lateBegan.end()) {
          // The touch went down and up before the hold-back ended: both now.
          std::vector<TouchPhase> saved;
          for (auto& t : it->second) {
            // Handlers may read the phase from the touch, so it reads Began during the late call.
            // The saved phases go back by index before touchesEnded.
            saved.push_back(t->phase_);
            t->phase_ = TouchPhase::Began;
          }
          v->touchesBegan(it->second, &event);
          for (size_t i = 0; i < it->second.size(); ++i) it->second[i]->phase_ = saved[i];
        }
        v->touchesEnded(ts, &event);
        break;
      }
      case TouchPhase::Cancelled: v->touchesCancelled(ts, &event); break;
      default: break;
    }
  }
}

// Runs when the hold-back time is up. It sends the began call if the touch is still held, active
// and wanted by its view, and does nothing if the touch was released or taken over in the
// meantime.
void Window::deliverDelayed(const std::shared_ptr<Touch>& touch) {
  std::erase_if(delayedWork_, [&](const auto& p) { return p.first == touch; });
  if (!touch->delayed_ || touch->cancelledForView_) return;
  if (std::find(active_.begin(), active_.end(), touch) == active_.end()) return;
  touch->delayed_ = false;
  auto v = touch->view();
  if (!v) return;
  if (auto* sv = delayingScrollView(v.get())) {
    // The scroll view has the last word. A refusal marks the touch as cancelled for its view,
    // which then sees none of it, while recognisers go on tracking it.
    if (!sv->touchesShouldBegin({touch}, nullptr, v.get())) {
      touch->cancelledForView_ = true;
      return;
    }
  }
  touch->beganDelivered_ = true;
  TouchPhase saved = touch->phase_;
  touch->phase_ = TouchPhase::Began;
  Event ev(Event::Type::Touches, RunLoop::main().now(), {touch});
  v->touchesBegan({touch}, &ev);
  // A finger that moved during the wait goes back to Moved. One still at Began becomes Stationary,
  // because its began has now been delivered. If the handler changed the phase, that change
  // stands.
  if (touch->phase_ == TouchPhase::Began) touch->phase_ = saved == TouchPhase::Began ? TouchPhase::Stationary : saved;
}

// Takes a touch away from its view for good while it stays active for recognisers. The flag is set
// first, so a nested call returns at once. A view that hadn't yet received the began call hears
// nothing.
void Window::cancelTouchForView(const std::shared_ptr<Touch>& touch) {
  if (touch->cancelledForView_) return;
  touch->cancelledForView_ = true;
  touch->delayed_ = false;
  std::erase_if(delayedWork_, [&](const auto& p) {
    if (p.first != touch) return false;
    RunLoop::main().cancel(p.second);
    return true;
  });
  if (!touch->beganDelivered_) return;
  auto v = touch->view();
  if (!v) return;
  TouchPhase saved = touch->phase_;
  touch->phase_ = TouchPhase::Cancelled;
  Event ev(Event::Type::Touches, RunLoop::main().now(), {touch});
  v->touchesCancelled({touch}, &ev);
  // The real phase is put back because recognisers and finishEvent still depend on it; left at
  // Cancelled, the touch would be dropped while the finger is down.
  touch->phase_ = saved;
}

// Says no when a recogniser sharing a touch is already active or has ended and the two may not run
// together. A tap that has ended blocks such a long press, whereas a failed or cancelled one does
// not.
bool Window::recognizerMayBegin(GestureRecognizer& gr) {
  for (auto& t : gr.touches_) {
    for (auto& other : t->recognizers_) {
      if (other.get() == &gr) continue;
      auto s = other->state();
      if ((s == GestureRecognizer::State::Began || s == GestureRecognizer::State::Changed ||
           s == GestureRecognizer::State::Ended) &&
          !gr.allowsSimultaneous(*other))
        return false;
    }
  }
  return true;
}

void Window::recognizerDidBegin(GestureRecognizer& gr) {
  auto keep = gr.shared_from_this();
  // Works on copies, because cancelling touches and changing states can run code that alters the
  // original lists.
  TouchSet touches = gr.touches_;
  for (auto& t : touches) {
    if (gr.cancelsTouchesInView()) cancelTouchForView(t);
    auto others = t->recognizers_;
    for (auto& other : others) {
      if (other.get() == &gr) continue;
      if (other->state() == GestureRecognizer::State::Possible && !gr.allowsSimultaneous(*other)) {
        // finishEvent skips recognisers with something pending, so this is dropped to let the
        // failed one be reset once its touches are gone.
        other->pending_.reset();
        other->applyState(GestureRecognizer::State::Failed);
      }
    }
  }
}

void Window::finishEvent(const Event&) {
  TouchSet done;
  for (auto& t : active_)
    if (t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled) done.push_back(t);
  // Events without an ended or cancelled touch leave the tracking as it is.
  if (done.empty()) return;
  std::vector<std::shared_ptr<GestureRecognizer>> touched;
  for (auto& t : done) {
    for (auto& gr : t->recognizers_) {
      if (std::find(touched.begin(), touched.end(), gr) == touched.end()) touched.push_back(gr);
      // Finished touches are detached from all their recognisers before any is judged below, so
      // two fingers lifted together lead to one reset.
      std::erase(gr->touches_, t);
    }
    std::erase_if(delayedWork_, [&](const auto& p) {
      if (p.first != t) return false;
      RunLoop::main().cancel(p.second);
      return true;
    });
    std::erase(active_, t);
  }
  for (auto& gr : touched) {
    bool stillTouched = false;
    for (auto& t : gr->touches_)
      if (t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled) stillTouched = true;
    // With one finger of a two-finger gesture lifted, the recogniser keeps its state until the
    // other goes too.
    if (stillTouched) continue;
    if (gr->pending_) continue;
    auto s = gr->state();
    if (isTerminal(s)) {
      // A recogniser in a terminal state is fed no more touches, so this reset is what readies it
      // for the next one.
      gr->reset();
    } else if (s == GestureRecognizer::State::Began || s == GestureRecognizer::State::Changed) {
      // Every touch went away without the recogniser ending: it is cancelled.
      gr->applyState(GestureRecognizer::State::Cancelled);
      gr->reset();
    } else {
      // Possible with no touches (a tap waiting for its next tap) keeps its timer.
      gr->arbiter_.reset();
      gr->touches_.clear();
    }
  }
}

}  // namespace platform::ui
