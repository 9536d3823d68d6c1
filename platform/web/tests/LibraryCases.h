#pragma once
// Table tests of the page libraries of the platform's era (jQuery 1.12 and
// 3.x, Zepto 1.2) in the web view: each row is a page snippet and a script
// using `$`, and the text a browser gives. A row's text is what the page put
// in `log` (out(...) adds an entry) followed by the script's own value; the
// run loop's clock runs on for two seconds of page time after the script, so
// timers, animation frames, ready handlers and requests to the local server
// finish first. Zepto's pages also load its modules for pseudo-class
// selectors, Deferred and effects. "http://127.0.0.1:PORT" in an expected
// text stands for the local server's address.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/web/WebView.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/WebFixtureServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web::testing {

using standin::WebLibrary;

// Which libraries a row is for.
enum LibrarySet : unsigned { kJQuery1 = 1, kJQuery3 = 2, kZepto = 4, kJQuery = kJQuery1 | kJQuery3, kAll = 7 };

struct LibraryRow {
  const char* html;
  const char* script;
  const char* expected;
  unsigned libraries = kAll;
  const char* zepto = nullptr;  // Zepto's text where its API answers otherwise than jQuery's
};

class LoadCounter : public WebViewDelegate {
 public:
  void webViewDidFinishLoad(WebView&) override { ++finished; }
  void didFailLoadWithError(WebView&, const net::NetError&) override { ++failed; }
  int finished = 0;
  int failed = 0;
};

class LibraryCasesTest : public platform::testing::PlatformTest, public ::testing::WithParamInterface<WebLibrary> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The page: the library in the head, then the snippet as the body.
  void load(const std::string& html);
  // The row's text (see above).
  std::string run(const LibraryRow& row);
  void check(const std::vector<LibraryRow>& rows);
  std::string eval(const std::string& script) { return view->stringByEvaluatingJavaScriptFromString(script); }
  // Page time passes (in frames of 1/60 s), each step waiting for the page's requests.
  void settle(double seconds = 2.0);
  unsigned libraryBit() const;

  std::unique_ptr<standin::LocalServer> server;
  std::unique_ptr<standin::WebFixtureServer> fixtures;
  std::shared_ptr<WebView> view;
  std::shared_ptr<LoadCounter> delegate = std::make_shared<LoadCounter>();
};

// Names the instantiations after the libraries.
std::string libraryCaseName(const ::testing::TestParamInfo<WebLibrary>& info);

#define INSTANTIATE_LIBRARY_CASES(suite)                                                              \
  INSTANTIATE_TEST_SUITE_P(Libraries, suite,                                                          \
                           ::testing::Values(WebLibrary::JQuery1, WebLibrary::JQuery3, WebLibrary::Zepto), \
                           libraryCaseName)

}  // namespace platform::web::testing
