#pragma once
// Where the web view gets its bytes from: documents, scripts, images, frames
// and the page's XMLHttpRequests all go through one loader, and so do the
// page's cookies. The standard loader is platform::net (the shared URL cache
// and the cookie store answer first; file URLs are read from disk there too);
// tests may put another in its place.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform::web {

struct LoadResult {
  std::optional<net::HTTPURLResponse> response;
  Data data;
  std::optional<net::NetError> error;
  bool ok() const { return !error.has_value(); }
};

class LoadTask {
 public:
  virtual ~LoadTask() = default;
  // After cancel() the completion never runs.
  virtual void cancel() = 0;
};

class ResourceLoader {
 public:
  using Completion = std::function<void(const LoadResult&)>;
  virtual ~ResourceLoader() = default;

  // Starts a load; the completion runs later on the main queue (never inside
  // this call), exactly once unless the task is cancelled.
  virtual std::shared_ptr<LoadTask> load(const net::URLRequest& request, Completion completion) = 0;
  // Loads while the caller waits (a page's synchronous XMLHttpRequest). A
  // loader that cannot answers the error -1002.
  virtual LoadResult loadSynchronously(const net::URLRequest& request);

  // document.cookie: the cookies a page at `url` may read (no HttpOnly ones),
  // and one cookie it sets.
  virtual std::string documentCookies(const std::string& url) = 0;
  virtual void setDocumentCookie(const std::string& url, const std::string& cookie) = 0;

  // The loader every web view uses; platform::net unless replaced. Tests get
  // the standard one back at reset.
  static std::shared_ptr<ResourceLoader> shared();
  static void setShared(std::shared_ptr<ResourceLoader> loader);
};

// The loader on platform::net. It asks the network layer for local files
// too (URLRequest::allowsLocalFile): which page may read which file is the
// web view's rule (the engine and ReadAccessLoader), not the network's.
std::shared_ptr<ResourceLoader> makeNetResourceLoader();

// The error of a file a page may not read (the platform's -1102).
inline constexpr int kNoPermissionsToReadFile = -1102;
LoadResult noPermissionToRead(const std::string& url, const std::string& why);
// A load refused before it starts: `result` still reaches the completion
// later on the main queue, as every load's does, unless the task is cancelled.
std::shared_ptr<LoadTask> refuseLoad(LoadResult result, ResourceLoader::Completion completion);

}  // namespace platform::web
