#pragma once
// The cache hook: the process-wide target that the web container registers
// with the offline web cache for a plug-in's page domain. The offline web
// cache's URL cache, which serves the whole process, hands every request
// under that domain here, and the hook answers with the plug-in web cache's
// answer: a copy kept on the device whose checksum matches the plug-in's
// manifest, or nothing, and the request goes to the network. Responses to
// keep for such requests go to the plug-in web cache too, which keeps a file
// only when it matches the manifest.
//
// No state; called on the URL loading system's threads, several at a time.
#include <memory>

#include "offline-cache/url-cache/JQCacheProtocal.h"

class VmrJQCacheProtocal : public JQCacheProtocal {
 public:
  static std::shared_ptr<VmrJQCacheProtocal> sharedVmrJQCacheProtocal();

  std::optional<std::shared_ptr<platform::net::CachedURLResponse>> interceptForRequest(
      const platform::net::URLRequest& request) override;
  bool storeCachedResponse(std::shared_ptr<platform::net::CachedURLResponse> cachedResponse,
                           const platform::net::URLRequest& request) override;

  VmrJQCacheProtocal(const VmrJQCacheProtocal&) = delete;
  VmrJQCacheProtocal& operator=(const VmrJQCacheProtocal&) = delete;

 private:
  VmrJQCacheProtocal() = default;
};
