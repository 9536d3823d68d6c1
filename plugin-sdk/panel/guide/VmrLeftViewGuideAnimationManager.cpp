/*
 * Plays a single guide over the left view. An add method chooses the item and computes its frame,
 * then createViewContainerAndStartAnimation lays a container over the left view and runs a queue
 * controller inside it. The queue's complete block, a new start and the destructor all clean up
 * through removeAllGuideAnimationView. The add call has to come first, as starting with an empty
 * item list does nothing.
 */
#include "plugin-sdk/panel/guide/VmrLeftViewGuideAnimationManager.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/guide/VmrAppCenterGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrDownloadCenterGuideAnimationContainer.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationViewController.h"
#include "plugin-sdk/panel/guide/VmrMessageListGuideAnimationView.h"

using platform::ui::Rect;

namespace {
// Reads the flags afresh on each call; when no left-view guide is due the optional is empty and
// the answer is false.
bool leftTypeDue(int type) {
  const auto types = VmrGuideAnimationServer::getLeftViewGuideAnimationTypes();
  return types && std::find(types->begin(), types->end(), type) != types->end();
}
}  // namespace

std::shared_ptr<VmrLeftViewGuideAnimationManager> VmrLeftViewGuideAnimationManager::initWithDependView(
    const std::shared_ptr<platform::ui::View>& leftView) {
  auto manager = std::make_shared<VmrLeftViewGuideAnimationManager>();
  manager->leftView_ = leftView;
  return manager;
}

VmrLeftViewGuideAnimationManager::~VmrLeftViewGuideAnimationManager() { removeAllGuideAnimationView(); }

void VmrLeftViewGuideAnimationManager::addAppCenterGuideAnimationWithAppViewTag(
    long tag, const std::shared_ptr<platform::ui::View>& downloadCenterView) {
  // Cleared before the checks, so an add that fails leaves nothing to play instead of the previous
  // item. Each add replaces the other's item too, which keeps the list to one entry at most.
  animationItemArray_.clear();
  auto left = leftView_.lock();
  if (!left || !leftTypeDue(3)) return;
  auto app = left->viewWithTag(tag);
  if (!app) return;
  // The app's frame is converted from the download center view's coordinates to the left view's,
  // where the guide is placed. Without that view the frame is used unchanged, which fits only an
  // app laid out directly in the left view.
  const Rect inLeft = downloadCenterView ? downloadCenterView->convertRectToView(app->frame(), left.get()) : app->frame();
  animationItemArray_.push_back({3, VmrAppCenterGuideAnimationView::calculateGuideViewFrameWithDependFrame(inLeft)});
}

void VmrLeftViewGuideAnimationManager::addMessageListGuideAnimationWithMessageListTargetFrame(const Rect& targetFrame) {
  animationItemArray_.clear();
  if (!leftTypeDue(4)) return;
  animationItemArray_.push_back(
      {4, VmrMessageListGuideAnimationView::calculateGuideAnimationViewFrameWithDependFrame(targetFrame)});
}

void VmrLeftViewGuideAnimationManager::createViewContainerAndStartAnimation() {
  auto left = leftView_.lock();
  if (!left || animationItemArray_.empty()) return;
  // Comes after the checks, so a start with nothing to play leaves a running queue alone, while a
  // real start replaces it and never stacks two containers.
  removeAllGuideAnimationView();
  container_ = std::make_shared<VmrDownloadCenterGuideAnimationContainer>(left->bounds());
  container_->setBackgroundColor(platform::ui::Color::clear());
  left->addSubview(container_);
  controller_ = VmrGuideAnimationViewController::initWithGuideAnimationItems(animationItemArray_);
  // Weak, because the manager owns the controller and the controller owns the block. It needs a
  // manager held by a shared_ptr, as initWithDependView returns; otherwise the block would do
  // nothing.
  std::weak_ptr<VmrLeftViewGuideAnimationManager> weak = weak_from_this();
  controller_->setGuideAnimationCompleteBlock([weak] {
    if (auto manager = weak.lock()) manager->removeAllGuideAnimationView();
  });
  auto queueView = controller_->view();
  // Container and queue view both cover the left view's bounds, so item frames computed in its
  // coordinates are used as they are.
  queueView->setFrame(container_->bounds());
  queueView->setBackgroundColor(platform::ui::Color::clear());
  container_->addSubview(queueView);
  // Without a host controller the guide still plays; the queue is just not attached as a child.
  if (auto host = VmrGlobalVar::sharedVmrGlobalVar()->superController()) host->addChildViewController(controller_);
  auto controller = controller_;  // the queue may end inside the call
  controller->showGuideAnimation();
}

void VmrLeftViewGuideAnimationManager::removeAllGuideAnimationView() {
  // Both parts are tested and reset, so repeated calls do nothing more. When the queue's own block
  // leads here, the controller keeps itself alive until that block returns.
  if (controller_) {
    controller_->removeFromParentViewController();
    controller_.reset();
  }
  if (container_) {
    container_->removeFromSuperview();
    container_.reset();
  }
}
