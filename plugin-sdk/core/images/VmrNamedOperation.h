#pragma once
// One queued piece of work of VmrRemoteImageLoader: a call of one method of
// its target with one argument (kept as a block), and the identity that finds
// it again in the queue (the MD5 text of the image URL it downloads).
//
// Made on the thread that queues it, run once on the loader's queue.
#include <functional>
#include <memory>
#include <string>

class VmrNamedOperation {
 public:
  static std::shared_ptr<VmrNamedOperation> initWithInvocation(std::string identityId,
                                                               std::function<void()> invocation);

  const std::string& identityId() const { return identityId_; }
  // Runs the invocation (once; later calls do nothing).
  void start();

  VmrNamedOperation(std::string identityId, std::function<void()> invocation);

 private:
  std::string identityId_;
  std::function<void()> invocation_;
};
