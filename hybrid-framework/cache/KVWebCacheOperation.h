#pragma once
// The two kinds of HTTP request of the plug-in web cache, prepared here and
// handed to an HTTP client later (start):
//
// - the version request: a POST of a JSON body to the manifest endpoint, with
//   "Accept-Encoding: gzip"; its answer {"resultCode", "data": [entries]} gives
//   event 2 with the requested plug-in's entry, or event 1 (transport failure,
//   a status outside 200-299, a reply type other than JSON, text/javascript or
//   text/html, no JSON object, a top-level "resultCode" other than 0, or no
//   entry for the plug-in);
// - the file request: a GET of a file URL (time-out 3600 s) into a target path,
//   continuing after bytes already there; event 4 with the bytes of the file
//   so far, then event 5 with the path and the file's length, or event 3. The
//   reply's type is not checked (packages come as zip or octet-stream).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/cache/KVWebCacheTypes.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/URLRequest.h"

class KVWebCacheOperation {
 public:
  using VersionBlock = std::function<void(const std::optional<platform::Json>& entry, kvevent event)>;
  using FileBlock = std::function<void(const std::optional<std::string>& path, kvevent event, std::int64_t bytes)>;

  static std::shared_ptr<KVWebCacheOperation> create();

  // YES when the request could be built: a URL that parses, a body whose
  // "plugins" array starts with an object holding "pluginId" and
  // "pluginVersion", and a body the JSON encoder can write.
  bool createPluginVersionRequestOperation(const std::string& url, const platform::Json& parameter,
                                           VersionBlock resultBlock);
  // YES when the URL and the plug-in id are non-empty and the URL parses.
  // The version is not used.
  bool createPluginFileRequestOperation(const std::string& fileUrl, const std::string& pluginId,
                                        const std::string& pluginVersion, const std::string& targetPath,
                                        FileBlock resultBlock);
  // The first entry of the answer's "data" whose "pluginId" is the plug-in's;
  // the version is not compared.
  static std::optional<platform::Json> searchPluginInRequestData(const platform::Json& answer,
                                                                 const std::string& pluginId,
                                                                 const std::string& pluginVersion);

  // Hands the prepared request to the client; completions run on `queue`
  // (the client's completion queue when null). Null when nothing was prepared
  // or it was started already.
  std::shared_ptr<platform::net::HTTPOperation> start(platform::net::HTTPClient& client,
                                                      std::shared_ptr<platform::DispatchQueue> queue = nullptr);

  const platform::net::URLRequest& request() const { return request_; }
  // The HTTP operation once started.
  std::shared_ptr<platform::net::HTTPOperation> operation() const { return operation_; }
  // A file request's limit on the file: the size the plug-in's manifest
  // declares, when it declares one (above 0), within the package limit.
  void setDeclaredBytes(std::int64_t bytes) { declaredBytes_ = bytes; }

 private:
  KVWebCacheOperation() = default;
  enum class Kind { None, Version, File };

  Kind kind_ = Kind::None;
  platform::net::URLRequest request_;
  std::string pluginId_;
  std::string targetPath_;
  std::int64_t declaredBytes_ = 0;
  VersionBlock versionBlock_;
  FileBlock fileBlock_;
  std::shared_ptr<platform::net::HTTPOperation> operation_;
};
