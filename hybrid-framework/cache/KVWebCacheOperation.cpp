#include "hybrid-framework/cache/KVWebCacheOperation.h"

#include <algorithm>

#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"

using platform::Json;
namespace net = platform::net;

namespace {
bool isSuccess(int status) { return status >= 200 && status < 300; }

bool acceptableVersionReply(const net::HTTPURLResponse& response) {
  if (!response.headers.has("Content-Type")) return true;
  static const char* const types[] = {"application/json", "text/json", "text/javascript", "text/html"};
  for (const char* type : types) {
    if (response.mimeType == type) return true;
  }
  return false;
}
}  // namespace

std::shared_ptr<KVWebCacheOperation> KVWebCacheOperation::create() {
  return std::shared_ptr<KVWebCacheOperation>(new KVWebCacheOperation());
}

bool KVWebCacheOperation::createPluginVersionRequestOperation(const std::string& url, const Json& parameter,
                                                              VersionBlock resultBlock) {
  const Json plugins = platform::value::getArray(parameter, "plugins");
  if (plugins.empty() || !plugins[0].is_object() || !platform::value::has(plugins[0], "pluginId") ||
      !platform::value::has(plugins[0], "pluginVersion"))
    return false;
  auto parsed = platform::Url::parse(url);
  if (!parsed) return false;
  net::URLRequest request(parsed->absoluteString());
  request.httpMethod = "POST";
  request.setJsonBody(parameter);
  if (!net::encodeBody(request.body)) return false;
  request.setValueForHTTPHeaderField("gzip", "Accept-Encoding");
  kind_ = Kind::Version;
  request_ = std::move(request);
  pluginId_ = platform::value::getText(plugins[0], "pluginId");
  versionBlock_ = std::move(resultBlock);
  return true;
}

bool KVWebCacheOperation::createPluginFileRequestOperation(const std::string& fileUrl, const std::string& pluginId,
                                                           const std::string& pluginVersion,
                                                           const std::string& targetPath, FileBlock resultBlock) {
  (void)pluginVersion;
  if (fileUrl.empty() || pluginId.empty() || targetPath.empty()) return false;
  auto parsed = platform::Url::parse(fileUrl);
  if (!parsed) return false;
  kind_ = Kind::File;
  request_ = net::URLRequest(parsed->absoluteString(), 3600);
  pluginId_ = pluginId;
  targetPath_ = targetPath;
  fileBlock_ = std::move(resultBlock);
  return true;
}

std::optional<Json> KVWebCacheOperation::searchPluginInRequestData(const Json& answer, const std::string& pluginId,
                                                                   const std::string& pluginVersion) {
  (void)pluginVersion;
  for (const Json& entry : platform::value::getArray(answer, "data")) {
    const Json* id = platform::value::find(entry, "pluginId");
    if (id && (id->is_string() || id->is_number()) && platform::value::stringValue(*id) == pluginId) return entry;
  }
  return std::nullopt;
}

std::shared_ptr<net::HTTPOperation> KVWebCacheOperation::start(net::HTTPClient& client,
                                                              std::shared_ptr<platform::DispatchQueue> queue) {
  if (operation_ || kind_ == Kind::None) return nullptr;
  if (kind_ == Kind::Version) {
    auto block = versionBlock_;
    const std::string pluginId = pluginId_;
    const std::string url = platform::loggableUrl(request_.url);
    operation_ = client.dataTask(
        request_,
        [block, pluginId, url](const net::HTTPResult& result) {
          if (!block) return;
          if (!result.ok() || !result.response || !isSuccess(result.statusCode()) ||
              !acceptableVersionReply(*result.response)) {
            APP_LOG_WARNING(kvwebcache::kLog, "version request failed: " + url + " code " +
                                          std::to_string(result.errorCode()) + " status " +
                                          std::to_string(result.statusCode()));
            return block(std::nullopt, kvevent::kVersionFailed);
          }
          auto answer = KVJsonParser::objectFromJsonString(result.text());
          if (!answer || !answer->is_object() || platform::value::getInt(*answer, "resultCode", 0) != 0)
            return block(std::nullopt, kvevent::kVersionFailed);
          auto entry = searchPluginInRequestData(*answer, pluginId, "");
          if (!entry) return block(std::nullopt, kvevent::kVersionFailed);
          block(entry, kvevent::kVersionEntry);
        },
        std::move(queue));
    return operation_;
  }
  auto block = fileBlock_;
  const std::string url = platform::loggableUrl(request_.url);
  operation_ = client.downloadTask(
      request_, targetPath_,
      [block](std::int64_t bytesSoFar, std::int64_t) {
        if (block) block(std::nullopt, kvevent::kFileProgress, bytesSoFar);
      },
      [block, url](const net::DownloadResult& result) {
        if (!block) return;
        if (!result.ok() || !isSuccess(result.statusCode())) {
          APP_LOG_WARNING(kvwebcache::kLog, "file download failed: " + url + " code " + std::to_string(result.errorCode()) +
                                        " status " + std::to_string(result.statusCode()));
          return block(std::nullopt, kvevent::kFileFailed, 0);
        }
        block(result.path, kvevent::kFileComplete, result.length);
      },
      std::move(queue),
      declaredBytes_ > 0 ? std::min(declaredBytes_, KVWebCacheSettings::maximumPackageBytes())
                         : KVWebCacheSettings::maximumPackageBytes());
  return operation_;
}
