/*
 * Moves touches on, filters them for an event and gives responders their default behaviour.
 * Touches travel along nextResponder() until a class overrides the method or the chain ends, where
 * they are dropped. A responder does not store whether it is first: the window holds that, so
 * every check and change goes through responderWindow().
 */
#include "platform/ui/Responder.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Touch::Touch(std::uint64_t id, Point location, double timestamp)
    : id_(id), timestamp_(timestamp), location_(location), previous_(location) {}

void Touch::update(TouchPhase phase, Point location, double timestamp) {
  // Must come before the new location is stored, or the previous position would be lost.
  previous_ = location_;
  location_ = location;
  phase_ = phase;
  timestamp_ = timestamp;
}

Point Touch::locationInView(const View* view) const {
  if (!view) return location_;
  // The null source view stands for window coordinates, in which locations are kept.
  return view->convertPointFromView(location_, nullptr);
}

Point Touch::previousLocationInView(const View* view) const {
  if (!view) return previous_;
  return view->convertPointFromView(previous_, nullptr);
}

TouchSet Event::touchesForView(const View* view) const {
  TouchSet out;
  for (auto& t : touches_)
    if (t->view().get() == view) out.push_back(t);
  return out;
}

TouchSet Event::touchesForWindow(const Window* window) const {
  TouchSet out;
  for (auto& t : touches_)
    if (t->window().get() == window) out.push_back(t);
  return out;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const {
  TouchSet out;
  for (auto& t : touches_)
    for (auto& gr : t->gestureRecognizers())
      if (gr.get() == recognizer) {
        out.push_back(t);
        // One match is enough: the touch goes into the result once.
        break;
      }
  return out;
}

void Responder::touchesBegan(const TouchSet& touches, const Event* event) {
  if (auto n = nextResponder()) n->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event* event) {
  if (auto n = nextResponder()) n->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event* event) {
  if (auto n = nextResponder()) n->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event* event) {
  if (auto n = nextResponder()) n->touchesCancelled(touches, event);
}

bool Responder::isFirstResponder() const {
  auto w = responderWindow();
  return w && w->firstResponder().get() == this;
}

bool Responder::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  auto w = responderWindow();
  if (!w) return false;
  auto current = w->firstResponder();
  if (current.get() == this) return true;
  if (current) {
    // The current holder is asked, then made to resign, before the window is given the new one. A
    // refusal at either step ends the attempt with false.
    if (!current->canResignFirstResponder()) return false;
    if (!current->resignFirstResponder()) return false;
  }
  w->setFirstResponder(shared_from_this());
  return true;
}

bool Responder::resignFirstResponder() {
  auto w = responderWindow();
  // The comparison keeps a responder that is not first from clearing another one's status; the
  // result is true in both cases.
  if (w && w->firstResponder().get() == this) w->setFirstResponder(nullptr);
  return true;
}

}  // namespace platform::ui
