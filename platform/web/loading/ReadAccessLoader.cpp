#include "platform/web/loading/ReadAccessLoader.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SafePath.h"
#include "platform/foundation/Url.h"

namespace platform::web {
namespace {

// A refused load that still answers later on the main queue, as loads do.
class RefusedTask : public LoadTask {
 public:
  void cancel() override { *cancelled_ = true; }
  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};

}  // namespace

ReadAccessLoader::ReadAccessLoader(std::shared_ptr<ResourceLoader> underlying, std::string folder)
    : underlying_(std::move(underlying)), folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

bool ReadAccessLoader::mayRead(const std::string& url) const {
  auto parsed = Url::parse(url);
  if (!parsed || !parsed->isFileUrl()) return true;
  const std::string path = parsed->path();
  if (path.size() <= folder_.size() + 1 || path.compare(0, folder_.size(), folder_) != 0 || path[folder_.size()] != '/')
    return false;
  return safepath::isSafeRelativePath(path.substr(folder_.size() + 1));
}

LoadResult ReadAccessLoader::refused(const std::string& url) const {
  LoadResult result;
  result.error = net::NetError::make(kNoPermissionsToReadFile, "The file cannot be read outside its folder.", url);
  return result;
}

std::shared_ptr<LoadTask> ReadAccessLoader::load(const net::URLRequest& request, Completion completion) {
  if (mayRead(request.url)) return underlying_->load(request, std::move(completion));
  auto task = std::make_shared<RefusedTask>();
  RunLoop::main().post([cancelled = task->cancelled_, result = refused(request.url), completion = std::move(completion)] {
    if (!*cancelled) completion(result);
  });
  return task;
}

LoadResult ReadAccessLoader::loadSynchronously(const net::URLRequest& request) {
  if (!mayRead(request.url)) return refused(request.url);
  return underlying_->loadSynchronously(request);
}

}  // namespace platform::web
