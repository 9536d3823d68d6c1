#pragma once
// The process-wide queue of plug-in download tasks: newest first, at most 2
// running at once, at most one task per plug-in. Safe to call from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hybrid-framework/cache/KVWebCacheDownloadTask.h"

class KVWebCacheDownloadQueue {
 public:
  static constexpr int kMaxRunningTasks = 2;

  // The one instance, made on first use; left alive at exit on purpose (see ProcessInstance).
  static std::shared_ptr<KVWebCacheDownloadQueue> sharedInstance();

  // Ignores a missing task or one without a plug-in id. When the plug-in
  // already has a queued task, that one moves to the front and the new one
  // is dropped; otherwise the new task goes to the front.
  void addDownloadTaskToQueue(const std::shared_ptr<KVWebCacheDownloadTask>& task);
  bool findPluginInDownloadTaskQueue(const std::string& pluginId) const;
  // Moves every task of the plug-in to the front, keeping their order.
  void promotePluginPriorityInDownloadTaskQueue(const std::string& pluginId);
  // Starts waiting tasks from the front until 2 run.
  void startDownloadTaskFromQueue();
  // Removes the plug-in's first task; a running task frees its slot.
  void removeDownloadTaskFromQueue(const std::string& pluginId);

  // The queued plug-ins, front first, and how many tasks run.
  std::vector<std::string> queuedPluginIds() const;
  int downloadingTaskCount() const;
  std::shared_ptr<KVWebCacheDownloadTask> taskForPlugin(const std::string& pluginId) const;

  KVWebCacheDownloadQueue(const KVWebCacheDownloadQueue&) = delete;
  KVWebCacheDownloadQueue& operator=(const KVWebCacheDownloadQueue&) = delete;
  ~KVWebCacheDownloadQueue();

 private:
  KVWebCacheDownloadQueue() = default;

  mutable std::mutex lock_;
  std::vector<std::shared_ptr<KVWebCacheDownloadTask>> taskArray_;
  int downloadingTaskCount_ = 0;
};
