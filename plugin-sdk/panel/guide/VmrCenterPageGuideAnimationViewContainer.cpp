#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewContainer.h"

std::shared_ptr<VmrCenterPageGuideAnimationViewContainer> VmrCenterPageGuideAnimationViewContainer::initWithFrame(
    const platform::ui::Rect& frame, const std::vector<int>& types) {
  auto container = std::make_shared<VmrCenterPageGuideAnimationViewContainer>(frame);
  container->types_ = types;
  return container;
}

void VmrCenterPageGuideAnimationViewContainer::addGuideAnimationType(int type) {
  (void)type;
  types_.push_back(1);
}

void VmrCenterPageGuideAnimationViewContainer::clearCenterPageGuideAnimationView() {
  // The block may remove this container: keep it alive until the call returns.
  auto block = animationCompleteBlock_;
  if (block) block();
}

bool VmrCenterPageGuideAnimationViewContainer::pointInside(platform::ui::Point point, const platform::ui::Event* event) {
  (void)point, (void)event;
  return false;
}
