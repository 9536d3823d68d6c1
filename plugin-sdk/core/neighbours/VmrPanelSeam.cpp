#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

#include "plugin-sdk/core/neighbours/VmrSeamSlot.h"

namespace {
VmrSeamSlot<VmrPanelSeam>& slot() {
  static VmrSeamSlot<VmrPanelSeam> installed;
  return installed;
}
}  // namespace

std::shared_ptr<VmrPanelSeam> VmrPanelSeam::shared() { return slot().get(); }

void VmrPanelSeam::install(std::shared_ptr<VmrPanelSeam> panel) { slot().install(std::move(panel)); }
