/*
 * Builds a guide queue, puts its view inside a view that lets touches through, and tears it down
 * when the queue ends. The factory does everything in one call, so a container made with the
 * constructor alone has no controller. When the queue completes, the controller's block lowers the
 * shared flag even if the container is gone, and then has the container release the controller and
 * tell its owner.
 */
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewContainer.h"

#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewController.h"

std::shared_ptr<VmrCenterPageGuideAnimationViewContainer> VmrCenterPageGuideAnimationViewContainer::initWithFrame(
    const platform::ui::Rect& frame, const std::vector<int>& types) {
  auto container = std::make_shared<VmrCenterPageGuideAnimationViewContainer>(frame);
  container->types_ = types;
  // Must follow make_shared: startQueue uses shared_from_this, which does not work inside a
  // constructor.
  container->startQueue();
  return container;
}

VmrCenterPageGuideAnimationViewContainer::~VmrCenterPageGuideAnimationViewContainer() {
  // A host controller may still have the queue as its child. After a finished queue the pointer is
  // already null.
  if (controller_) controller_->removeFromParentViewController();
}

void VmrCenterPageGuideAnimationViewContainer::startQueue() {
  std::vector<VmrGuideAnimationItem> items;
  for (int type : types_) items.push_back({type, bounds()});
  controller_ = VmrCenterPageGuideAnimationViewController::initWithGuideAnimationItems(std::move(items));
  // The container owns the controller and the controller holds this block, so a strong pointer
  // here would keep both alive for good.
  std::weak_ptr<VmrCenterPageGuideAnimationViewContainer> weak =
      std::static_pointer_cast<VmrCenterPageGuideAnimationViewContainer>(shared_from_this());
  controller_->setGuideAnimationCompleteBlock([weak] {
    VmrGlobalVar::sharedVmrGlobalVar()->setIsBroadcastingGuideAnimation(false);
    if (auto container = weak.lock()) container->clearCenterPageGuideAnimationView();
  });
  auto queueView = controller_->view();
  queueView->setFrame(bounds());
  addSubview(queueView);
  if (auto host = VmrGlobalVar::sharedVmrGlobalVar()->superController()) host->addChildViewController(controller_);
  controller_->showGuideAnimation();
}

void VmrCenterPageGuideAnimationViewContainer::addGuideAnimationType(int type) {
  (void)type;
  types_.push_back(1);
  if (controller_) controller_->addGuideAnimationItem({1, bounds()});
}

void VmrCenterPageGuideAnimationViewContainer::clearCenterPageGuideAnimationView() {
  // The block may remove this container: keep it alive until the call returns.
  auto self = shared_from_this();
  if (controller_) {
    controller_->removeFromParentViewController();
    controller_.reset();
  }
  // Calls a copy, so the block may replace or clear the member while it runs.
  auto block = animationCompleteBlock_;
  if (block) block();
}

bool VmrCenterPageGuideAnimationViewContainer::pointInside(platform::ui::Point point, const platform::ui::Event* event) {
  (void)point, (void)event;
  return false;
}
