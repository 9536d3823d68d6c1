/*
 * Turns an item's type into the matching guide view, built through create so that the subclass's
 * buildUI runs on a view that already has a shared owner. The type is passed on to the view, where
 * the queue reads it to find the status key.
 */
#include "plugin-sdk/panel/guide/VmrGuideAnimationViewFactory.h"

#include "plugin-sdk/panel/guide/VmrAppCenterGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrLeftGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrMessageListGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrRightGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrTipsNewMessageGuideAnimationView.h"

std::shared_ptr<VmrGuideAnimationView> VmrGuideAnimationViewFactory::createGuideAimationViewWithGuideAnimationItem(
    const VmrGuideAnimationItem& item) {
  const auto& frame = item.guideAnimationViewFrame;
  const int type = item.guideAnimationType;
  switch (type) {
    case 0:
      return VmrGuideAnimationView::create<VmrRightGuideAnimationView>(frame, type);
    case 1: {
      auto tip = VmrGuideAnimationView::create<VmrTipsNewMessageGuideAnimationView>(frame, type);
      // These values must be in place before startAnimation reads them. The tip then takes 0.5 s
      // to appear, 3 s of waiting and 0.5 s to fade, about 4 s.
      tip->setDurationTime(0.5);
      tip->setRepeatCount(1);
      tip->setDismissDelay(3.0);
      return tip;
    }
    case 2:
      return VmrGuideAnimationView::create<VmrLeftGuideAnimationView>(frame, type);
    case 3:
      return VmrGuideAnimationView::create<VmrAppCenterGuideAnimationView>(frame, type);
    case 4:
      return VmrGuideAnimationView::create<VmrMessageListGuideAnimationView>(frame, type);
    default:
      return nullptr;
  }
}
