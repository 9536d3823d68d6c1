/*
 * Provides the picture, the fades and the hand-over to the queue that the concrete guides share. A
 * guide fades its picture in, adds a layer motion with the view as weakly held delegate, and the
 * motion's stop leads through animationDidStop to the fade-out and the complete block. One flag,
 * set by stopAnimation, cuts this chain at both the fade-in and the motion's stop. The view must
 * be owned by a shared_ptr before any of this runs, because the steps call shared_from_this.
 */
#include "plugin-sdk/panel/guide/VmrGuideAnimationView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationStopDelegate.h"

using platform::ui::Color;
using platform::ui::ImageView;
using platform::ui::Rect;

VmrGuideAnimationView::VmrGuideAnimationView(const Rect& frame, int type) : View(frame), guideAnimationType_(type) {}

VmrGuideAnimationView::~VmrGuideAnimationView() = default;

// Subclasses call this before their own set-up, since imageView() is null until it has run.
void VmrGuideAnimationView::buildUI() {
  setUserInteractionEnabled(true);
  imageView_ = ImageView::initWithFrame(Rect());
  imageView_->setBackgroundColor(Color::clear());
  addSubview(imageView_);
}

void VmrGuideAnimationView::stopAnimation() {
  // Set before the animations are removed, because the removal makes the delegate report a stop,
  // which animationDidStop must recognise as manual. The flag is not reset afterwards.
  isManualStopAnimation_ = true;
  layer().removeAllAnimations();
}

void VmrGuideAnimationView::animationDidStop(bool finished) {
  (void)finished;
  // The `finished` value plays no part: a motion cut short by anything but stopAnimation still
  // fades out and lets the queue go on.
  if (isManualStopAnimation_) return;
  std::weak_ptr<ImageView> picture = imageView_;
  auto self = std::static_pointer_cast<VmrGuideAnimationView>(shared_from_this());
  std::weak_ptr<VmrGuideAnimationView> weak = self;
  platform::ui::ViewAnimation::animateWithDuration(
      0.5, dismissDelay_, 0,
      [picture] {
        if (auto p = picture.lock()) p->setAlpha(0);
      },
      [weak](bool) {
        auto view = weak.lock();
        if (!view || !view->animationCompleteBlock_) return;
        auto block = view->animationCompleteBlock_;  // the block may release the view's owner
        block();
      });
}

std::shared_ptr<platform::ui::AnimationDelegate> VmrGuideAnimationView::animationDelegate() {
  return std::make_shared<VmrGuideAnimationStopDelegate<VmrGuideAnimationView>>(std::static_pointer_cast<VmrGuideAnimationView>(shared_from_this()));
}

void VmrGuideAnimationView::loadImage(const std::shared_ptr<ImageView>& target, const char* name) {
  std::weak_ptr<ImageView> weak = target;
  VmrTools::imageFromBundle(name, [weak](std::shared_ptr<platform::ui::Image> image) {
    if (auto view = weak.lock()) view->setImage(std::move(image));
  });
}

void VmrGuideAnimationView::callCompleteBlockOnce() {
  // The member is emptied before the call, so a block that leads back here finds nothing to run a
  // second time.
  auto block = std::move(animationCompleteBlock_);
  animationCompleteBlock_ = nullptr;
  if (block) block();
}

void VmrGuideAnimationView::addNudgeAnimation(const std::vector<double>& values) {
  auto nudge = platform::ui::KeyframeAnimation::animationWithKeyPath("transform.translation.x");
  std::vector<platform::ui::LayerValue> points(values.begin(), values.end());
  nudge->setValues(std::move(points));
  // With the defaults one pass lasts 2 x 0.5 = 1 s, and five passes keep the guide moving for 5 s.
  nudge->setDuration(2 * durationTime_);
  nudge->setRepeatCount(repeatCount_);
  nudge->setTimingFunction(platform::ui::MediaTimingFunction::functionWithName(platform::ui::kMediaTimingFunctionEaseOut));
  nudge->setDelegate(animationDelegate());
  layer().addAnimation(nudge, "");
}

void VmrGuideAnimationView::fadeInThen(std::function<void(VmrGuideAnimationView&)> then) {
  std::weak_ptr<ImageView> picture = imageView_;
  std::weak_ptr<VmrGuideAnimationView> weak = std::static_pointer_cast<VmrGuideAnimationView>(shared_from_this());
  platform::ui::ViewAnimation::animateWithDuration(
      0.5, 0, 0,
      [picture] {
        if (auto p = picture.lock()) p->setAlpha(1);
      },
      [weak, then = std::move(then)](bool) {
        // The lock keeps the view alive while `then` uses the reference.
        auto view = weak.lock();
        // A guide stopped by hand during the fade-in starts no motion.
        if (view && !view->isManualStopAnimation_) then(*view);
      });
}
