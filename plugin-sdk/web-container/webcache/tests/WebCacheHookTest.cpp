// The cache hook between the offline web cache and the plug-in web cache,
// and the pre-download of "YZIP" plug-ins.
#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLCache.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/web-container/webcache/VmrJQCacheProtocal.h"
#include "plugin-sdk/web-container/webcache/VmrWebCacheManager.h"
#include "standin/servers/PluginCacheServer.h"

using platform::Json;
using standin::PluginCacheServer;
using standin::PluginRelease;

namespace {

// Stands in for the plug-in centre with a list the test fills itself, so each test decides which
// plug-ins exist and which cache mode each has.
class Catalogue : public VmrPluginCenterSeam {
 public:
  PluginList getPluginList() override { return plugins; }
  void add(const std::string& id, const std::string& mode) {
    auto item = std::make_shared<VmrPluginListItem>();
    item->pluginUid = id;
    item->h5Cacheable = mode;
    item->url = "http://plugins.example.com/" + id + "/index.html";
    plugins.push_back(item);
  }
  PluginList plugins;
};

class WebCacheHookTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    // The base class goes first because the plug-in server below is built on its server object.
    VmrServerTest::SetUp();
    JQCacheManager::share()->openLog(false);
    KVInterface_HybridCache::initCache("agent-app", "1.0.0", "k3y-of-the-cache");
    // The plug-in server answers at the path of the manifest action, which is where the address
    // that the pre-download asks the environment for leads.
    plugins = std::make_unique<PluginCacheServer>(
        *server, standin::SdkServer::actionPath("prd", "getNewWebCacheManifest"));
    // All three plug-ins get a release, so one that is not fetched was left out because of its
    // mode and not because the server lacked it.
    for (const char* id : {"a", "b", "c"}) {
      PluginRelease release;
      release.pluginId = id;
      release.version = 2;
      release.files["/index.html"] = {std::string("<html><body>") + id + "</body></html>"};
      plugins->publish(release);
    }
    catalogue = std::make_shared<Catalogue>();
    VmrPluginCenterSeam::install(catalogue);
  }
  void TearDown() override {
    // Downloads may still be running on worker queues and may post to the main loop. Both are
    // drained, workers first, before the servers and the catalogue go away.
    platform::waitForWorkerQueues();
    platform::RunLoop::main().runUntilIdle();
    VmrServerTest::TearDown();
    plugins.reset();
  }
  // Flattens the ids of all version requests in order and keeps duplicates, so a plug-in asked for
  // twice would show.
  std::vector<std::string> versionRequestIds() {
    std::vector<std::string> ids;
    for (const auto& body : plugins->versionRequests())
      for (const auto& plugin : body["plugins"]) ids.push_back(plugin["pluginId"].get<std::string>());
    return ids;
  }
  // Asks the process-wide URL cache directly, without touching the network; null means that the
  // cache has no answer for the address.
  std::shared_ptr<platform::net::CachedURLResponse> load(const std::string& url) {
    return platform::net::URLCache::sharedURLCache()->cachedResponseForRequest(platform::net::URLRequest(url));
  }

  std::unique_ptr<PluginCacheServer> plugins;
  std::shared_ptr<Catalogue> catalogue;
};

// Three spellings of the mode are listed and only the exact one may lead to a download.
TEST_F(WebCacheHookTest, OnlyYzipExactlyIsPreDownloaded) {
  catalogue->add("a", "YZIP");
  catalogue->add("b", "yzip");
  catalogue->add("c", "Y");
  VmrWebCacheManager::create()->downLoadWebCacheInBackGround();
  ASSERT_TRUE(waitFor([&] {
    return platform::FileManager::fileExistsAtPath(KVInterface_HybridCache::getPluginCacheDirectory("a") + "/index.html");
  }));
  // The file of "a" may arrive before a wrongly queued request for "b" or "c" is made, so all
  // queues are emptied before the requests are counted.
  platform::waitForWorkerQueues();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(versionRequestIds(), std::vector<std::string>{"a"});
}

TEST_F(WebCacheHookTest, AnOldSystemPreDownloadsNothing) {
  // This is a copy; the change takes effect only once useDevice() installs it.
  auto profile = platform::DeviceProfile::current();
  profile.systemVersion = "6.1";
  useDevice(profile);
  catalogue->add("a", "YZIP");
  // The component's log is switched on before the capture starts, since the message is the only
  // visible trace of a run that stops early.
  platform::log::setEnabled(VmrGlobalVar::kLogComponent, true);
  platform::log::Capture log;
  VmrWebCacheManager::create()->downLoadWebCacheInBackGround();
  platform::waitForWorkerQueues();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(plugins->versionRequests().empty());
  // Exactly one line also rules out any download result being logged.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("系统版本低于ios7(6.100000)"), std::string::npos) << log.lines()[0];
}

// Brings "a" onto the device, then loads the same page before and after its domain is registered,
// so that the registration is the only difference between the two loads.
TEST_F(WebCacheHookTest, TheHookServesOnlyRegisteredDomainsFromTheDevice) {
  // "a" is on the device with its manifest.
  bool done = false;
  KVInterface_HybridCache::downloadPluginCacheFile(plugins->manifestUrl(), "a",
                                                   [&](const std::optional<Json>&, KVWebCacheResult result) {
    // Progress reports arrive here too, so only success counts. The flag is set from the main
    // loop, the one waitFor() runs on, and not from whichever thread calls back.
    if (result == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS) platform::RunLoop::main().post([&] { done = true; });
  });
  ASSERT_TRUE(waitFor([&] { return done; }));
  bool enabled = false;
  KVInterface_HybridCache::enablePluginWebCache(plugins->siteUrl("a"), plugins->manifestUrl(), "a", false,
                                                [&](const std::optional<Json>&, KVWebCacheResult) { enabled = true; });
  ASSERT_TRUE(waitFor([&] { return enabled; }));

  const std::string page = plugins->siteUrl("a") + "/index.html";
  // Downloading and enabling the plug-in are not enough: the URL cache asks the hook only for
  // domains that have been added as targets.
  EXPECT_FALSE(load(page)) << "no domain registered: the offline web cache knows nothing of it";
  JQCacheManager::share()->addTarget(VmrJQCacheProtocal::sharedVmrJQCacheProtocal(), plugins->siteUrl("a"));
  auto answer = load(page);
  ASSERT_TRUE(answer);
  EXPECT_EQ(std::string(answer->data.begin(), answer->data.end()), "<html><body>a</body></html>");
  EXPECT_FALSE(load(plugins->siteUrl("a") + "/missing.html")) << "not on the device: to the network";
  // "b" has a release on the server, but it was neither downloaded nor registered.
  EXPECT_FALSE(load(plugins->siteUrl("b") + "/index.html")) << "under no registered domain";
  EXPECT_EQ(VmrJQCacheProtocal::sharedVmrJQCacheProtocal(), VmrJQCacheProtocal::sharedVmrJQCacheProtocal());
}

}  // namespace
