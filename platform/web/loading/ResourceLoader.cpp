/*
 * Carries the web view's loads and cookie access over to the shared HTTP client and cookie store.
 * An asynchronous load returns a task that shares a cancelled flag with its callback, so a cancel
 * holds even when a result is already on its way. One process-wide holder keeps the current
 * loader, built on first use and replaceable. A refused load has the same shape: its prepared
 * error is posted to the main run loop behind a flag of its own.
 */
#include "platform/web/loading/ResourceLoader.h"

#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/HTTPCookieStorage.h"

namespace platform::web {
namespace {

class NetTask : public LoadTask {
 public:
  explicit NetTask(std::shared_ptr<net::HTTPOperation> op) : op_(std::move(op)) {}
  // The flag is set before the operation is cancelled, so a callback that the cancel itself sets
  // off already finds it true.
  void cancel() override {
    *cancelled_ = true;
    if (op_) op_->cancel();
  }
  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
  std::shared_ptr<net::HTTPOperation> op_;
};

class NetResourceLoader : public ResourceLoader {
  // Takes the request by value, so the caller's own copy keeps its allowsLocalFile setting.
  static net::URLRequest withFiles(net::URLRequest request) {
    request.allowsLocalFile = true;
    return request;
  }

 public:
  std::shared_ptr<LoadTask> load(const net::URLRequest& request, Completion completion) override {
    // The task is made before its operation because the callback needs the flag. Capturing the
    // flag and not the task keeps the task from owning itself through op_.
    auto task = std::make_shared<NetTask>(nullptr);
    auto cancelled = task->cancelled_;
    task->op_ = net::HTTPClient::shared()->dataTask(withFiles(request), [cancelled, completion](const net::HTTPResult& r) {
      if (*cancelled) return;
      LoadResult out;
      out.response = r.response;
      out.data = r.data;
      out.error = r.error;
      completion(out);
    });
    return task;
  }
  LoadResult loadSynchronously(const net::URLRequest& request) override {
    net::HTTPResult r = net::HTTPClient::shared()->sendSynchronousRequest(withFiles(request));
    LoadResult out;
    out.response = r.response;
    out.data = r.data;
    out.error = r.error;
    return out;
  }
  std::string documentCookies(const std::string& url) override {
    return net::HTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForUrl(url, false);
  }
  void setDocumentCookie(const std::string& url, const std::string& cookie) override {
    net::HTTPCookieStorage::sharedHTTPCookieStorage().setCookieString(url, cookie, true);
  }
};

struct SharedLoader {
  std::shared_ptr<ResourceLoader> loader;
};

SharedLoader& sharedLoader() {
  // The holder is never deleted, so it outlives static destruction. The registered cleanup drops
  // only the loader, and the next shared() builds a standard one.
  static SharedLoader* s = [] {
    auto* st = new SharedLoader();
    ProcessServices::add([st] { st->loader.reset(); });
    return st;
  }();
  return *s;
}

}  // namespace

std::shared_ptr<ResourceLoader> makeNetResourceLoader() { return std::make_shared<NetResourceLoader>(); }

std::shared_ptr<ResourceLoader> ResourceLoader::shared() {
  auto& s = sharedLoader();
  if (!s.loader) s.loader = makeNetResourceLoader();
  return s.loader;
}

LoadResult ResourceLoader::loadSynchronously(const net::URLRequest& request) {
  LoadResult out;
  out.error = net::NetError::make(net::errc::kUnsupportedURL, "", request.url);
  return out;
}

LoadResult noPermissionToRead(const std::string& url, const std::string& why) {
  LoadResult result;
  result.error = net::NetError::make(kNoPermissionsToReadFile, why, url);
  return result;
}

namespace {
class RefusedTask : public LoadTask {
 public:
  void cancel() override { *cancelled_ = true; }
  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};
}  // namespace

std::shared_ptr<LoadTask> refuseLoad(LoadResult result, ResourceLoader::Completion completion) {
  auto task = std::make_shared<RefusedTask>();
  // The flag is read when the posted block runs, so a cancel made before then still counts. The
  // block owns what it needs, even if the caller drops the task.
  RunLoop::main().post([cancelled = task->cancelled_, result = std::move(result), completion = std::move(completion)] {
    if (!*cancelled) completion(result);
  });
  return task;
}

void ResourceLoader::setShared(std::shared_ptr<ResourceLoader> loader) { sharedLoader().loader = std::move(loader); }

}  // namespace platform::web
