/*
 * Checks each load's URL against one folder and either passes it to the underlying loader or
 * answers with a refusal, in which case that loader is not called.
 */
#include "platform/web/loading/ReadAccessLoader.h"

#include "platform/foundation/SafePath.h"
#include "platform/foundation/Url.h"

namespace platform::web {

ReadAccessLoader::ReadAccessLoader(std::shared_ptr<ResourceLoader> underlying, std::string folder)
    : underlying_(std::move(underlying)), folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

bool ReadAccessLoader::mayRead(const std::string& url) const {
  auto parsed = Url::parse(url);
  if (!parsed || !parsed->isFileUrl()) return true;
  const std::string path = parsed->path();
  // The separator check keeps "/site" from admitting "/site2/a.html", which shares its prefix. The
  // folder itself is refused, with or without a slash.
  if (path.size() <= folder_.size() + 1 || path.compare(0, folder_.size(), folder_) != 0 || path[folder_.size()] != '/')
    return false;
  return safepath::isSafeRelativePath(path.substr(folder_.size() + 1));
}

LoadResult ReadAccessLoader::refused(const std::string& url) const {
  return noPermissionToRead(url, "The file cannot be read outside its folder.");
}

std::shared_ptr<LoadTask> ReadAccessLoader::load(const net::URLRequest& request, Completion completion) {
  if (mayRead(request.url)) return underlying_->load(request, std::move(completion));
  return refuseLoad(refused(request.url), std::move(completion));
}

LoadResult ReadAccessLoader::loadSynchronously(const net::URLRequest& request) {
  if (!mayRead(request.url)) return refused(request.url);
  return underlying_->loadSynchronously(request);
}

}  // namespace platform::web
