#include "hybrid-framework/cache/KVWebCacheDownloadQueue.h"

#include <algorithm>

#include "platform/foundation/ProcessServices.h"

std::shared_ptr<KVWebCacheDownloadQueue> KVWebCacheDownloadQueue::sharedInstance() {
  static platform::ProcessInstance<KVWebCacheDownloadQueue> instance;
  return instance.get([] { return std::shared_ptr<KVWebCacheDownloadQueue>(new KVWebCacheDownloadQueue()); });
}

KVWebCacheDownloadQueue::~KVWebCacheDownloadQueue() {
  for (auto& task : taskArray_) task->cancel();
}

void KVWebCacheDownloadQueue::addDownloadTaskToQueue(const std::shared_ptr<KVWebCacheDownloadTask>& task) {
  if (!task || task->pluginId().empty()) return;
  const std::string id = task->pluginId();
  {
    std::lock_guard<std::mutex> lock(lock_);
    const bool queued = std::any_of(taskArray_.begin(), taskArray_.end(),
                                    [&](const auto& t) { return t->pluginId() == id; });
    if (!queued) {
      taskArray_.insert(taskArray_.begin(), task);
      return;
    }
  }
  promotePluginPriorityInDownloadTaskQueue(id);
}

bool KVWebCacheDownloadQueue::findPluginInDownloadTaskQueue(const std::string& pluginId) const {
  std::lock_guard<std::mutex> lock(lock_);
  return std::any_of(taskArray_.begin(), taskArray_.end(), [&](const auto& t) { return t->pluginId() == pluginId; });
}

void KVWebCacheDownloadQueue::promotePluginPriorityInDownloadTaskQueue(const std::string& pluginId) {
  std::lock_guard<std::mutex> lock(lock_);
  std::stable_partition(taskArray_.begin(), taskArray_.end(),
                        [&](const auto& t) { return t->pluginId() == pluginId; });
}

void KVWebCacheDownloadQueue::startDownloadTaskFromQueue() {
  std::vector<std::shared_ptr<KVWebCacheDownloadTask>> starting;
  {
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& task : taskArray_) {
      if (downloadingTaskCount_ >= kMaxRunningTasks) break;
      if (task->hasStarted()) continue;
      if (task->markStarted()) {
        ++downloadingTaskCount_;
        starting.push_back(task);
      }
    }
  }
  for (auto& task : starting) task->startTask();
}

void KVWebCacheDownloadQueue::removeDownloadTaskFromQueue(const std::string& pluginId) {
  std::shared_ptr<KVWebCacheDownloadTask> removed;
  {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = std::find_if(taskArray_.begin(), taskArray_.end(), [&](const auto& t) { return t->pluginId() == pluginId; });
    if (it == taskArray_.end()) return;
    removed = *it;
    if (removed->hasStarted() && downloadingTaskCount_ > 0) --downloadingTaskCount_;
    taskArray_.erase(it);
  }
  // The last reference may go here, outside the lock.
}

std::vector<std::string> KVWebCacheDownloadQueue::queuedPluginIds() const {
  std::lock_guard<std::mutex> lock(lock_);
  std::vector<std::string> ids;
  for (const auto& task : taskArray_) ids.push_back(task->pluginId());
  return ids;
}

int KVWebCacheDownloadQueue::downloadingTaskCount() const {
  std::lock_guard<std::mutex> lock(lock_);
  return downloadingTaskCount_;
}

std::shared_ptr<KVWebCacheDownloadTask> KVWebCacheDownloadQueue::taskForPlugin(const std::string& pluginId) const {
  std::lock_guard<std::mutex> lock(lock_);
  for (const auto& task : taskArray_) {
    if (task->pluginId() == pluginId) return task;
  }
  return nullptr;
}
