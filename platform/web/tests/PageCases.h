#pragma once
// Table tests of page behaviour: each case is a small page and a script
// whose text result is compared with what a browser gives. Every case loads
// its page afresh in one web view and waits for its load to end (the page's
// own timers run on the engine's clock: a case that needs them waits for
// their effect).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Types.h"
#include "platform/foundation/RunLoop.h"
#include "platform/web/WebView.h"
#include "testing/support/PlatformTest.h"

namespace platform::web::testing {

struct PageCase {
  const char* html;
  const char* script;
  const char* expected;
};

class PageCasesTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
  }
  void TearDown() override {
    view.reset();
    PlatformTest::TearDown();
  }
  void load(const std::string& html, const std::string& base = "http://page.test/dir/page.html") {
    view->loadHTMLString(html, base);
    RunLoop::main().runUntil([&] { return !view->loading(); }, 20.0);
    RunLoop::main().runUntilIdle();
  }
  std::string eval(const std::string& script) { return view->stringByEvaluatingJavaScriptFromString(script); }
  // The script's result as text, or "threw " and the exception.
  std::string evalCase(const std::string& script) {
    return eval("(function () { try { var r = (0, eval)(" + Json(script).dump() +
                "); return r === undefined || r === null ? '' : String(r); } catch (e) { return 'threw ' + e; } })()");
  }
  void run(const std::vector<PageCase>& cases) {
    for (const auto& c : cases) {
      load(c.html);
      EXPECT_EQ(evalCase(c.script), c.expected) << c.html << "\n" << c.script;
    }
  }

  std::shared_ptr<WebView> view;
};

}  // namespace platform::web::testing
