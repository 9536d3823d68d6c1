// The centre page's three guide views: right edge, left edge, new-message tip.
#include "platform/ui/Color.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/guide/VmrLeftGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrRightGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrTipsNewMessageGuideAnimationView.h"

using platform::ui::Rect;

namespace {
double pluginLength() { return VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength(); }
}  // namespace

void VmrRightGuideAnimationView::buildUI() {
  VmrGuideAnimationView::buildUI();
  // Starts invisible, so that fadeInThen has something to fade in.
  imageView()->setAlpha(0);
  // The picture reaches 16 points past the right edge: at a width of 320 it spans 150 to 336. The
  // nudge of -16 brings its right side exactly to 320.
  imageView()->setFrame(Rect(bounds().width() - 170, 0, 186, pluginLength()));
  loadImage(imageView(), "RightGuideAnimation");
}

void VmrRightGuideAnimationView::startAnimation() {
  // Marked at the start, so a guide that is interrupted does not become due again.
  VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, VmrGuideAnimationServer::kRightKey);
  // Eight values make seven equal steps before easing: one to move out, two to hold at -16 and
  // four to return.
  fadeInThen([](VmrGuideAnimationView& view) { view.addNudgeAnimation({0, -16, -16, -16, -12, -8, -4, 0}); });
}

void VmrLeftGuideAnimationView::buildUI() {
  VmrGuideAnimationView::buildUI();
  imageView()->setAlpha(0);
  // The mirror of the right guide: 16 points lie beyond the left edge until the nudge brings them
  // in. The top offset of 6 is taken off the height, so the bottom stays at pluginLength().
  imageView()->setFrame(Rect(-16, 6, 184, pluginLength() - 6));
  loadImage(imageView(), "LeftGuideAnimation");
}

void VmrLeftGuideAnimationView::startAnimation() {
  VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, VmrGuideAnimationServer::kLeftKey);
  fadeInThen([](VmrGuideAnimationView& view) { view.addNudgeAnimation({0, 16, 16, 16, 12, 8, 4, 0}); });
}

void VmrTipsNewMessageGuideAnimationView::buildUI() {
  VmrGuideAnimationView::buildUI();
  // The picture spans y -50 to -7, wholly above this view's bounds, and clipping would hide it.
  setClipsToBounds(false);
  imageView()->setFrame(Rect(8, -50, 124, 43));
  loadImage(imageView(), "TipsNewMessageGuideAnimation");
}

void VmrTipsNewMessageGuideAnimationView::startAnimation() {
  VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, VmrGuideAnimationServer::kTipsNewMessageKey);
  VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, VmrGuideAnimationServer::kLeftKey);
  imageView()->setAlpha(1);  // a tip replayed after the background faded it out before
  auto rise = platform::ui::BasicAnimation::animationWithKeyPath("opacity");
  rise->setFromValue(0.0);
  rise->setToValue(1.0);
  rise->setTimingFunction(
      platform::ui::MediaTimingFunction::functionWithName(platform::ui::kMediaTimingFunctionEaseInEaseOut));
  rise->setDuration(durationTime());
  rise->setRepeatCount(repeatCount());
  // The end of the rise reaches animationDidStop, which waits for the dismiss delay before fading
  // the picture.
  rise->setDelegate(animationDelegate());
  layer().addAnimation(rise, "");
}
