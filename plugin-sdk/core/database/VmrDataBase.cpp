/*
 * Guards one shared queue with a mutex. The check and the creation in createDB share one lock, so
 * two first calls at once cannot make two queues, and queue returns a shared pointer that keeps
 * the caller's queue alive even if setQueue replaces it.
 */
#include "plugin-sdk/core/database/VmrDataBase.h"

#include "platform/foundation/ProcessServices.h"

std::shared_ptr<VmrDataBase> VmrDataBase::sharedVmrDataBase() {
  static platform::ProcessInstance<VmrDataBase> instance;
  return instance.get([] { return std::shared_ptr<VmrDataBase>(new VmrDataBase()); });
}

void VmrDataBase::createDB(const std::string& dbPath, const std::string& strDBFileName, int version) {
  (void)version;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!queue_) queue_ = KVInterface_DataBaseQueue::initWithPath(dbPath, strDBFileName);
}

std::shared_ptr<KVInterface_DataBaseQueue> VmrDataBase::queue() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_;
}

void VmrDataBase::setQueue(std::shared_ptr<KVInterface_DataBaseQueue> queue) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_ = std::move(queue);
}
