#pragma once
// Makes the guide view of an item's type at the item's frame: 0 right edge,
// 1 new-message tip (0.5 s, once, 3 s before it fades), 2 left edge, 3 app
// centre, 4 message list; nothing for any other type. Main thread only.
#include <memory>

#include "plugin-sdk/panel/guide/VmrGuideAnimationItem.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationView.h"

class VmrGuideAnimationViewFactory {
 public:
  static std::shared_ptr<VmrGuideAnimationView> createGuideAimationViewWithGuideAnimationItem(
      const VmrGuideAnimationItem& item);
};
