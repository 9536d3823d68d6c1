/*
 * Answers web requests from a digest-checked working copy on disk and refills that copy from the
 * network. A lookup asks the matching targets first, then resolves the URL to a listed file under
 * lock_ and reads it once the lock is released. When the read yields nothing, the path goes into
 * marks_, and a response arriving later through storeCachedResponse is written to disk only if it
 * finds that mark. beginSite has to come before setListing, because it empties the listing.
 */
#include "offline-cache/url-cache/JQCache.h"

#include <algorithm>
#include <array>

#include "offline-cache/download/JQCacheLog.h"
#include "offline-cache/download/JQMD5.h"
#include "offline-cache/manager/JQCacheWorkingCopy.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

using platform::Data;
using platform::net::CachedURLResponse;
using platform::net::HTTPURLResponse;
using platform::net::URLRequest;
namespace text = platform::text;

namespace {

bool isServedScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  const std::string_view scheme(url.data(), colon);
  return text::equalsIgnoreCase(scheme, "http") || text::equalsIgnoreCase(scheme, "https");
}

// The lower-cased extension of the last path component of the whole URL
// text, a query included ("app.js?v=2" has "js?v=2").
bool isServedType(const std::string& url) {
  static constexpr std::array<std::string_view, 8> kTypes = {"png", "jpeg", "jpg", "gif", "js", "css", "html", "htm"};
  // The last "/" of the whole text counts, so "app.js?u=a/b" is judged by "b" and refused for want
  // of a dot. A name that is only an extension, such as ".css", is refused by the dot == 0 test.
  const auto slash = url.rfind('/');
  const std::string_view last = std::string_view(url).substr(slash == std::string::npos ? 0 : slash + 1);
  const auto dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string extension = text::toLowerAscii(last.substr(dot + 1));
  return std::find(kTypes.begin(), kTypes.end(), extension) != kTypes.end();
}

// What follows the domain ("/css/app.css"), when "/" follows it.
std::optional<std::string> pathUnderDomain(const std::string& url, const std::string& domain) {
  if (domain.empty() || url.size() <= domain.size() || url[domain.size()] != '/' || !text::hasPrefix(url, domain))
    return std::nullopt;
  return url.substr(domain.size());
}

std::string withoutLeadingSlash(const std::string& path) { return text::hasPrefix(path, "/") ? path.substr(1) : path; }

}  // namespace

std::shared_ptr<JQCache> JQCache::share() {
  static platform::ProcessInstance<JQCache> instance;
  // The constructor is private, so std::make_shared could not reach it; the lambda, being inside a
  // member, can.
  return instance.get([] { return std::shared_ptr<JQCache>(new JQCache()); });
}

JQCache::JQCache() : URLCache(kMemoryCapacity, kDiskCapacity, "") {}

void JQCache::beginSite(Site site) {
  std::lock_guard<std::mutex> lock(lock_);
  site_ = std::move(site);
  // Emptied under the same lock that sets the site, so no request can pair the new root directory
  // with the previous site's digests.
  listing_.clear();
}

JQCache::Site JQCache::site() const {
  std::lock_guard<std::mutex> lock(lock_);
  return site_;
}

void JQCache::setListing(Listing listing) {
  Listing old;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The previous table is moved out and destroyed after the inner block ends, so freeing a long
    // listing does not hold up request threads waiting for the lock.
    old = std::exchange(listing_, std::move(listing));
  }
}

bool JQCache::hasListing() const {
  std::lock_guard<std::mutex> lock(lock_);
  return !listing_.empty();
}

void JQCache::addTarget(std::shared_ptr<JQCacheProtocal> target, const std::string& prefix) {
  // Null is dropped here because the callers of targetsFor dereference its results without a
  // check.
  if (!target) return;
  std::lock_guard<std::mutex> lock(lock_);
  targets_[prefix] = std::move(target);
}

JQCache::Targets JQCache::targetsFor(const std::string& url) const {
  Targets matching;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The shared pointers are copied out, so a target replaced by addTarget meanwhile stays alive
    // until the caller is done with it.
    for (const auto& [prefix, target] : targets_)
      if (text::hasPrefix(url, prefix)) matching.emplace_back(prefix.size(), target);
  }
  if (matching.size() > 1)
    std::stable_sort(matching.begin(), matching.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return matching;
}

bool JQCache::existInManifestWithPath(const std::string& path) const {
  const std::string toggled = text::hasPrefix(path, "/") ? path.substr(1) : "/" + path;
  std::lock_guard<std::mutex> lock(lock_);
  return listing_.count(path) > 0 || listing_.count(toggled) > 0;
}

// The caller must already hold lock_: it guards site_ and listing_, and std::mutex cannot be
// locked twice by one thread. A path for which pathFor gives no file counts as not listed.
std::optional<JQCache::ListedFile> JQCache::listedFileLocked(const std::string& path) const {
  // Listed paths never start with "/".
  const std::string key = withoutLeadingSlash(path);
  auto it = listing_.find(key);
  if (it == listing_.end()) return std::nullopt;
  auto filePath = JQCacheWorkingCopy::pathFor(site_.rootDirectory, key);
  if (!filePath) return std::nullopt;
  return ListedFile{std::move(*filePath), it->second};
}

std::optional<Data> JQCache::readListedFile(const ListedFile& file) {
  platform::FileStatus status;
  auto data = platform::FileManager::contentsAtPath(file.filePath, &status);
  if (!data) {
    if (status.code == platform::FileErrorCode::NoSuchFile) JQCACHE_LOG("本地缓存文件不存在 " + file.filePath);
    return std::nullopt;
  }
  // An entry without a digest fails this test too, so its file is deleted like one with the wrong
  // content. A file that could not be read returned earlier and is left in place.
  if (file.digest && JQMD5::md5ForData(*data) == file.digest) return data;
  platform::FileManager::removeItemAtPath(file.filePath);
  return std::nullopt;
}

std::optional<Data> JQCache::getCacheDataByURL(const std::string& path) {
  std::optional<ListedFile> file;
  {
    std::lock_guard<std::mutex> lock(lock_);
    file = listedFileLocked(path);
  }
  // Unlike cachedResponseForRequest, a miss here sets no mark, so it does not cause a later
  // response to be written back.
  if (!file) return std::nullopt;
  return readListedFile(*file);
}

std::string JQCache::mimeTypeForPath(const std::string& url) {
  static constexpr std::pair<std::string_view, const char*> kTypes[] = {
      {".png", "image/png"}, {".jpeg", "image/jpeg"},           {".jpg", "image/jpg"},
      {".gif", "image/gif"}, {".js", "application/x-javascript"}, {".css", "text/css"},
  };
  for (const auto& [ending, type] : kTypes)
    if (text::hasSuffix(url, ending)) return type;
  return "text/html";
}

std::shared_ptr<CachedURLResponse> JQCache::cachedResponseForRequest(const URLRequest& request) {
  const std::string& url = request.url;
  JQCACHE_LOG("拦截到请求 = " + platform::loggableUrl(url));
  for (const auto& [length, target] : targetsFor(url)) {
    // The test is on the optional, not on the pointer inside it: a target that returns a null
    // pointer still ends the search, and null is passed on.
    if (auto answer = target->interceptForRequest(request)) return *answer;
  }
  if (request.httpMethod != "GET" || !isServedScheme(url) || !isServedType(url))
    return URLCache::cachedResponseForRequest(request);

  std::optional<std::string> path;
  std::optional<ListedFile> file;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Path, file path and digest are taken under one lock, so they belong to the same site and
    // listing.
    path = pathUnderDomain(url, site_.domain);
    if (path) file = listedFileLocked(*path);
  }
  if (!file) return URLCache::cachedResponseForRequest(request);

  if (auto data = readListedFile(*file)) {
    // The size is read before the call because function arguments have no fixed order, and the
    // data could already be moved away when the length is needed.
    const auto length = static_cast<std::int64_t>(data->size());
    auto cached = CachedURLResponse::create(HTTPURLResponse::make(url, mimeTypeForPath(url), length), std::move(*data));
    JQCACHE_LOG("缓存存在，本地加载请求:" + platform::loggableUrl(url));
    return cached;
  }
  JQCACHE_LOG("从服务器下载请求:" + platform::loggableUrl(url));
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The path keeps its leading "/", the form in which storeCachedResponse looks it up. Several
    // misses for one path leave a single mark.
    marks_.insert(*path);
  }
  return URLCache::cachedResponseForRequest(request);
}

void JQCache::storeCachedResponse(std::shared_ptr<CachedURLResponse> cachedResponse, const URLRequest& request) {
  const std::string& url = request.url;
  for (const auto& [length, target] : targetsFor(url)) {
    if (target->storeCachedResponse(cachedResponse, request)) return;
  }
  JQCACHE_LOG("请求由系统缓存完成:" + platform::loggableUrl(url));

  Site site;
  std::optional<std::string> path;
  std::optional<ListedFile> file;
  bool marked = false;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The site is copied so that the write below uses the root directory that belongs to the
    // digest checked, even if beginSite runs in between. The file is looked up afresh, so the
    // digest is that of the current listing, not of the time of the request.
    site = site_;
    path = pathUnderDomain(url, site_.domain);
    if (path) {
      marked = marks_.count(*path) > 0;
      if (marked) file = listedFileLocked(*path);
    }
  }
  // The version file and the manifest are kept nowhere.
  if (url == site.domain + "/" + site.webVersionFileName || url == site.domain + "/" + site.manifestFileName) return;
  // The null test must precede the uses of cachedResponse, and the digest comes last so that data
  // is hashed only when the cheaper conditions hold.
  if (!marked || !file || !cachedResponse || cachedResponse->data.empty() ||
      cachedResponse->response.statusCode != 200 || !file->digest ||
      JQMD5::md5ForData(cachedResponse->data) != file->digest)
    return URLCache::storeCachedResponse(std::move(cachedResponse), request);

  JQCACHE_LOG("请求下载完成,地址:" + platform::loggableUrl(*path));
  JQCacheWorkingCopy::writeFile(site.rootDirectory, *path, cachedResponse->data);
  std::lock_guard<std::mutex> lock(lock_);
  // The mark goes whatever became of the write; if the file is still missing, the next request
  // marks it again.
  marks_.erase(*path);
}

std::vector<std::string> JQCache::manifestURLsArray() const {
  std::vector<std::string> paths;
  {
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& [path, digest] : listing_) paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::map<std::string, std::string> JQCache::manifestMD5Dict() const {
  std::map<std::string, std::string> table;
  std::lock_guard<std::mutex> lock(lock_);
  for (const auto& [path, digest] : listing_)
    if (digest) table[path] = *digest;
  return table;
}

std::vector<std::string> JQCache::manifestRequestDictionary() const {
  std::vector<std::string> paths;
  {
    std::lock_guard<std::mutex> lock(lock_);
    paths.assign(marks_.begin(), marks_.end());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}
