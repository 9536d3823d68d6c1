#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

#include "platform/ui/ScrollView.h"
#include "plugin-sdk/core/neighbours/VmrSeamSlot.h"

namespace {
VmrSeamSlot<VmrPanelSeam>& slot() {
  static VmrSeamSlot<VmrPanelSeam> installed;
  return installed;
}
}  // namespace

std::shared_ptr<VmrPanelSeam> VmrPanelSeam::shared() { return slot().get(); }

void VmrPanelSeam::install(std::shared_ptr<VmrPanelSeam> panel) { slot().install(std::move(panel)); }

std::shared_ptr<platform::ui::View> VmrPanelSeam::createMainScrollView(const platform::ui::Rect& frame) {
  auto view = std::make_shared<platform::ui::ScrollView>(frame);
  view->setBackgroundColor(platform::ui::Color::clear());
  return view;
}
