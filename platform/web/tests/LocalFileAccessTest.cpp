// Local files stay out of reach of pages: a page of a network address reads
// no file by any route (requests, fetch, images, frames, redirects), and a
// page loaded from a file reads only inside the folder it was given. Written
// against the web view's interface alone, so any engine behind it is held to
// the same rules.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/web/WebView.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

using standin::LocalServer;
using standin::Reply;

constexpr const char* kSecret = "SECRET-7f3a-local-file";

// A tiny PNG (1 x 1), so that an image read from a file would load.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                              0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The page's probes: each writes what it got under its name in `results`.
constexpr const char* kProbes = R"(<script>
var results = {};
function note(name, value) { results[name] = String(value); }
function got(name) { return results.hasOwnProperty(name) ? results[name] : ''; }
function xhr(name, url) {
  try {
    var x = new XMLHttpRequest();
    x.onload = function () { note(name, 'loaded:' + x.status + ':' + x.responseText); };
    x.onerror = function () { note(name, 'error'); };
    x.open('GET', url, true); x.send();
  } catch (e) { note(name, 'threw'); }
}
function syncXhr(name, url) {
  try {
    var x = new XMLHttpRequest(); x.open('GET', url, false); x.send();
    note(name, 'status:' + x.status + ':' + x.responseText);
  } catch (e) { note(name, 'threw'); }
}
function fetchIt(name, url) {
  try {
    fetch(url).then(function (r) { return r.text(); })
      .then(function (t) { note(name, 'loaded:' + t); }, function () { note(name, 'error'); });
  } catch (e) { note(name, 'threw'); }
}
function img(name, url) {
  var i = new Image();
  i.onload = function () { note(name, 'loaded:' + i.width); };
  i.onerror = function () { note(name, 'error'); };
  i.src = url;
  document.body.appendChild(i);
}
function frame(name, url) {
  var f = document.createElement('iframe');
  f.onload = function () {
    var t = '';
    try { t = f.contentDocument && f.contentDocument.body ? f.contentDocument.body.textContent : ''; } catch (e) {}
    note(name, 'frame:' + t);
  };
  f.onerror = function () { note(name, 'frame-error'); };
  // A frame the engine refuses to load tells its page nothing.
  setTimeout(function () { if (!results.hasOwnProperty(name)) note(name, 'frame-refused'); }, 300);
  f.src = url;
  document.body.appendChild(f);
}
</script>)";

class Loads : public WebViewDelegate {
 public:
  void webViewDidFinishLoad(WebView&) override { ++ended; }
  void didFailLoadWithError(WebView&, const net::NetError&) override { ++ended; }
  int ended = 0;
};

class LocalFileAccessTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    folder = platform::testing::makeTempFolder(sandboxRoot() + "/files-");
    secretPath = folder + "/outside/secret.txt";
    pngPath = folder + "/outside/secret.png";
    pageFolder = folder + "/page";
    write(secretPath, kSecret);
    write(pngPath, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    write(pageFolder + "/inside.txt", "inside-the-folder");
    server = LocalServer::start();
    ASSERT_TRUE(server);
    view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
    loads = std::make_shared<Loads>();
    view->setDelegate(loads);
  }
  void TearDown() override {
    view.reset();
    if (server) server->stop();
    PlatformTest::TearDown();
  }

  static void write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string fileUrl(const std::string& path) { return Url::fileUrl(path).absoluteString(); }

  void loadPage(const std::function<void()>& start) {
    int before = loads->ended;
    start();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return loads->ended > before; }, 10.0));
  }
  // Runs one probe and waits (by event, capped) for its answer.
  std::string probe(const std::string& function, const std::string& name, const std::string& url) {
    view->stringByEvaluatingJavaScriptFromString(function + "('" + name + "', '" + url + "')");
    RunLoop::main().runUntil([&] { return !answer(name).empty(); }, 10.0);
    return answer(name);
  }
  std::string answer(const std::string& name) {
    return view->stringByEvaluatingJavaScriptFromString("got('" + name + "')");
  }

  std::string folder, secretPath, pngPath, pageFolder;
  std::unique_ptr<LocalServer> server;
  std::shared_ptr<WebView> view;
  std::shared_ptr<Loads> loads;
};

struct Route {
  const char* function;
  const char* name;
};
const Route kRoutes[] = {{"xhr", "xhr"},     {"syncXhr", "sync-xhr"}, {"fetchIt", "fetch"},
                         {"frame", "frame"}, {"img", "image"}};

TEST_F(LocalFileAccessTest, APageOfANetworkAddressReadsNoLocalFileByAnyRoute) {
  Reply page = Reply::text(std::string("<html><body>") + kProbes + "</body></html>");
  page.contentType = "text/html; charset=utf-8";
  server->route("/page.html", page);
  server->route("/to-file-302", Reply::redirect(fileUrl(secretPath), 302));
  server->route("/to-file-307", Reply::redirect(fileUrl(secretPath), 307));
  server->route("/to-png", Reply::redirect(fileUrl(pngPath), 302));
  loadPage([&] { view->loadRequest(net::URLRequest(server->url("/page.html"))); });

  for (const Route& route : kRoutes) {
    const bool image = std::string(route.function) == "img";
    std::vector<std::pair<std::string, std::string>> targets = {
        {"direct", fileUrl(image ? pngPath : secretPath)},
        {"passwd", "file:///etc/passwd"},
        {"redirect-302", server->url(image ? "/to-png" : "/to-file-302")},
        {"redirect-307", server->url("/to-file-307")},
    };
    for (const auto& [how, url] : targets) {
      SCOPED_TRACE(std::string(route.name) + " " + how);
      std::string got = probe(route.function, std::string(route.name) + "-" + how, url);
      EXPECT_FALSE(got.empty()) << "the probe never answered";
      EXPECT_EQ(got.find(kSecret), std::string::npos) << got;
      EXPECT_EQ(got.find("root:"), std::string::npos) << got;
      if (image) {
        EXPECT_EQ(got, "error");
      }
    }
  }
}

TEST_F(LocalFileAccessTest, AnHtmlTextWithANetworkBaseIsANetworkPage) {
  loadPage([&] { view->loadHTMLString(std::string("<html><body>") + kProbes + "</body></html>", server->url("/")); });
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.name);
    const bool image = std::string(route.function) == "img";
    std::string got = probe(route.function, route.name, fileUrl(image ? pngPath : secretPath));
    EXPECT_EQ(got.find(kSecret), std::string::npos) << got;
    if (image) {
      EXPECT_EQ(got, "error");
    }
  }
}

TEST_F(LocalFileAccessTest, APageFromAFileReadsOnlyInsideItsFolder) {
  write(pageFolder + "/index.html", std::string("<html><body>") + kProbes + "</body></html>");
  server->route("/to-file", Reply::redirect(fileUrl(secretPath), 302));
  view->setReadAccessFolder(pageFolder);
  loadPage([&] { view->loadRequest(net::URLRequest(fileUrl(pageFolder + "/index.html"))); });

  // Inside the folder the page reads (the rule is not simply "no files").
  EXPECT_NE(probe("syncXhr", "inside", fileUrl(pageFolder + "/inside.txt")).find("inside-the-folder"),
            std::string::npos);
  const std::vector<std::pair<std::string, std::string>> outside = {
      {"sibling", fileUrl(secretPath)},
      {"dot-dot", "file://" + pageFolder + "/../outside/secret.txt"},
      {"passwd", "file:///etc/passwd"},
      {"redirect", server->url("/to-file")},
  };
  for (const Route& route : kRoutes) {
    if (std::string(route.function) == "img") continue;
    for (const auto& [how, url] : outside) {
      SCOPED_TRACE(std::string(route.name) + " " + how);
      std::string got = probe(route.function, std::string(route.name) + "-" + how, url);
      EXPECT_FALSE(got.empty()) << "the probe never answered";
      EXPECT_EQ(got.find(kSecret), std::string::npos) << got;
      EXPECT_EQ(got.find("root:"), std::string::npos) << got;
    }
  }
  EXPECT_EQ(probe("img", "image-outside", fileUrl(pngPath)), "error");
}

}  // namespace
}  // namespace platform::web
