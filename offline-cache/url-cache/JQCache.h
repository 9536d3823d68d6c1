#pragma once
// The offline web cache's URL cache. JQCacheManager's creation installs the
// one instance as the process's shared URL cache, so the URL loading system
// asks it before every load of every web view and connection, and offers it
// every response to keep.
//
// Asked for a request, it first hands it to the interceptor target whose URL
// prefix the request's URL begins with (longest prefix first; a target that
// answers decides alone, also when it answers nothing). Otherwise it answers
// a GET (http or https) for a file of the served types ("png|jpeg|jpg|gif|
// js|css|html|htm", by the lower-cased extension of the whole URL text, a
// query included) under the site's domain from the working copy under
// Documents/<root>, when the manifest lists the file and the file's digest
// (JQMD5) matches the listed one. A listed file that is missing or whose
// digest does not match (it is deleted) is marked and left to the network;
// its response is written back into the working copy, so the next request is
// served locally. Everything else gets the base URL cache's own behaviour
// (4 MiB in memory; the disk capacity of 1 GiB is recorded only).
//
// The site (domain, root and file names) and the listing come from the
// manager's start, pushed here in one step each, rather than read from the
// manager one field at a time.
//
// Threads: both operations run on the URL loading system's threads, several
// at a time, while the manager replaces the site and listing on the main
// thread. One lock guards the site, the listing, the marks and the targets;
// it is never held while a file is read or written, a target is called or
// the base cache is asked.
//
// Deviations, where the plain rules would fail:
// - A URL is under the domain only when "/" follows the domain's text; the
//   path is what follows the domain (the domain's text elsewhere in the URL
//   stays).
// - A marked file's response is written back only with status 200 and data
//   whose digest matches the listed one; otherwise the base cache's behaviour
//   applies and the mark stays (an error page would otherwise become the
//   file, fail its check and be fetched again for ever).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "offline-cache/url-cache/JQCacheProtocal.h"
#include "platform/foundation/Types.h"
#include "platform/net/URLCache.h"

class JQCache : public platform::net::URLCache {
 public:
  static constexpr std::uint64_t kMemoryCapacity = 4194304;   // 4 MiB
  static constexpr std::uint64_t kDiskCapacity = 1073741824;  // 1 GiB

  // What the manager's latest start serves. An empty domain serves nothing
  // from the working copy.
  struct Site {
    std::string domain;  // without a trailing "/"
    std::string rootDirectory;
    std::string webVersionFileName;
    std::string manifestFileName;
  };

  // The manifest's files: path ("css/app.css", no leading "/") to the digest
  // the manifest gives it (nothing when it gives none: never served).
  using Listing = std::unordered_map<std::string, std::optional<std::string>>;

  static std::shared_ptr<JQCache> share();

  // A new start: its site, with an empty listing.
  void beginSite(Site site);
  Site site() const;
  // Replaces the listing (the URL list and the digest table) in one step.
  void setListing(Listing listing);
  bool hasListing() const;

  // Registers (or replaces) the target for a URL prefix, for the life of the process.
  void addTarget(std::shared_ptr<JQCacheProtocal> target, const std::string& prefix);

  // Whether the listing holds the path, with or without its leading "/".
  bool existInManifestWithPath(const std::string& path) const;
  // The working copy's file for a path ("/css/app.css") when its digest
  // matches the listing; a file that does not match is deleted.
  std::optional<platform::Data> getCacheDataByURL(const std::string& path);
  // By the end of the URL text (case-sensitive): ".png" image/png, ".jpeg"
  // image/jpeg, ".jpg" image/jpg, ".gif" image/gif, ".js"
  // application/x-javascript, ".css" text/css, else text/html.
  static std::string mimeTypeForPath(const std::string& url);

  std::shared_ptr<platform::net::CachedURLResponse> cachedResponseForRequest(
      const platform::net::URLRequest& request) override;
  void storeCachedResponse(std::shared_ptr<platform::net::CachedURLResponse> cachedResponse,
                           const platform::net::URLRequest& request) override;

  // What the tables hold now, for tests and the demo.
  std::vector<std::string> manifestURLsArray() const;
  std::map<std::string, std::string> manifestMD5Dict() const;
  // Paths ("/css/app.css") waiting for their network response.
  std::vector<std::string> manifestRequestDictionary() const;

 private:
  JQCache();

  // The targets whose prefix the URL begins with, longest prefix first (with its length).
  using Targets = std::vector<std::pair<std::size_t, std::shared_ptr<JQCacheProtocal>>>;
  Targets targetsFor(const std::string& url) const;
  // The listed file for a path of the site: its file path and expected digest.
  struct ListedFile {
    std::string filePath;
    std::optional<std::string> digest;
  };
  std::optional<ListedFile> listedFileLocked(const std::string& path) const;
  std::optional<platform::Data> readListedFile(const ListedFile& file);

  mutable std::mutex lock_;
  Site site_;
  Listing listing_;
  std::unordered_set<std::string> marks_;
  std::map<std::string, std::shared_ptr<JQCacheProtocal>> targets_;
};
