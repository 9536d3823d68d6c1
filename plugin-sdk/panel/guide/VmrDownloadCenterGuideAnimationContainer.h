#pragma once
// The clear container of the left screen's guides, over the whole left
// screen. A touch inside it ends the guide on show ("StopCurrentGuideAnimationName")
// and still goes through: it never takes a touch itself. Main thread only.
#include "platform/ui/View.h"

class VmrDownloadCenterGuideAnimationContainer : public platform::ui::View {
 public:
  using View::View;
  bool pointInside(platform::ui::Point point, const platform::ui::Event* event) override;
};
