#include "hybrid-framework/cache/KVWebCache.h"

#include "hybrid-framework/cache/KVWebCacheChecksum.h"
#include "hybrid-framework/cache/KVWebCacheManager.h"
#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/cache/KVWebCacheTypes.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"

using platform::Data;
using platform::Json;
using platform::net::CachedURLResponse;
using platform::net::HTTPURLResponse;
using platform::net::URLRequest;
namespace text = platform::text;

#define SERVE_LOG(message)                                  \
  do {                                                      \
    if (openLog_.load()) APP_LOG(kvwebcache::kLog, message); \
  } while (0)

namespace {
// The extension of the last path component of the whole URL text (a query
// string included), lower-cased.
std::string requestExtension(const std::string& url) {
  const auto slash = url.rfind('/');
  const std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
  const auto dot = last.rfind('.');
  if (dot == std::string::npos) return "";
  return text::toLowerAscii(std::string_view(last).substr(dot + 1));
}

bool isServedScheme(const std::string& url) {
  auto parsed = platform::Url::parse(url);
  if (!parsed) return false;
  return text::equalsIgnoreCase(parsed->scheme(), "http") || text::equalsIgnoreCase(parsed->scheme(), "https");
}
}  // namespace

std::shared_ptr<KVWebCache> KVWebCache::sharedInstance() {
  static platform::ProcessInstance<KVWebCache> instance;
  return instance.get([] { return std::shared_ptr<KVWebCache>(new KVWebCache()); });
}

KVWebCache::KVWebCache() : URLCache(kMemoryCapacity, kDiskCapacity, "") {}

std::string KVWebCache::domain() const {
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  return domain_;
}

void KVWebCache::setDomain(const std::string& domain) {
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  domain_ = domain;
}

std::string KVWebCache::pluginId() const {
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  return pluginId_;
}

std::string KVWebCache::pluginVersion() const {
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  return pluginVersion_;
}

bool KVWebCache::isCurrentWebCachePlugin(const std::string& pluginId) const {
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  return !pluginId.empty() && pluginId_ == pluginId;
}

std::optional<std::string> KVWebCache::loadWebCacheVersionData(const std::string& pluginId) {
  if (!KVWebCachePaths::isSafeName(pluginId)) return std::nullopt;
  {
    std::lock_guard<std::mutex> lock(fileMD5lock_);
    if (pluginId_ == pluginId) return pluginVersion_;
  }
  auto manifest = KVWebFileCache::loadVersionFileDictionary(pluginId, KVWebCacheManager::shareInstance()->encryptKey());
  if (!manifest) return std::nullopt;
  if (platform::value::getText(*manifest, "pluginId") != pluginId) return std::nullopt;
  const Json structure = platform::value::getObject(*manifest, "pluginStructure");
  const Json* content = platform::value::find(structure, "content");
  if (!content) return std::nullopt;
  auto table = KVWebFileCache::parserVersionFileMD5Dictionary(*content);
  if (!table) return std::nullopt;
  const Json* versionValue = platform::value::find(*manifest, "pluginVersion");
  const std::string version = versionValue ? KVWebFileCache::versionText(*versionValue) : "";
  if (version.empty()) return std::nullopt;
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  fileMD5Dictionary_ = std::move(*table);
  pluginVersion_ = version;
  pluginId_ = pluginId;
  return version;
}

bool KVWebCache::updateContentMD5Dictionary(const Json& content) {
  auto table = KVWebFileCache::parserVersionFileMD5Dictionary(content);
  if (!table) return false;
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  fileMD5Dictionary_ = std::move(*table);
  return true;
}

std::optional<KVWebCacheFileEntry> KVWebCache::findEntryLocked(const std::string& keyPath) const {
  const std::string alternate = text::hasPrefix(keyPath, "/") ? keyPath.substr(1) : "/" + keyPath;
  const std::string underId = "/" + pluginId_ + "/";
  for (const std::string* candidate : {&keyPath, &alternate}) {
    auto it = fileMD5Dictionary_.find(*candidate);
    if (it != fileMD5Dictionary_.end()) return it->second;
  }
  for (const std::string* candidate : {&keyPath, &alternate}) {
    auto it = fileMD5Dictionary_.find(underId + *candidate);
    if (it != fileMD5Dictionary_.end()) return it->second;
  }
  return std::nullopt;
}

std::optional<KVWebCacheFileEntry> KVWebCache::getCacheFileDicInfo(const std::string& keyPath) const {
  std::lock_guard<std::mutex> lock(fileMD5lock_);
  return findEntryLocked(keyPath);
}

std::string KVWebCache::mimeTypeForPath(const std::string& url) {
  static const std::pair<const char*, const char*> table[] = {
      {".png", "image/png"},       {".jpeg", "image/jpeg"},
      {".jpg", "image/jpeg"},      {".gif", "image/gif"},
      {".bmp", "image/bmp"},       {".webP", "image/webP"},
      {".svg", "image/svg+xml"},   {".ico", "image/x-icon"},
      {".jfif", "image/pipeg"},    {".tiff", "image/tiff"},
      {".tif", "image/tiff"},      {".js", "application/x-javascript"},
      {".css", "text/css"},        {".html", "text/html"},
      {".shtml", "text/html"},     {".htm", "text/html"},
      {".stm", "text/html"},       {".pdf", "application/pdf"},
      {".swf", "application/x-shockwave-flash"},
  };
  for (const auto& [ending, type] : table) {
    if (text::hasSuffix(url, ending)) return type;
  }
  return "text/htm";
}

std::shared_ptr<CachedURLResponse> KVWebCache::cachedResponseForRequest(const URLRequest& request) {
  const std::string& url = request.url;
  SERVE_LOG("拦截到请求 = " + platform::loggableUrl(url));
  // The domain, the plug-in and its table are read in one step, so a plug-in
  // enabled meanwhile never mixes with the one this request was meant for.
  std::string domain;
  std::string pluginId;
  std::optional<KVWebCacheFileEntry> entry;
  {
    std::lock_guard<std::mutex> lock(fileMD5lock_);
    domain = domain_;
    pluginId = pluginId_;
    if (!domain.empty() && text::hasPrefix(url, domain)) entry = findEntryLocked(text::replaceAll(url, domain, ""));
  }
  if (domain.empty() || !text::hasPrefix(url, domain)) return URLCache::cachedResponseForRequest(request);
  if (text::toUpperAscii(request.httpMethod) != "GET" || !isServedScheme(url)) {
    SERVE_LOG("缓存不支持此文件类型");
    return URLCache::cachedResponseForRequest(request);
  }
  if (!KVWebFileCache::isWebFileType("x." + requestExtension(url))) return URLCache::cachedResponseForRequest(request);

  const std::string keyPath = text::replaceAll(url, domain, "");
  if (entry && KVWebCachePaths::isSafeRelativePath(keyPath)) {
    auto bytes = KVWebFileCache::loadWebCacheFile(pluginId, keyPath);
    auto checksum = bytes ? KVWebCacheChecksum::checksumOfData(*bytes) : std::nullopt;
    if (!checksum || *checksum != entry->checksum) {
      SERVE_LOG("本地缓存命中出错: 文件MD5值=" + checksum.value_or("(null)") + ", 服务器MD5值=" + entry->checksum);
    } else {
      if (entry->encrypted) {
        auto plain = KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding_WithOutBase64(
            *bytes, KVWebCacheManager::shareInstance()->encryptKey(), KVWebCacheSettings::initializationVector());
        bytes = plain && !plain->empty() ? std::move(plain) : std::nullopt;
      }
      if (bytes) {
        const auto length = static_cast<std::int64_t>(bytes->size());
        auto cached = CachedURLResponse::create(HTTPURLResponse::make(url, mimeTypeForPath(url), length, ""),
                                                std::move(*bytes));
        SERVE_LOG("缓存存在，本地加载请求:" + platform::loggableUrl(url));
        return cached;
      }
    }
  }

  SERVE_LOG("从服务器下载请求:" + platform::loggableUrl(url));
  {
    std::lock_guard<std::mutex> lock(requestlock_);
    requestDictionary_.insert(keyPath);
  }
  return URLCache::cachedResponseForRequest(request);
}

void KVWebCache::storeCachedResponse(std::shared_ptr<CachedURLResponse> cachedResponse, const URLRequest& request) {
  const std::string& url = request.url;
  // As when answering: the domain, the plug-in and its entry in one step.
  std::string domain;
  std::string pluginId;
  std::optional<KVWebCacheFileEntry> entry;
  {
    std::lock_guard<std::mutex> lock(fileMD5lock_);
    domain = domain_;
    pluginId = pluginId_;
    if (!domain.empty()) entry = findEntryLocked(text::replaceAll(url, domain, ""));
  }
  if (domain.empty()) return URLCache::storeCachedResponse(std::move(cachedResponse), request);
  SERVE_LOG("请求由系统缓存完成:" + platform::loggableUrl(url));
  if (text::hasSuffix(url, "manifest.json")) return;

  const std::string keyPath = text::replaceAll(url, domain, "");
  bool waiting;
  {
    std::lock_guard<std::mutex> lock(requestlock_);
    waiting = requestDictionary_.count(keyPath) > 0;
  }
  if (!waiting || !cachedResponse || cachedResponse->data.empty())
    return URLCache::storeCachedResponse(std::move(cachedResponse), request);
  SERVE_LOG("请求下载完成,地址:" + platform::loggableUrl(keyPath));

  const auto checksum = KVWebCacheChecksum::checksumOfData(cachedResponse->data);
  if (!entry || !checksum || *checksum != entry->checksum) return;  // never keep what the manifest disowns

  std::optional<std::string> path;
  if (KVWebCachePaths::isSafeName(pluginId)) path = KVWebCachePaths::join(KVWebCachePaths::filesFolder(pluginId), keyPath);
  if (path && KVWebFileCache::saveWebCacheFile(*path, cachedResponse->data)) {
    std::lock_guard<std::mutex> lock(requestlock_);
    requestDictionary_.erase(keyPath);
    return;
  }
  URLCache::storeCachedResponse(std::move(cachedResponse), request);
}

bool KVWebCache::isWaitingForResponse(const std::string& keyPath) const {
  std::lock_guard<std::mutex> lock(requestlock_);
  return requestDictionary_.count(keyPath) > 0;
}

