#include "plugin-sdk/core/host/VmrMainBgView.h"

#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

std::shared_ptr<VmrMainBgView> VmrMainBgView::initWithFrame(const platform::ui::Rect& frame) {
  auto view = std::make_shared<VmrMainBgView>(frame);
  view->setBackgroundColor(platform::ui::Color::clear());
  return view;
}

bool VmrMainBgView::pointInside(platform::ui::Point point, const platform::ui::Event* event) {
  (void)event;
  auto panel = VelmoraLib::share()->mainScrollView();
  if (!panel) return true;
  auto seam = VmrPanelSeam::shared();
  if (point.x < kLeftEdgeWidth && seam->isShowLeftView(*panel)) return false;
  return seam->shouldLoseClickAtPointInside(*panel, convertPointToView(point, panel.get()));
}
