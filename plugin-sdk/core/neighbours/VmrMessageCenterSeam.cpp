#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"

#include "plugin-sdk/core/neighbours/VmrSeamSlot.h"

namespace {
VmrSeamSlot<VmrMessageCenterSeam>& slot() {
  static VmrSeamSlot<VmrMessageCenterSeam> installed;
  return installed;
}
}  // namespace

std::shared_ptr<VmrMessageCenterSeam> VmrMessageCenterSeam::shared() { return slot().get(); }

void VmrMessageCenterSeam::install(std::shared_ptr<VmrMessageCenterSeam> messageCenter) {
  slot().install(std::move(messageCenter));
}
