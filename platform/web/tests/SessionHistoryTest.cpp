// Session history within a page: pushState and replaceState entries,
// back and forward among them with popstate, fragment navigations with
// hashchange and its URLs, none of them loading the page again.
#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

class SessionHistoryTest : public PageCasesTest {
 protected:
  struct Counting : WebViewDelegate {
    void webViewDidStartLoad(WebView&) override { ++starts; }
    int starts = 0;
  };
  void SetUp() override {
    PageCasesTest::SetUp();
    view->setDelegate(delegate);
  }
  // Runs the script, then the history moves it asked for and the events they queued.
  std::string step(const std::string& script) {
    eval(script);
    RunLoop::main().runUntilIdle();
    return eval("log.splice(0).join(' ') + ' @' + location.pathname + location.hash + ' ' + JSON.stringify(history.state)"
                " + ' ' + history.length");
  }
  std::shared_ptr<Counting> delegate = std::make_shared<Counting>();
};

TEST_F(SessionHistoryTest, PushStateEntriesBackForwardAndHashChanges) {
  load("<script>var log = [];"
       "addEventListener('popstate', function (e) { log.push('pop:' + JSON.stringify(e.state)); });"
       "onhashchange = function (e) { log.push('hash:' + e.oldURL.split('/').pop() + '>' + e.newURL.split('/').pop()); };"
       "</script>",
       "http://h.test/start.html");
  int starts = delegate->starts;
  struct Row {
    const char* script;
    const char* expected;
  };
  const Row rows[] = {
      {"history.pushState({n: 1}, '', 'one.html')", " @/one.html {\"n\":1} 2"},
      {"history.pushState({n: 2}, '', '/two.html')", " @/two.html {\"n\":2} 3"},
      {"history.replaceState({n: 22}, '')", " @/two.html {\"n\":22} 3"},
      {"history.back()", "pop:{\"n\":1} @/one.html {\"n\":1} 3"},
      {"history.back()", "pop:null @/start.html null 3"},
      {"history.forward()", "pop:{\"n\":1} @/one.html {\"n\":1} 3"},
      {"history.go(1)", "pop:{\"n\":22} @/two.html {\"n\":22} 3"},
      {"location.hash = 'sec'", "hash:two.html>two.html#sec @/two.html#sec null 4"},
      {"history.back()", "pop:{\"n\":22} hash:two.html#sec>two.html @/two.html {\"n\":22} 4"},
      // A new entry drops the ones after the current one.
      {"history.back()", "pop:{\"n\":1} @/one.html {\"n\":1} 4"},
      {"history.pushState('s', '', 'three.html')", " @/three.html \"s\" 3"},
      {"location.hash = 'r'", "hash:three.html>three.html#r @/three.html#r null 4"},
  };
  for (const auto& r : rows) EXPECT_EQ(step(r.script), r.expected) << r.script;
  EXPECT_EQ(delegate->starts, starts);  // nothing loaded again
  EXPECT_TRUE(view->canGoBack());
  EXPECT_EQ(eval("try { history.pushState(null, '', 'https://h.test/'); 'no' } catch (e) { e.name }"), "SecurityError");
}

}  // namespace
}  // namespace platform::web::testing
