/*
 * Holds a block until its one run, while the identity stays readable before and after it.
 */
#include "plugin-sdk/core/images/VmrNamedOperation.h"

std::shared_ptr<VmrNamedOperation> VmrNamedOperation::initWithInvocation(std::string identityId,
                                                                         std::function<void()> invocation) {
  return std::make_shared<VmrNamedOperation>(std::move(identityId), std::move(invocation));
}

VmrNamedOperation::VmrNamedOperation(std::string identityId, std::function<void()> invocation)
    : identityId_(std::move(identityId)), invocation_(std::move(invocation)) {}

void VmrNamedOperation::start() {
  // The block is taken out before it runs, so a nested start finds none, and what it captured is
  // released when this call ends.
  auto invocation = std::move(invocation_);
  invocation_ = nullptr;
  if (invocation) invocation();
}
