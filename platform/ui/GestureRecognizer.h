#pragma once
// Gesture recognisers: tap, pan, swipe, long press and pinch, with
// target-action, a delegate, an enabled state and failure requirements.
//
// A recogniser sees the touches of its view and the view's subviews before the
// views do. When it recognises (a discrete gesture) or begins (a continuous
// one), the other recognisers of those touches fail unless both allow
// recognising together, and with cancelsTouchesInView the views get
// touchesCancelled and no more of those touches.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace platform::ui {

class View;
class Window;
class GestureRecognizer;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual std::optional<bool> gestureRecognizerShouldBegin(GestureRecognizer&) { return std::nullopt; }
  virtual std::optional<bool> shouldReceiveTouch(GestureRecognizer&, const Touch&) { return std::nullopt; }
  virtual std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&,
                                                                                GestureRecognizer& other) {
    (void)other;
    return std::nullopt;
  }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
  static constexpr State Recognized = State::Ended;
  using Action = std::function<void(GestureRecognizer&)>;

  GestureRecognizer() = default;
  virtual ~GestureRecognizer();

  void addTarget(const void* target, Action action);
  // A null target removes every action.
  void removeTarget(const void* target);

  State state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  // Disabling a recogniser in progress cancels it.
  void setEnabled(bool enabled);
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool v) { cancelsTouchesInView_ = v; }
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool v) { delaysTouchesBegan_ = v; }
  bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
  void setDelaysTouchesEnded(bool v) { delaysTouchesEnded_ = v; }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }

  // This recogniser waits for `other` to fail and fails when `other` recognises.
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

  // The centroid of the tracked touches, in `view` coordinates (null: window).
  Point locationInView(const View* view) const;
  size_t numberOfTouches() const { return touches_.size(); }
  // The touches this recogniser follows now.
  const TouchSet& touches() const { return touches_; }
  Point locationOfTouch(size_t index, const View* view) const;

  virtual bool isContinuous() const { return false; }
  virtual void reset();

  virtual void touchesBegan(const TouchSet& touches, const Event* event);
  virtual void touchesMoved(const TouchSet& touches, const Event* event);
  virtual void touchesEnded(const TouchSet& touches, const Event* event);
  virtual void touchesCancelled(const TouchSet& touches, const Event* event);

 protected:
  // Subclasses move the state; beginning and recognising are subject to the
  // view, the delegate, failure requirements and the other recognisers.
  void setState(State s);
  // Timed work on the main run loop, cancelled at reset.
  void schedule(double delay, std::function<void()> fn);
  void cancelScheduled();

 private:
  friend class View;
  friend class Window;
  void detachFromView();
  bool mayBegin();
  void applyState(State s);
  void sendActions();
  void dependencyFinished(GestureRecognizer& other, bool failed);
  bool allowsSimultaneous(GestureRecognizer& other);

  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  bool delaysTouchesEnded_ = true;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  std::weak_ptr<Window> arbiter_;
  std::vector<std::pair<const void*, Action>> actions_;
  std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
  std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
  std::optional<State> pending_;  // recognised, waiting for a required failure
  TouchSet touches_;
  std::vector<RunLoop::WorkId> scheduled_;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  static std::shared_ptr<TapGestureRecognizer> initWithTarget(const void* target, Action action);
  int numberOfTapsRequired = 1;
  int numberOfTouchesRequired = 1;
  // Movement beyond this fails the tap; the gap between taps may not pass kTapInterval.
  static constexpr double kAllowableMovement = 10;
  static constexpr double kTapInterval = 0.35;

  void reset() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  int taps_ = 0;
  int maxTouches_ = 0;
  Point start_;
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  static std::shared_ptr<LongPressGestureRecognizer> initWithTarget(const void* target, Action action);
  double minimumPressDuration = 0.5;
  double allowableMovement = 10;
  int numberOfTouchesRequired = 1;
  bool isContinuous() const override { return true; }

  void reset() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  Point start_;
  bool timing_ = false;
};

class PanGestureRecognizer : public GestureRecognizer {
 public:
  static std::shared_ptr<PanGestureRecognizer> initWithTarget(const void* target, Action action);
  size_t minimumNumberOfTouches = 1;
  size_t maximumNumberOfTouches = 1000;
  // Movement needed before the pan begins.
  static constexpr double kHysteresis = 10;
  bool isContinuous() const override { return true; }

  // Finger movement since the touch went down (or since setTranslation), in
  // the coordinate system of `view` (null: window), excluding its translation.
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second, over the last movements.
  Point velocityInView(const View* view) const;

  void reset() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 protected:
  // Whether the movement so far may begin the pan (a scroll view checks its directions).
  virtual bool shouldBeginForMovement(Point delta) { (void)delta; return true; }

 private:
  struct Sample {
    Point location;
    double time;
  };
  void record(Point location, double time);
  Point origin_;       // window coordinates of the reference point
  Point offset_;       // translation set by setTranslation, in window coordinates
  std::vector<Sample> samples_;
  Point endVelocity_;
  bool ended_ = false;
};

class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  enum Direction : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };
  static std::shared_ptr<SwipeGestureRecognizer> initWithTarget(const void* target, Action action);
  unsigned direction = Right;
  int numberOfTouchesRequired = 1;
  static constexpr double kMinimumDistance = 50;
  static constexpr double kMaximumDuration = 0.5;

  void reset() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  Point start_;
  double startTime_ = 0;
};

class PinchGestureRecognizer : public GestureRecognizer {
 public:
  static std::shared_ptr<PinchGestureRecognizer> initWithTarget(const void* target, Action action);
  bool isContinuous() const override { return true; }
  double scale() const { return scale_; }
  void setScale(double s);
  // Scale factor per second.
  double velocity() const { return velocity_; }
  static constexpr double kHysteresis = 5;  // change of finger distance before it begins

  void reset() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  double distance() const;
  double startDistance_ = 0;
  double base_ = 1;  // scale when the reference distance was taken
  double scale_ = 1;
  double velocity_ = 0;
  double lastScale_ = 1;
  double lastTime_ = 0;
};

}  // namespace platform::ui
