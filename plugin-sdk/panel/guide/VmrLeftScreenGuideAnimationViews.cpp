// The left screen's guide views: the shared end, the app-centre and the
// message-list guides.
#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "plugin-sdk/panel/guide/VmrAppCenterGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/guide/VmrMessageListGuideAnimationView.h"

using platform::ui::ImageView;
using platform::ui::Rect;
using platform::ui::ViewAnimation;
namespace options = platform::ui::view_animation;

namespace {
// Must stay equal to the name the container posts on a touch, or touches no longer end these
// guides.
constexpr const char* kStopNotification = "StopCurrentGuideAnimationName";
}  // namespace

// ---- shared

void VmrLeftScreenGuideAnimationView::guideAnimationConfig(double duration) {
  // The subclass constructors can call this because it just sets values; registNotification needs
  // a shared owner and so waits for buildUI.
  setClipsToBounds(true);
  setBackgroundColor(platform::ui::Color::clear());
  setDurationTime(duration);
  setRepeatCount(1);
}

void VmrLeftScreenGuideAnimationView::registNotification() {
  // Called from the maker, after the view is owned.
  auto self = std::static_pointer_cast<VmrLeftScreenGuideAnimationView>(shared_from_this());
  std::weak_ptr<VmrLeftScreenGuideAnimationView> weak = self;
  stopObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
      kStopNotification, nullptr, [weak](const platform::Notification&) {
        // Ends the guide without a fade. A fade completing later finds the block already cleared,
        // so the queue is not moved on twice.
        if (auto view = weak.lock()) view->animationViewShowDone();
      });
}

void VmrLeftScreenGuideAnimationView::delayToDisappear() {
  std::weak_ptr<VmrLeftScreenGuideAnimationView> weak =
      std::static_pointer_cast<VmrLeftScreenGuideAnimationView>(shared_from_this());
  // Fades the whole view, not just the picture, and ends through animationViewShowDone instead of
  // the base's animationDidStop. The view is gone 3 + 0.5 = 3.5 s after this call.
  ViewAnimation::animateWithDuration(
      0.5, kVisibleTime, options::kLayoutSubviews,
      [weak] {
        if (auto view = weak.lock()) view->setAlpha(0);
      },
      [weak](bool) {
        if (auto view = weak.lock()) view->animationViewShowDone();
      });
}

// ---- app centre

VmrAppCenterGuideAnimationView::VmrAppCenterGuideAnimationView(const Rect& frame, int type)
    : VmrLeftScreenGuideAnimationView(frame, type) {
  guideAnimationConfig(1.0);
}

Rect VmrAppCenterGuideAnimationView::calculateGuideViewFrameWithDependFrame(const Rect& appFrame) {
  // Centres the guide over the app and puts its bottom edge on the app's top. For an app at x 100,
  // y 200 and 60 wide, the guide's middle is at x 130 and its bottom at y 200, whatever kWidth and
  // kHeight are.
  return Rect(appFrame.x() + (appFrame.width() - kWidth) / 2, appFrame.y() - kHeight, kWidth, kHeight);
}

void VmrAppCenterGuideAnimationView::buildUI() {
  VmrGuideAnimationView::buildUI();
  registNotification();
  guideLabelImg_ = ImageView::initWithFrame(Rect(0, 0, kWidth, 130.0 / 3));
  guideLabelImg_->setAlpha(0);
  addSubview(guideLabelImg_);
  loadImage(guideLabelImg_, "VmrDownloadCenterGuideLabel");
  // Placed directly below the visible area: its top is at kHeight and the view clips to its
  // bounds, so the head stays hidden until startAnimation slides it up.
  guideHeadImg_ = ImageView::initWithFrame(Rect(70.0 / 3, kHeight, 200.0 / 3, 54));
  guideHeadImg_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
  addSubview(guideHeadImg_);
  loadImage(guideHeadImg_, "VmrDownloadCenterGuideHead");
}

void VmrAppCenterGuideAnimationView::startAnimation() {
  VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, VmrGuideAnimationServer::kAppCenterKey);
  std::weak_ptr<ImageView> label = guideLabelImg_;
  std::weak_ptr<ImageView> head = guideHeadImg_;
  // The label's fade has no completion; the head's animation, of the same duration, is the one
  // that leads on to the disappearance. From start to end the guide takes 1 + 3 + 0.5 = 4.5 s.
  ViewAnimation::animateWithDuration(durationTime(), [label] {
    if (auto l = label.lock()) l->setAlpha(1);
  });
  std::weak_ptr<VmrAppCenterGuideAnimationView> weak =
      std::static_pointer_cast<VmrAppCenterGuideAnimationView>(shared_from_this());
  ViewAnimation::animateWithDuration(
      durationTime(), 0, 0.3, 10, options::kLayoutSubviews,
      [head] {
        if (auto h = head.lock()) {
          // The frame is read when the animation runs and just y changes, so the position across
          // and the size from buildUI are kept.
          Rect f = h->frame();
          h->setFrame(Rect(f.x(), 48, f.width(), f.height()));
        }
      },
      [weak](bool) {
        if (auto view = weak.lock()) view->delayToDisappear();
      });
}

// ---- message list

VmrMessageListGuideAnimationView::VmrMessageListGuideAnimationView(const Rect& frame, int type)
    : VmrLeftScreenGuideAnimationView(frame, type) {
  guideAnimationConfig(0.2);
}

Rect VmrMessageListGuideAnimationView::calculateGuideAnimationViewFrameWithDependFrame(const Rect& listFrame) {
  // The bottom edge lies 23/3, about 7.7 points, below the list's top, so the guide overlaps the
  // list slightly: for a list at y 200 it ends near 207.7.
  return Rect(listFrame.x(), listFrame.y() - kHeight + 23.0 / 3, kWidth, kHeight);
}

void VmrMessageListGuideAnimationView::buildUI() {
  VmrGuideAnimationView::buildUI();
  registNotification();
  imageView()->setFrame(Rect(0, 0, kWidth, kHeight));
  loadImage(imageView(), "VmrMessageCenterGuideImg");
  // The view itself is hidden, not the picture, because both the fade-in and delayToDisappear work
  // on the view's alpha.
  setAlpha(0);
}

void VmrMessageListGuideAnimationView::startAnimation() {
  VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, VmrGuideAnimationServer::kMessageKey);
  std::weak_ptr<VmrMessageListGuideAnimationView> weak =
      std::static_pointer_cast<VmrMessageListGuideAnimationView>(shared_from_this());
  // Waits 0.65 s, fades in over 0.2 s, stays 3 s and fades out over 0.5 s, 4.35 s in all.
  ViewAnimation::animateWithDuration(
      durationTime(), 0.65, options::kLayoutSubviews,
      [weak] {
        if (auto view = weak.lock()) view->setAlpha(1);
      },
      [weak](bool) {
        if (auto view = weak.lock()) view->delayToDisappear();
      });
}
