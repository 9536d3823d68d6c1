#pragma once
// The pre-download of plug-in packages: after the catalogue has stored a new
// plug-in list, one run queues in the background the cache package download
// of every stored plug-in whose offline-cache mode is exactly "YZIP", so that
// their pages open from the device. The plug-in web cache runs the downloads
// (at most two at a time); a failed one is fetched when its page opens.
//
// No state; a new object for each run. The manifest URL (action 15) and the
// stored plug-in list are read on the calling thread, the main thread, since
// the environment and the catalogue are main-thread objects; the downloads
// are queued from a global queue and the run returns at once.
#include <memory>
#include <string>
#include <vector>

class VmrWebCacheManager {
 public:
  static std::shared_ptr<VmrWebCacheManager> create();
  void downLoadWebCacheInBackGround();

 private:
  VmrWebCacheManager() = default;
  static void queueDownloads(const std::string& manifestURL, const std::vector<std::string>& pluginIds);
};
