#pragma once
// Settings of the plug-in web cache (process-wide; reset between tests).
#include <cstdint>
#include <string>

class KVWebCacheSettings {
 public:
  // The built-in manifest endpoint, used whenever a caller gives an empty
  // manifest URL: "http://<host>:<port>/tsrmf/manifest". Host default
  // "127.0.0.1", port default 24080.
  static std::string builtInManifestURL();
  static void setManifestHost(const std::string& host);
  static std::string manifestHost();
  static void setManifestPort(int port);
  static int manifestPort();

  // The fixed 16-character initialisation vector of the cache's AES-128-CBC
  // (stored manifests and encrypted resources). Changing it makes stored
  // manifests unreadable, so it is set once, before the cache is used.
  static std::string initializationVector();
  static void setInitializationVector(const std::string& iv);

  // The most a plug-in package may hold unpacked, and the most one of its
  // files may be downloaded: 256 MiB unless set. A package past it is
  // refused before anything of it is written.
  static std::int64_t maximumPackageBytes();
  static void setMaximumPackageBytes(std::int64_t bytes);

  static constexpr std::int64_t kDefaultMaximumPackageBytes = 256LL * 1024 * 1024;
  static constexpr const char* kManifestPath = "/tsrmf/manifest";
  static constexpr int kDefaultManifestPort = 24080;
  static constexpr const char* kDefaultManifestHost = "127.0.0.1";
  static constexpr const char* kDefaultInitializationVector = "KVWebCacheAESIV1";
};
