// The whole road in the web view: the shipped copy installed, an update that
// changes one file, and the page loaded twice through the shared URL cache.
#include <gtest/gtest.h>

#include "offline-cache/tests/OfflineCacheTestSupport.h"
#include "platform/web/WebView.h"

using namespace offline_test;
namespace web = platform::web;

namespace {

// Counts the outcomes of page loads. The counts are not reset, so one delegate can serve several
// loads and a waiter compares against the total it saw before.
class LoadDelegate : public web::WebViewDelegate {
 public:
  void webViewDidFinishLoad(web::WebView&) override { ++finished; }
  void didFailLoadWithError(web::WebView&, const platform::net::NetError&) override { ++failed; }
  int finished = 0;
  int failed = 0;
};

class OfflineCacheRoadTest : public OfflineCacheTest {
 protected:
  bool load(web::WebView& view, LoadDelegate& delegate, const std::string& url) {
    const int before = delegate.finished + delegate.failed;
    view.loadRequest(platform::net::URLRequest(url));
    // A failure ends the wait as well, so a broken load returns false at once and does not use up
    // the ten seconds. One failure also makes each later load with this delegate return false.
    return platform::RunLoop::main().runUntil([&] { return delegate.finished + delegate.failed > before; }, 10) &&
           delegate.failed == 0;
  }
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : web_->requests()) paths.push_back(request.path);
    return paths;
  }
};

TEST_F(OfflineCacheRoadTest, AfterAnUpdateThePageFetchesOnlyTheChangedFileOnce) {
  installServerRoot();
  web_->setFile("js/app.js", "window.appVersion = 'v2';");
  ASSERT_EQ(startCode(), 0);
  EXPECT_FALSE(FileManager::fileExistsAtPath(workingFile("js/app.js")));
  server_->clearRequests();

  auto view = web::WebView::initWithFrame(platform::ui::Rect(0, 0, 320, 480));
  auto delegate = std::make_shared<LoadDelegate>();
  view->setDelegate(delegate);
  ASSERT_TRUE(load(*view, *delegate, web_->url("index.html")));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("window.appVersion"), "v2");
  // The page sets window.logo in the image's load event, so "shown" proves that the picture from
  // the working copy was decoded.
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("window.logo"), "shown");
  // The page and the picture came from the working copy; just the deleted script went to the
  // network.
  EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/www/js/app.js"});
  EXPECT_EQ(readText(workingFile("js/app.js")), "window.appVersion = 'v2';");

  server_->clearRequests();
  ASSERT_TRUE(load(*view, *delegate, web_->url("index.html")));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("window.appVersion"), "v2");
  // The first load wrote the script back, so the second needs no request at all.
  EXPECT_TRUE(requestedPaths().empty());
}

}  // namespace
