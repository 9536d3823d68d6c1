#pragma once
// The SDK's root view, handed to the host to embed in its page: a clear view
// of the host's frame that holds the panel's scroll view. VmrGlobalVar keeps
// it weakly (bgViewOfMain); the host's view hierarchy owns it.
//
// Its point test decides which touches the panel keeps and which fall
// through to the host's page: every point while there is no panel; none with
// x below 10 while the left screen shows (the host's edge gesture); else the
// panel's own answer for the point in its coordinates. The panel is reached
// through the panel seam. Main thread.
#include <memory>

#include "platform/ui/View.h"

class VmrMainBgView : public platform::ui::View {
 public:
  static constexpr double kLeftEdgeWidth = 10;

  static std::shared_ptr<VmrMainBgView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMainBgView(const platform::ui::Rect& frame) : View(frame) {}

  bool pointInside(platform::ui::Point point, const platform::ui::Event* event) override;
};
