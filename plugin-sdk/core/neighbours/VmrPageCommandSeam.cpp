#include "plugin-sdk/core/neighbours/VmrPageCommandSeam.h"

#include "plugin-sdk/core/neighbours/VmrSeamSlot.h"

namespace {
VmrSeamSlot<VmrPageCommandSeam>& slot() {
  static VmrSeamSlot<VmrPageCommandSeam> installed;
  return installed;
}
}  // namespace

std::shared_ptr<VmrPageCommandSeam> VmrPageCommandSeam::shared() { return slot().get(); }

void VmrPageCommandSeam::install(std::shared_ptr<VmrPageCommandSeam> pageCommands) {
  slot().install(std::move(pageCommands));
}
