/*
 * Shared ground for the web cache tests: it prepares a plug-in's files and manifest on disk,
 * records the cache's result callbacks, and layers the fixtures. The base fixture initialises the
 * cache with one key, and the server fixture adds a local server on top. Callbacks are recorded on
 * the main thread, so a test starts an operation with a recording block and then runs the main
 * loop until the recorded calls meet its condition. A recorder has to outlive the operation it was
 * handed to.
 */
#pragma once
// Fixtures of the plug-in web cache's tests.
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Types.h"
#include "standin/servers/PluginCacheServer.h"
#include "standin/servers/ZipPackage.h"
#include "testing/support/PlatformTest.h"

// Test failures name the result code.
inline std::ostream& operator<<(std::ostream& out, KVWebCacheResult code) { return out << static_cast<int>(code); }

namespace webcache_test {

using enum KVWebCacheResult;
using platform::Json;
using standin::PluginCacheServer;
using standin::PluginFile;
using standin::PluginRelease;

// Sixteen characters, the key size AES-128 needs. Cache setup, saved manifests and encrypted test
// files must all use this same key.
inline constexpr const char* kKey = "k3y-of-the-cache";

// A missing file gives a marker text, so a comparison fails with a readable message instead of an
// exception.
inline std::string readText(const std::string& path) {
  return platform::FileManager::stringWithContentsOfFile(path).value_or("<missing>");
}

// The path needs a slash, because all before the last one is created as the folder: "/a/js/app.js"
// creates "/a/js".
inline bool writeText(const std::string& path, const std::string& content) {
  platform::FileManager::createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
  return static_cast<bool>(platform::FileManager::writeAtomically(path, content));
}

// A manifest entry for the files (no packages), as the server would answer it.
inline Json manifestFor(const std::string& pluginId, int version, const std::map<std::string, PluginFile>& files) {
  return {{"pluginId", pluginId},
          {"resultCode", 0},
          {"pluginVersion", version},
          {"pluginStructure",
           {{"files", Json::array()},
            {"incremental", false},
            {"size", 0},
            {"content", PluginCacheServer::contentTree(files)}}}};
}

// Result blocks that record on the main thread, so a test waits with runUntil.
struct Results {
  std::vector<std::pair<std::optional<Json>, KVWebCacheResult>> calls;

  // The arguments are copied into the lambda because the dictionary reference need not last beyond
  // the call. The recorder itself is captured by pointer. As calls is changed on the main thread,
  // it needs no lock.
  KVWebCacheResultBlock block() {
    return [this](const std::optional<Json>& dictionary, KVWebCacheResult code) {
      platform::onMain([this, dictionary, code] { calls.emplace_back(dictionary, code); });
    };
  }
  std::vector<KVWebCacheResult> codes() const {
    std::vector<KVWebCacheResult> out;
    for (const auto& c : calls) out.push_back(c.second);
    return out;
  }
  // Progress and invalid codes do not end an operation: PROGRESS, PROGRESS gives false, and a
  // SUCCESS after them gives true.
  bool ended() const {
    for (const auto& c : calls)
      if (c.second != KVWEBCACHERESULT_PROGRESS && c.second != KVWEBCACHERESULT_INVALID) return true;
    return false;
  }
  // Empty before the first call, so comparing with an expected code fails cleanly where back() on
  // an empty vector would be undefined.
  std::optional<KVWebCacheResult> last() const {
    if (calls.empty()) return std::nullopt;
    return calls.back().second;
  }
};

class WebCacheTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_TRUE(KVInterface_HybridCache::initCache("app-1", "2.3.0", kKey));
  }

  // Installs a plug-in as a finished download leaves it.
  static void install(const std::string& pluginId, int version, const std::map<std::string, PluginFile>& files) {
    // The map's paths start with a slash and are appended to the folder as they stand. Contents
    // are written unchanged, so encrypted files must arrive already encrypted.
    for (const auto& [path, file] : files) writeText(KVWebCachePaths::filesFolder(pluginId) + path, file.content);
    ASSERT_TRUE(KVWebFileCache::saveDownloadedVersionFile(manifestFor(pluginId, version, files), pluginId, kKey, false));
  }

  // Runs the main loop while waiting, so that callbacks posted to the main thread can arrive; the
  // wait is limited to 10.0.
  static bool waitFor(const std::function<bool()>& condition) {
    return platform::RunLoop::main().runUntil(condition, 10.0);
  }
};

// With the local stand-in server and its plug-in routes.
class WebCacheServerTest : public WebCacheTest {
 protected:
  void SetUp() override {
    WebCacheTest::SetUp();
    server_ = standin::LocalServer::start();
    // Checked before the dereference below. TearDown runs even after this fails, hence its own
    // null check.
    ASSERT_TRUE(server_);
    plugins_ = std::make_unique<PluginCacheServer>(*server_);
  }
  void TearDown() override {
    if (server_) server_->stop();
    WebCacheTest::TearDown();
  }
  std::size_t requestsTo(const std::string& pluginId, const std::string& resource) const {
    return server_->requestsTo(PluginCacheServer::sitePath(pluginId, resource)).size();
  }

  // Declared before plugins_, which is built on it, so that it is destroyed after plugins_.
  std::unique_ptr<standin::LocalServer> server_;
  std::unique_ptr<PluginCacheServer> plugins_;
};

}  // namespace webcache_test
