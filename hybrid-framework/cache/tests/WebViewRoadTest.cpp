// The whole road: version request, download, install, and a page in the web
// view served from the cache through the process's shared URL cache (the
// offline web cache's, with the web container's hook for the plug-in's domain).
#include "hybrid-framework/cache/KVWebCache.h"
#include "hybrid-framework/cache/tests/WebCacheTestSupport.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "plugin-sdk/web-container/webcache/VmrJQCacheProtocal.h"
#include "platform/web/WebView.h"

using namespace webcache_test;
namespace web = platform::web;

namespace {

// A 1 x 1 PNG: the page's image loads only when it is one.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                              0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Counts outcomes instead of setting flags, so that repeated loads in one view can be told apart
// by comparing totals.
class LoadDelegate : public web::WebViewDelegate {
 public:
  void webViewDidFinishLoad(web::WebView&) override { ++finished; }
  void didFailLoadWithError(web::WebView&, const platform::net::NetError& error) override {
    ++failed;
    lastError = error.code;
  }
  int finished = 0;
  int failed = 0;
  int lastError = 0;
};

class WebViewRoadTest : public WebCacheServerTest {
 protected:
  // The base set-up comes first because it starts the server and initialises the cache that the
  // page loads depend on.
  void SetUp() override {
    WebCacheServerTest::SetUp();
    interceptor_ = VmrJQCacheProtocal::sharedVmrJQCacheProtocal();
    view_ = web::WebView::initWithFrame(platform::ui::Rect(0, 0, 320, 480));
    delegate_ = std::make_shared<LoadDelegate>();
    view_->setDelegate(delegate_);
  }
  void TearDown() override {
    // The view goes before the base class stops the server, so no page is left open while the
    // server shuts down.
    view_.reset();
    WebCacheServerTest::TearDown();
  }
  // Waits until the total of finished and failed loads rises. After one good load the total is 1,
  // so the second call waits for 2. The failure count is never reset, so one failed load makes
  // every later call in the same test return false.
  bool load(const std::string& url) {
    const int before = delegate_->finished + delegate_->failed;
    view_->loadRequest(platform::net::URLRequest(url));
    return waitFor([&] { return delegate_->finished + delegate_->failed > before; }) && delegate_->failed == 0;
  }
  std::string js(const std::string& script) { return view_->stringByEvaluatingJavaScriptFromString(script); }

  std::shared_ptr<VmrJQCacheProtocal> interceptor_;
  std::shared_ptr<web::WebView> view_;
  std::shared_ptr<LoadDelegate> delegate_;
};

TEST_F(WebViewRoadTest, APageOfADownloadedPluginIsServedWithoutTheServer) {
  PluginRelease release;
  release.pluginId = "p1";
  release.version = 4;
  // The page reports through two variables: the script sets appVersion, and the image's onload
  // sets logo. The PNG is built with an explicit length because its ninth byte is zero, and a
  // plain C string would stop after the 8-byte signature.
  release.files = {
      {"/index.html", {R"(<html><head><script src="js/app.js"></script></head>)"
                       R"(<body><img src="img/logo.png" onload="window.logo = 'shown'"></body></html>)"}},
      {"/js/app.js", {"window.appVersion = 'v4';"}},
      {"/img/logo.png", {std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)}},
  };
  plugins_->publish(release);

  // Background download and install.
  Results downloaded;
  ASSERT_TRUE(KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), "p1", downloaded.block()));
  // Waits for a final code and not for the first call, since progress may be reported before it.
  ASSERT_TRUE(waitFor([&] { return downloaded.ended(); }));
  ASSERT_EQ(downloaded.last(), KVWEBCACHERESULT_SUCCESS);

  // The page opens: enable (the version stands), then load.
  const std::string site = plugins_->siteUrl("p1");
  // Ties the interceptor to the plug-in's site in the shared URL cache. This has to happen before
  // the page is loaded, or its requests would not be led to the plug-in cache.
  JQCacheManager::share()->addTarget(interceptor_, site);
  Results enabled;
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(site, plugins_->manifestUrl(), "p1", true, enabled.block()));
  ASSERT_TRUE(waitFor([&] { return !enabled.calls.empty(); }));
  ASSERT_EQ(enabled.last(), KVWEBCACHERESULT_SUCCESS);
  // The newest version request names version 4, which shows that the install recorded its version
  // and that enabling reports it to the server.
  EXPECT_EQ(plugins_->versionRequests().back()["plugins"][0]["pluginVersion"], 4);

  // The download and the version check have already reached the server. Clearing them here makes
  // the final count cover the page load alone, so zero means that page, script and image all came
  // from the cache.
  server_->clearRequests();
  ASSERT_TRUE(load(site + "/index.html"));
  EXPECT_EQ(js("window.appVersion"), "v4");
  EXPECT_EQ(js("window.logo"), "shown");
  EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(WebViewRoadTest, AFileTheDeviceLacksComesFromTheServerOnceAndIsServedAfterwards) {
  PluginRelease release;
  release.pluginId = "p1";
  release.version = 2;
  release.files = {{"/index.html", {R"(<html><head><script src="js/app.js"></script></head><body></body></html>)"}},
                   {"/js/app.js", {"window.appVersion = 'v2';"}}};
  // The page is then written with the same content as published, so it matches the manifest's
  // checksum and can be served from disk. The script is left out on purpose to cause one miss.
  plugins_->publish(release);
  // Only the page is on the device (the manifest came with enabling).
  writeText(KVWebCachePaths::filesFolder("p1") + "/index.html", release.files["/index.html"].content);

  const std::string site = plugins_->siteUrl("p1");
  JQCacheManager::share()->addTarget(interceptor_, site);
  Results enabled;
  // This call brings the manifest, without which the page on disk could not be matched. The wait
  // matters: loading earlier could send the page itself to the server.
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(site, plugins_->manifestUrl(), "p1", true, enabled.block()));
  ASSERT_TRUE(waitFor([&] { return !enabled.calls.empty(); }));
  ASSERT_EQ(enabled.last(), KVWEBCACHERESULT_SUCCESS);

  server_->clearRequests();
  ASSERT_TRUE(load(site + "/index.html"));
  EXPECT_EQ(js("window.appVersion"), "v2");
  // Separates the two roads within one load: the page is served from disk with 0 requests, while
  // the script misses and is fetched with 1.
  EXPECT_EQ(requestsTo("p1", "/index.html"), 0u);
  EXPECT_EQ(requestsTo("p1", "/js/app.js"), 1u);
  // The delivered script must be on disk by the time the load has finished, as it is read here
  // without a further wait.
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("p1") + "/js/app.js"), "window.appVersion = 'v2';");

  // The requests are not cleared in between, so a total that stays at 1 proves that the second
  // load took the script from the cache.
  ASSERT_TRUE(load(site + "/index.html"));
  EXPECT_EQ(js("window.appVersion"), "v2");
  EXPECT_EQ(requestsTo("p1", "/js/app.js"), 1u);
}

}  // namespace
