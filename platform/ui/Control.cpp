/*
 * Turns touches into control events and keeps the state bits that subclasses draw from. One touch
 * is followed from touchesBegan to its end or cancellation; the tracking hooks run first and the
 * matching actions afterwards. State setters call stateDidChange just on a real change, so setting
 * the same value again costs no update.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::addTarget(const void* target, Action action, unsigned events) {
  if (!action || events == 0) return;
  targets_.push_back({target, std::move(action), events});
}

// Clears the given event bits and drops an entry once none are left. An action added for touch
// down (1) and touch up inside (64) stays with 64 after touch down is removed.
void Control::removeTarget(const void* target, unsigned events) {
  for (auto& t : targets_)
    if (!target || t.target == target) t.events &= ~events;
  std::erase_if(targets_, [](const Target& t) { return t.events == 0; });
}

size_t Control::actionCount(unsigned events) const {
  size_t n = 0;
  for (auto& t : targets_)
    if (t.events & events) ++n;
  return n;
}

void Control::sendActionsForControlEvents(unsigned events) {
  auto self = sharedAs<Control>();
  // The list is copied because an action may add or remove targets while the loop runs. A target
  // removed by an earlier action is still called in this round.
  auto targets = targets_;
  for (auto& t : targets) {
    if (!(t.events & events)) continue;
    Application::shared().sendAction([&] { t.action(*this); });
  }
}

void Control::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Written directly so that disabling a highlighted control causes one stateDidChange, not two.
  if (!e) highlighted_ = false;
  stateDidChange();
}

void Control::setSelected(bool s) {
  if (selected_ == s) return;
  selected_ = s;
  stateDidChange();
}

void Control::setHighlighted(bool h) {
  if (highlighted_ == h) return;
  highlighted_ = h;
  stateDidChange();
}

unsigned Control::state() const {
  unsigned s = control_state::kNormal;
  if (highlighted_) s |= control_state::kHighlighted;
  if (!enabled_) s |= control_state::kDisabled;
  if (selected_) s |= control_state::kSelected;
  return s;
}

bool Control::beginTrackingWithTouch(const Touch&, const Event*) { return true; }
bool Control::continueTrackingWithTouch(const Touch&, const Event*) { return true; }
void Control::endTrackingWithTouch(const Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

// A disabled control returns null before its subviews are asked, so they get no touches through it
// either.
std::shared_ptr<View> Control::hitTest(Point point, const Event* event) {
  if (!enabled_) return nullptr;
  return View::hitTest(point, event);
}

// Refuses a one-finger single tap owned by another view when this control has touch-down or
// touch-up-inside actions. Double taps, recognisers on the control itself and controls without
// such actions go to the base rule.
bool Control::gestureRecognizerShouldBegin(GestureRecognizer& gr) {
  auto* tap = dynamic_cast<TapGestureRecognizer*>(&gr);
  auto owner = gr.view();
  if (tap && owner.get() != this && tap->numberOfTapsRequired == 1 && tap->numberOfTouchesRequired == 1 &&
      actionCount(control_event::kTouchUpInside | control_event::kTouchDown) > 0)
    return false;
  return View::gestureRecognizerShouldBegin(gr);
}

void Control::touchesBegan(const TouchSet& touches, const Event* event) {
  if (tracking_ || !enabled_) return;
  auto self = sharedAs<Control>();
  const Touch& t = *touches.front();
  trackedTouch_ = t.identifier();
  touchInside_ = true;
  // A false result stops the tracking hooks but not the events: the touch stays recorded, so drag
  // and touch-up actions are still sent.
  tracking_ = beginTrackingWithTouch(t, event);
  setHighlighted(true);
  unsigned events = control_event::kTouchDown;
  if (t.tapCount() > 1) events |= control_event::kTouchDownRepeat;
  sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event) {
  for (auto& t : touches) {
    if (t->identifier() != trackedTouch_) continue;
    auto self = sharedAs<Control>();
    bool inside = pointInside(t->locationInView(this), event);
    bool wasInside = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    if (tracking_) tracking_ = continueTrackingWithTouch(*t, event);
    // Enter and exit are combined with the drag event in one send. Leaving the control gives 8 |
    // 32 = 40, and an action registered for both runs once.
    unsigned events = inside ? control_event::kTouchDragInside : control_event::kTouchDragOutside;
    if (inside && !wasInside) events |= control_event::kTouchDragEnter;
    if (!inside && wasInside) events |= control_event::kTouchDragExit;
    sendActionsForControlEvents(events);
  }
}

void Control::touchesEnded(const TouchSet& touches, const Event* event) {
  for (auto& t : touches) {
    if (t->identifier() != trackedTouch_) continue;
    auto self = sharedAs<Control>();
    bool inside = pointInside(t->locationInView(this), event);
    touchInside_ = inside;
    trackedTouch_ = 0;
    // The hook runs before the touch-up actions, so a value changed in it is already in place when
    // they run.
    if (tracking_) endTrackingWithTouch(t.get(), event);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? control_event::kTouchUpInside : control_event::kTouchUpOutside);
    touchInside_ = false;
  }
}

void Control::touchesCancelled(const TouchSet& touches, const Event* event) {
  for (auto& t : touches) {
    if (t->identifier() != trackedTouch_) continue;
    auto self = sharedAs<Control>();
    trackedTouch_ = 0;
    if (tracking_) cancelTrackingWithEvent(event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(control_event::kTouchCancel);
  }
}

}  // namespace platform::ui
