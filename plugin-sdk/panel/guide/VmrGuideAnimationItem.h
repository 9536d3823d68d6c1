#pragma once
// One guide of a guide queue: its type (0 right-edge, 1 new-message tip,
// 2 left-edge, 3 app centre, 4 message list) and the frame of its view in
// the queue's container. A plain value.
#include "platform/ui/Geometry.h"

struct VmrGuideAnimationItem {
  int guideAnimationType = 0;
  platform::ui::Rect guideAnimationViewFrame;
};
