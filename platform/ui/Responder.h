#pragma once
// Touches, events and the responder chain.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;
class Window;
class GestureRecognizer;
class Responder;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift (or cancel). Touches keep
// their identity over the whole sequence.
class Touch {
 public:
  std::uint64_t identifier() const { return id_; }
  TouchPhase phase() const { return phase_; }
  double timestamp() const { return timestamp_; }
  int tapCount() const { return tapCount_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  std::shared_ptr<Window> window() const { return window_.lock(); }
  // In `view`'s coordinates; null `view` gives window coordinates.
  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
  Point locationInWindow() const { return location_; }
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  Touch(std::uint64_t id, Point location, double timestamp);

  // For event sources (the touch driver of tests): move the touch on. The
  // location is in the coordinates of the touch's window (or the screen
  // before it has one).
  void update(TouchPhase phase, Point location, double timestamp);
  void setTapCount(int count) { tapCount_ = count; }
  // The hit view has had touchesBegan for this touch and not lost it since.
  bool isDeliveredToView() const { return beganDelivered_ && !cancelledForView_; }

 private:
  friend class Window;
  friend class Application;
  std::uint64_t id_;
  TouchPhase phase_ = TouchPhase::Began;
  double timestamp_;
  int tapCount_ = 1;
  Point location_;
  Point previous_;
  std::weak_ptr<View> view_;
  std::weak_ptr<Window> window_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  // Delivery to the view: held back (a scroll view delays content touches),
  // delivered, or taken away by a recogniser or a scroll.
  bool beganDelivered_ = false;
  bool delayed_ = false;
  bool cancelledForView_ = false;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

class Event {
 public:
  enum class Type { Touches, Motion, RemoteControl };
  Type type() const { return type_; }
  double timestamp() const { return timestamp_; }
  const TouchSet& allTouches() const { return touches_; }
  TouchSet touchesForView(const View* view) const;
  TouchSet touchesForWindow(const Window* window) const;
  TouchSet touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

  Event(Type type, double timestamp, TouchSet touches) : type_(type), timestamp_(timestamp), touches_(std::move(touches)) {}

 private:
  Type type_;
  double timestamp_;
  TouchSet touches_;
};

class Responder : public std::enable_shared_from_this<Responder> {
 public:
  virtual ~Responder() = default;

  virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

  // The default passes the touches on to the next responder.
  virtual void touchesBegan(const TouchSet& touches, const Event* event);
  virtual void touchesMoved(const TouchSet& touches, const Event* event);
  virtual void touchesEnded(const TouchSet& touches, const Event* event);
  virtual void touchesCancelled(const TouchSet& touches, const Event* event);

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // False when refused (cannot become first responder, not in a window, or the
  // current first responder refused to resign).
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;

 protected:
  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T>
  std::shared_ptr<const T> sharedAs() const {
    return std::static_pointer_cast<const T>(shared_from_this());
  }
  template <class T>
  std::weak_ptr<T> weakAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  // The window whose first responder this would be.
  virtual std::shared_ptr<Window> responderWindow() const { return nullptr; }
};

}  // namespace platform::ui
