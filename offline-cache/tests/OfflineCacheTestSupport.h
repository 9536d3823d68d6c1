#pragma once
// Fixtures of the offline web cache's tests: a fresh sandbox, the local
// stand-in server with a web root, a main bundle with its version (and, when
// a test ships one, its copy of the root), and the shared manager.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "offline-cache/manager/JQCacheManager.h"
#include "offline-cache/url-cache/JQCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/OfflineCacheServer.h"
#include "testing/support/PlatformTest.h"

namespace offline_test {

using platform::FileManager;
using standin::OfflineCacheServer;

inline constexpr const char* kRoot = "www";

// A PNG of one grey pixel: a picture the page's engine decodes (its image's
// load event fires only for one).
inline std::string onePixelPng() {
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00,
      0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01,
      0x48, 0xaf, 0xa4, 0x71, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The web root of the tests: a page, a script, a style sheet and a picture.
inline std::map<std::string, std::string> webRoot() {
  return {{"index.html", R"(<html><head><script src="js/app.js"></script></head>)"
                         R"(<body><img src="img/logo.png" onload="window.logo = 'shown'"></body></html>)"},
          {"js/app.js", "window.appVersion = 'v1';"},
          {"css/app.css", "body { color: #333; }"},
          {"img/logo.png", onePixelPng()}};
}

inline std::optional<std::string> readText(const std::string& path) { return FileManager::stringWithContentsOfFile(path); }

inline void writeText(const std::string& path, const std::string& content) {
  FileManager::createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
  FileManager::writeAtomically(path, content);
}

class OfflineCacheTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server_ = standin::LocalServer::start();
    ASSERT_TRUE(server_);
    web_ = std::make_unique<OfflineCacheServer>(*server_);
    web_->publish(webRoot());
    bundle_ = sandboxRoot() + "/App.app";
    setAppVersion("1.0");
    manager_ = JQCacheManager::share();
  }
  void TearDown() override {
    if (server_) server_->stop();
    PlatformTest::TearDown();
  }

  // The main bundle's "CFBundleVersion".
  void setAppVersion(const std::string& version) {
    FileManager::createDirectoryAtPath(bundle_, true);
    platform::plist::writeFile(bundle_ + "/Info.plist", {{"CFBundleVersion", version}});
    platform::Bundle::setMainBundlePath(bundle_);
  }
  // Ships the server's current root in the bundle.
  void shipServerRoot() { ASSERT_TRUE(web_->writeTo(bundle_ + "/" + kRoot)); }

  std::string workingCopy() const { return platform::sandbox::documents() + "/" + kRoot; }
  std::string workingFile(const std::string& path) const { return workingCopy() + "/" + path; }

  // Starts the cache for the server's root and waits for its finish; the
  // codes its block received (once, normally).
  std::vector<int> start(bool check = true, const std::string& root = kRoot, const std::string& versionName = "",
                         const std::string& manifestName = "") {
    auto codes = std::make_shared<std::vector<int>>();
    manager_->startWebCacheWithRootDirectory(root, web_->domain(), versionName, manifestName, check,
                                             [codes](int code) { codes->push_back(code); });
    platform::RunLoop::main().runUntil([&] { return !codes->empty(); }, 10);
    platform::RunLoop::main().runUntilIdle();
    return *codes;
  }
  int startCode(bool check = true) {
    const auto codes = start(check);
    return codes.size() == 1 ? codes.front() : -1;
  }
  // A start that brings the working copy to the server's root, its files on disk.
  void installServerRoot() {
    shipServerRoot();
    ASSERT_EQ(startCode(), 0);
    for (const auto& [path, bytes] : web_->files()) ASSERT_EQ(readText(workingFile(path)), bytes) << path;
    server_->clearRequests();
  }

  std::unique_ptr<standin::LocalServer> server_;
  std::unique_ptr<OfflineCacheServer> web_;
  std::string bundle_;
  std::shared_ptr<JQCacheManager> manager_;
};

}  // namespace offline_test
