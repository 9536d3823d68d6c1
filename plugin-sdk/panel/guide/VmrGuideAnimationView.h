#pragma once
// The base of the guide views a guide queue plays. Made through create<T>
// (the initializer runs buildUI after the constructor, so subclasses build
// their own parts): duration 0.5 s, repeat count 5, no dismiss delay, user
// interaction on and the picture view `imageView` (zero frame, clear).
//
// A guide runs its motion as a layer animation whose delegate is this view
// (animationDelegate()). When that motion stops and the guide was not
// stopped by hand, the picture fades out (0.5 s after dismissDelay) and then
// animationCompleteBlock runs, which tells the queue to go on; a guide
// stopped by hand (stopAnimation) never calls it. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

class VmrGuideAnimationView : public platform::ui::View {
 public:
  template <class T>
  static std::shared_ptr<T> create(const platform::ui::Rect& frame, int type) {
    auto view = std::make_shared<T>(frame, type);
    view->buildUI();
    return view;
  }
  VmrGuideAnimationView(const platform::ui::Rect& frame, int type);
  ~VmrGuideAnimationView() override;

  int guideAnimationType() const { return guideAnimationType_; }
  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
  double durationTime() const { return durationTime_; }
  void setDurationTime(double seconds) { durationTime_ = seconds; }
  double dismissDelay() const { return dismissDelay_; }
  void setDismissDelay(double seconds) { dismissDelay_ = seconds; }
  int repeatCount() const { return repeatCount_; }
  void setRepeatCount(int count) { repeatCount_ = count; }
  bool isManualStopAnimation() const { return isManualStopAnimation_; }
  void setAnimationCompleteBlock(std::function<void()> block) { animationCompleteBlock_ = std::move(block); }
  bool hasAnimationCompleteBlock() const { return static_cast<bool>(animationCompleteBlock_); }

  virtual void buildUI();
  // Nothing here; each guide starts its own motion.
  virtual void startAnimation() {}
  void stopAnimation();
  virtual void animationDidStop(bool finished);
  // The key-frame nudge of the left and right edge guides: "transform.translation.x"
  // through `values`, 2 x durationTime long, repeatCount times, easing out.
  void addNudgeAnimation(const std::vector<double>& values);

 protected:
  // A delegate for this view's layer animations, holding the view weakly.
  std::shared_ptr<platform::ui::AnimationDelegate> animationDelegate();
  // Loads a picture of the SDK bundle into `target` when it arrives.
  static void loadImage(const std::shared_ptr<platform::ui::ImageView>& target, const char* name);
  // The block once, then cleared: later calls do nothing.
  void callCompleteBlockOnce();
  // Fades `imageView` in over 0.5 s, then runs `then` unless stopped by hand.
  void fadeInThen(std::function<void(VmrGuideAnimationView&)> then);

  std::function<void()> animationCompleteBlock_;

 private:
  int guideAnimationType_;
  double durationTime_ = 0.5;
  double dismissDelay_ = 0;
  int repeatCount_ = 5;
  bool isManualStopAnimation_ = false;
  std::shared_ptr<platform::ui::ImageView> imageView_;
};
