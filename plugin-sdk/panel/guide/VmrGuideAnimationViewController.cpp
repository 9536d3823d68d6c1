/*
 * Takes guide views from the front of a pending list, puts one at a time on its own view and
 * starts it. The guide's complete block leads back to the clearing method, which removes it and
 * schedules showGuideAnimation for the next one; an empty list runs the owner's block instead. A
 * set current_ means a guide is on show and makes further show calls do nothing.
 */
#include "plugin-sdk/panel/guide/VmrGuideAnimationViewController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationViewFactory.h"

std::shared_ptr<VmrGuideAnimationViewController> VmrGuideAnimationViewController::initWithGuideAnimationItems(
    std::vector<VmrGuideAnimationItem> items) {
  return std::make_shared<VmrGuideAnimationViewController>(std::move(items));
}

VmrGuideAnimationViewController::VmrGuideAnimationViewController(std::vector<VmrGuideAnimationItem> items)
    : guideAnimationItems_(std::move(items)) {}

std::vector<std::shared_ptr<VmrGuideAnimationView>>& VmrGuideAnimationViewController::guideAnimationViews() {
  // The optional tells "not built yet" from "all played": an emptied list stays present, so the
  // guides are not made again. Building waits for the first use because the views' blocks need
  // shared_from_this, which a constructor cannot use.
  if (!guideAnimationViews_) {
    guideAnimationViews_.emplace();
    for (const auto& item : guideAnimationItems_)
      if (auto view = createGuideAnimationViewWithItem(item)) guideAnimationViews_->push_back(std::move(view));
  }
  return *guideAnimationViews_;
}

std::shared_ptr<VmrGuideAnimationView> VmrGuideAnimationViewController::createGuideAnimationViewWithItem(
    const VmrGuideAnimationItem& item) {
  auto view = VmrGuideAnimationViewFactory::createGuideAimationViewWithGuideAnimationItem(item);
  if (!view) return nullptr;
  // The controller owns the view and the view owns this block, so a strong capture would form a
  // cycle.
  std::weak_ptr<VmrGuideAnimationViewController> weak =
      std::static_pointer_cast<VmrGuideAnimationViewController>(shared_from_this());
  view->setAnimationCompleteBlock([weak] {
    if (auto controller = weak.lock()) controller->clearCurrentGuideAnimationAndshowNextGuideAniamtion();
  });
  return view;
}

void VmrGuideAnimationViewController::showGuideAnimation() {
  if (current_) return;
  auto& pending = guideAnimationViews();
  if (pending.empty()) {
    runCompleteBlock();
    return;
  }
  current_ = pending.front();
  // Taken off the list before it starts, so the list holds just the guides still to come.
  pending.erase(pending.begin());
  view()->addSubview(current_);
  auto guide = current_;  // startAnimation may end the queue
  guide->startAnimation();
}

void VmrGuideAnimationViewController::clearCurrentGuideAnimationAndshowNextGuideAniamtion() {
  if (current_) current_->removeFromSuperview();
  current_.reset();
  // In the background the chain pauses with current_ empty and the pending list untouched; a later
  // showGuideAnimation picks up with the next guide.
  if (platform::ui::Application::shared().applicationState() == platform::ui::Application::State::Background) return;
  auto self = std::static_pointer_cast<VmrGuideAnimationViewController>(shared_from_this());
  platform::dispatchAfterOnMain(guideAnimationGapTime_, [self] { self->showGuideAnimation(); });
}

void VmrGuideAnimationViewController::stopCurrentAnimation() {
  if (current_) {
    // The local keeps the guide alive for the two calls below, while current_ is already free.
    auto guide = std::move(current_);
    current_.reset();
    guide->stopAnimation();
    guide->removeFromSuperview();
    view()->setBackgroundColor(platform::ui::Color::clear());
  }
  // With guides still pending, neither the block runs nor the next guide starts; that takes a call
  // to showGuideAnimation.
  if (guideAnimationViews().empty()) runCompleteBlock();
}

void VmrGuideAnimationViewController::stopAllAnimation() {
  // The guide on show has already left this list. Types 3 and 4 have no key here, so their flags
  // stay as they are.
  for (const auto& pending : guideAnimationViews())
    if (const char* key = VmrGuideAnimationServer::statusKeyOfCentrePageType(pending->guideAnimationType()))
      VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, key);
  runCompleteBlock();
}

void VmrGuideAnimationViewController::runCompleteBlock() {
  // The block may release this controller: keep it and the block alive.
  auto self = shared_from_this();
  // A copy, so the function being run survives even if the owner replaces or drops the stored one.
  auto block = completeBlock_;
  if (block) block();
}
