#pragma once
// A loader that lets a web view read files only inside one folder: a file
// URL outside it (or one whose path leaves it by "..") fails with -1102
// (no permission to read the file), before anything is read; every other
// load goes to the loader underneath. The platform's web view offers such a
// read-access folder for pages loaded from files.
#include <memory>
#include <string>

#include "platform/web/loading/ResourceLoader.h"

namespace platform::web {

class ReadAccessLoader : public ResourceLoader {
 public:
  static constexpr int kNoPermissionsToReadFile = web::kNoPermissionsToReadFile;

  ReadAccessLoader(std::shared_ptr<ResourceLoader> underlying, std::string folder);

  std::shared_ptr<LoadTask> load(const net::URLRequest& request, Completion completion) override;
  LoadResult loadSynchronously(const net::URLRequest& request) override;
  std::string documentCookies(const std::string& url) override { return underlying_->documentCookies(url); }
  void setDocumentCookie(const std::string& url, const std::string& cookie) override {
    underlying_->setDocumentCookie(url, cookie);
  }

  // Whether the loader may read the URL (anything that is no file URL may).
  bool mayRead(const std::string& url) const;

 private:
  LoadResult refused(const std::string& url) const;

  std::shared_ptr<ResourceLoader> underlying_;
  std::string folder_;
};

}  // namespace platform::web
