/*
 * Attaches a guide to a tile, rocks the tile's superview and puts the view tree back when the
 * animation stops. doGuideAnimationWithPluginView builds the guide, adds it to the tile and then
 * starts the shake. A shake that runs out and one cut by stopShakeAnimation both end in
 * animationDidStop, so the restoring is written once. The guide shares the isGuiding flag with
 * VmrNewPluginGuideAnimationManager: raised when the shake begins, lowered before the stop is
 * posted.
 */
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationView.h"

#include <algorithm>
#include <numbers>

#include "platform/ui/LayerAnimation.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationStopDelegate.h"
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationManager.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using platform::ui::Rect;
using platform::ui::View;

namespace {

// Gives the position among the siblings, or -1 when there is no parent; animationDidStop takes a
// negative value as no place to return to.
long indexInSuperview(const std::shared_ptr<View>& view) {
  auto parent = view->superview();
  if (!parent) return -1;
  const auto& siblings = parent->subviews();
  auto found = std::find(siblings.begin(), siblings.end(), view);
  return found == siblings.end() ? -1 : static_cast<long>(found - siblings.begin());
}

}  // namespace

void VmrNewPluginGuideAnimationView::doGuideAnimationWithPluginView(const std::shared_ptr<VmrPluginView>& pluginView) {
  if (!pluginView || !pluginView->superview()) return;
  auto guide = initWithDependPluginView(pluginView);
  // From here the tile owns the guide through its subviews; the local pointer ends with this
  // method.
  pluginView->addSubview(guide);
  guide->doGuideAnimation();
  VMR_LOG("current GuideAnimationView :" +
          (pluginView->pluginListItem() ? pluginView->pluginListItem()->pluginUid : std::string()));
}

std::shared_ptr<VmrNewPluginGuideAnimationView> VmrNewPluginGuideAnimationView::initWithDependPluginView(
    const std::shared_ptr<VmrPluginView>& pluginView) {
  auto guide = std::make_shared<VmrNewPluginGuideAnimationView>(pluginView->bounds());
  guide->loadGuideImageWithPluginWidth(pluginView->bounds().width());
  if (auto container = pluginView->superview()) {
    guide->container_ = container;
    // The index must be read before the container is raised: at index 2 of five siblings it moves
    // to 4, and 2 is what has to be remembered.
    guide->containerIndex_ = indexInSuperview(container);
    if (auto outer = container->superview()) outer->bringSubviewToFront(container);
  }
  guide->shakePluginView_ = pluginView;
  // The picture starts above the tile's top edge, so a clipping tile would cut most of it off.
  pluginView->setClipsToBounds(false);
  // The observer's block holds the guide weakly, so waiting for the notification does not keep the
  // view alive.
  std::weak_ptr<VmrNewPluginGuideAnimationView> weak = guide;
  guide->stopObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
      "StopCurrentGuideAnimationName", nullptr, [weak](const platform::Notification&) {
        if (auto view = weak.lock()) view->stopShakeAnimation();
      });
  return guide;
}

void VmrNewPluginGuideAnimationView::loadGuideImageWithPluginWidth(double width) {
  guideImageView_ = platform::ui::ImageView::initWithFrame(Rect());
  guideImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
  addSubview(guideImageView_);
  const bool shortTile = width <= VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
  // With a height of 45, the picture reaches 14 points into a short tile (-31 + 45) and 12 points
  // into a wider one (-33 + 45).
  const double y = shortTile ? -31 : -33;
  // shared_from_this needs an owning shared_ptr, which is why this method is called after
  // make_shared and not from the constructor.
  std::weak_ptr<VmrNewPluginGuideAnimationView> weak =
      std::static_pointer_cast<VmrNewPluginGuideAnimationView>(shared_from_this());
  VmrTools::imageFromBundle(shortTile ? "VmrNewPluginGuideImage_Short" : "VmrNewPluginGuideImage_Long",
                            [weak, y, width](std::shared_ptr<platform::ui::Image> image) {
                              // The guide may be gone by the time the image arrives. The frame is
                              // worked out here from the bounds of that moment; while they still
                              // equal the tile's width, x is 0.
                              auto view = weak.lock();
                              if (!view) return;
                              view->guideImageView_->setFrame(Rect((view->bounds().width() - width) / 2, y, width, 45));
                              view->guideImageView_->setImage(std::move(image));
                            });
}

std::shared_ptr<View> VmrNewPluginGuideAnimationView::shakeContainer() const { return container_.lock(); }

void VmrNewPluginGuideAnimationView::doGuideAnimation() {
  // Raised before the shake is added, so that doNewPluginAnimation starts no second tile
  // meanwhile.
  VmrNewPluginGuideAnimationManager::sharedVmrNewPluginGuideAnimationManager()->setIsGuiding(true);
  auto container = shakeContainer();
  if (!container) return;
  constexpr double a = std::numbers::pi / 15;
  auto shake = platform::ui::KeyframeAnimation::animationWithKeyPath("transform.rotation");
  // a is 180 / 15 = 12 degrees. The two zeros at the end hold the container level for a moment
  // before the next repeat; three rounds of 1.8 s take 5.4 s.
  shake->setValues({0.0, -a, a, -a, a, -a, 0.0, 0.0});
  shake->setDuration(kShakeDuration);
  shake->setRepeatCount(kShakeRepeatCount);
  shake->setTimingFunction(
      platform::ui::MediaTimingFunction::functionWithName(platform::ui::kMediaTimingFunctionEaseInEaseOut));
  shake->setRemovedOnCompletion(true);
  shake->setDelegate(std::make_shared<VmrGuideAnimationStopDelegate<VmrNewPluginGuideAnimationView>>(
      std::static_pointer_cast<VmrNewPluginGuideAnimationView>(shared_from_this())));
  container->layer().addAnimation(shake, kShakeAnimationKey);
}

void VmrNewPluginGuideAnimationView::stopShakeAnimation() {
  // This clears every animation on the container's layer, not just the one under
  // kShakeAnimationKey.
  if (auto container = shakeContainer()) container->layer().removeAllAnimations();
}

void VmrNewPluginGuideAnimationView::animationDidStop(bool finished) {
  VmrNewPluginGuideAnimationManager::sharedVmrNewPluginGuideAnimationManager()->setIsGuiding(false);
  auto self = shared_from_this();  // removing itself from the tile releases the last owner
  if (auto tile = shakePluginView_.lock()) {
    auto container = shakeContainer();
    auto outer = container ? container->superview() : nullptr;
    if (outer) {
      // For a tile tagged 3 this looks up tag 4, then climbs from that view until it reaches a
      // direct child of outer. Inserting the container below that child restores the order even if
      // siblings were added or removed during the shake.
      auto next = outer->viewWithTag(tile->tag() + 1);
      // The next tile, or the holder it sits in, is a sibling of the container.
      while (next && next->superview() && next->superview() != outer) next = next->superview();
      // The climb can end at the container itself, or the lookup can give a view that is no child
      // of outer; both fall back to the saved index.
      if (next && next != container && next->superview() == outer)
        outer->insertSubviewBelow(container, next);
      else if (containerIndex_ >= 0)
        outer->insertSubview(container, containerIndex_);
    }
    tile->setClipsToBounds(true);
    removeFromSuperview();
  }
  // Comes last because the manager's observer runs doNewPluginAnimation, which returns at once
  // while isGuiding is still set.
  if (finished) platform::NotificationCenter::defaultCenter().post(VmrNewPluginGuideAnimationManager::kAnimationStopNotification);
}

// Refusing every point lets hit testing pass over the guide, although it covers the whole tile.
bool VmrNewPluginGuideAnimationView::pointInside(platform::ui::Point point, const platform::ui::Event* event) {
  (void)point, (void)event;
  return false;
}
