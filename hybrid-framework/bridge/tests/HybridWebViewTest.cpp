/*
 * Drives a real web view from page script to native command and back. The fixture loads a page
 * that records every answer it gets, registers an echo and a null-answering action, and waits for
 * the load; tests then send messages from script and read the answers as JSON. Calls and answers
 * travel over the main queue, so the helpers drain it before anything is compared. Other tests
 * cover direct navigations to the private scheme, the lifetime of bridge objects, delegate
 * decisions and layout.
 */
#include <optional>
#include <string>
#include <vector>

#include "hybrid-framework/bridge/KVHybridProtocol.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/web/WebView.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

// A page with both answer functions; answers are kept in window.answers.
const char* kPage = R"HTML(<html><head><script>
  var answers = [];
  var adapter = { callback: function (id, flag, result) { answers.push(['a', id, flag, result]); } };
  var Tessarin = { _callback: function (id, status, result) { answers.push(['s', id, status, result]); } };
  function send(message) { return Tessarin_NATIVE.call(JSON.stringify(message)); }
</script></head><body></body></html>)HTML";

// Notes the address of every request it is asked about, including those it refuses, and answers
// with allow. A test can therefore tell a refused navigation from one that was never put to the
// delegate.
class RecordingDelegate : public KVWebViewDelegate {
 public:
  std::vector<std::string> urls;
  bool allow = true;
  int finished = 0;
  std::optional<bool> shouldStartLoadWithRequest(KVHybridWebView&, const platform::web::WebRequest& request,
                                                 platform::web::WebViewNavigationType) override {
    urls.push_back(request.url);
    return allow;
  }
  void webViewDidFinishLoad(KVHybridWebView&) override { ++finished; }
};

// Each test starts with a loaded page at agent.example.com and two actions. received holds the
// arguments as the echo command saw them, independent of whether an answer came back.
class HybridWebViewTest : public platform::testing::PlatformTest {
 protected:
  std::shared_ptr<KVHybridWebView> view;
  std::vector<std::string> received;

  void SetUp() override {
    PlatformTest::SetUp();
    view = KVHybridWebView::initWithFrame({{0, 0}, {320, 480}});
    KVInterface::addAction("echo", [this](KVInterface&, const Json& args, const KVCommandCallback& cb) {
      received.push_back(args.dump());
      // Answers with the first argument when it is a string, so a test can follow one text through
      // both directions; with other arguments, such as an empty array, the answer is "{}".
      cb(args.is_array() && !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "{}", 0);
    });
    // Has no result and a nonzero status, so the page sees null and flag 0.
    KVInterface::addAction("nullish", [](KVInterface&, const Json&, const KVCommandCallback& cb) { cb(std::nullopt, 3); });
    view->loadHTMLString(kPage, "http://agent.example.com/page.html");
    // The page's script must have run before a test uses send or answers, and loading goes on in
    // the main loop.
    platform::RunLoop::main().runUntil([&] { return !view->loading(); });
  }

  Json answers() {
    platform::RunLoop::main().runUntilIdle();
    return Json::parse(view->stringByEvaluatingJavaScriptFromString("JSON.stringify(answers)"));
  }
  // The page's call reaches the command later on the main queue.
  void send(const std::string& messageJs) {
    // messageJs is JavaScript source, not JSON: the page evaluates it to an object and its own
    // send turns that into the message text.
    view->stringByEvaluatingJavaScriptFromString("send(" + messageJs + ")");
    platform::RunLoop::main().runUntilIdle();
  }
};

TEST_F(HybridWebViewTest, PagesReachCommandsAndGetTheirAnswers) {
  struct Case {
    const char* message;
    Json expected;
  } cases[] = {
      {R"({action: 'echo', arguments: [], callback: 'cb1'})", Json::array({Json::array({"a", "cb1", 1, "{}"})})},
      {R"({action: 'missing', arguments: [], callback: 'cb1'})", Json::array({Json::array({"a", "cb1", 0, ""})})},
      {R"({service: 'native_call', method: 'getMsgList', args: ['id7']})",
       Json::array({Json::array({"s", "id7", 1, ""})})},
      {R"({action: 'nullish', callback: 'n'})", Json::array({Json::array({"a", "n", 0, nullptr})})},
      {R"({action: 'echo', arguments: ["it's\nthere \\ \u2028"], callback: 'q'})",
       Json::array({Json::array({"a", "q", 1, "it's\nthere \\ \xE2\x80\xA8"})})},
      {R"({action: 'echo', arguments: []})", Json::array()},
  };
  // In the action form the page gets a flag, 1 for status 0 and 0 for anything else, so the
  // missing action's failure and nullish's status 3 both arrive as 0. The service form passes the
  // status itself, hence 1 for the unregistered getMsgList. The quote, line break, backslash and
  // U+2028 must come back unchanged, and a message without a callback gets no answer.
  for (const auto& c : cases) {
    view->stringByEvaluatingJavaScriptFromString("answers = [];");
    send(c.message);
    EXPECT_EQ(answers(), c.expected) << c.message;
  }
}

TEST_F(HybridWebViewTest, MessageTextArrivesExactlyThroughBothFunctions) {
  // Colons, a percent escape, plus, ampersand and equals sign all have a meaning in addresses;
  // "%41" turning into "A" would show that the text was decoded once too often.
  const std::string text = R"({"action":"echo","arguments":["a:b:c 中文 %41 +&="],"callback":"x"})";
  for (const char* fn : {"call", "callnative"}) {
    received.clear();
    // Dumping the text as a JSON string yields a quoted, escaped literal that can stand in the
    // script as the function's argument.
    view->stringByEvaluatingJavaScriptFromString(std::string("Tessarin_NATIVE.") + fn + "(" + Json(text).dump() + ")");
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !received.empty(); })) << fn;
    ASSERT_EQ(received.size(), 1u) << fn;
    EXPECT_EQ(received[0], R"(["a:b:c 中文 %41 +&="])") << fn;
  }
  // One answer from each function; the list is not cleared between the two rounds.
  EXPECT_EQ(answers().size(), 2u);
}

// A page that calls native code all the time leaves nothing behind: every
// call is answered, no frame or bridge object piles up, and the web view and
// its bridge object go when the view goes.
TEST_F(HybridWebViewTest, ManyCallsAreAllAnsweredAndLeaveNothingBehind) {
  // Both baselines are taken while the fixture's own view is alive, which is why the counts are
  // expected to fall by exactly one after the reset.
  const std::size_t views = platform::web::WebView::liveInstanceCount();
  const std::size_t protocols = KVHybridProtocol::liveInstanceCount();
  view->stringByEvaluatingJavaScriptFromString(
      "var n = 0; function many(k) { for (var i = 0; i < k; i++)"
      " Tessarin_NATIVE.call(JSON.stringify({action: 'nullish', callback: 'c' + (n++)})); }");
  // Ten rounds of 1000 calls, each waiting until all its answers are in, so n ends at 10000 and a
  // lost answer stops the test at its own round.
  for (int i = 0; i < 10; ++i) {
    view->stringByEvaluatingJavaScriptFromString("answers = []; many(1000)");
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] {
      return view->stringByEvaluatingJavaScriptFromString("answers.length") == "1000";
    }));
  }
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("n"), "10000");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('iframe').length"), "0");
  EXPECT_EQ(platform::web::WebView::liveInstanceCount(), views);
  EXPECT_EQ(KVHybridProtocol::liveInstanceCount(), protocols);
  // Drops the fixture's reference; the loop then runs until idle, so work still queued cannot hold
  // the view or its bridge object when they are counted.
  view.reset();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(platform::web::WebView::liveInstanceCount(), views - 1);
  EXPECT_EQ(KVHybridProtocol::liveInstanceCount(), protocols - 1);
}

TEST_F(HybridWebViewTest, OnlyPublishedOperationsOfRegisteredObjectsRun) {
  // Straight frame navigations to the private scheme, as a page could write them.
  const char* calls[] = {
      "kvbridge:Nobody:call%3A:s%3A%257B%257D",
      "kvbridge:Tessarin_NATIVE:evalJsHelper%3A:s%3Ax",
      "kvbridge:Tessarin_NATIVE",
  };
  auto delegate = std::make_shared<RecordingDelegate>();
  view->setDelegate(delegate);
  // The address is placed between single quotes in the script, so it must not contain one itself.
  auto frameTo = [&](const std::string& url) {
    view->stringByEvaluatingJavaScriptFromString("var f = document.createElement('iframe'); f.src = '" + url +
                                                 "'; document.documentElement.appendChild(f);");
  };
  // The first names an unregistered object and the second an operation that is not published. In
  // both, "s%3A..." has its colon escaped and decodes to a single piece, a kind without a value.
  // The third has only one piece, too few to name an operation.
  for (const char* url : calls) frameTo(url);
  // Then one the bridge runs: the calls before it have been handled by the time it is.
  frameTo("kvbridge:Tessarin_NATIVE:call%3A:s:" +
          platform::url::percentEncode(R"({"action":"echo","arguments":["last"]})",
                                       platform::url::CharacterSet::unreserved()));
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !received.empty(); }));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(delegate->urls.empty());  // bridge calls never reach the delegate
  EXPECT_EQ(received, (std::vector<std::string>{R"(["last"])"}));
  // The last message ran but named no callback, so the page has received nothing.
  EXPECT_EQ(answers(), Json::array());
}

TEST_F(HybridWebViewTest, AnswersAfterTheBridgeObjectIsGoneAreDropped) {
  KVCommandCallback kept;
  KVInterface::addAction("later", [&](KVInterface&, const Json&, const KVCommandCallback& cb) { kept = cb; });
  send(R"({action: 'later', callback: 'l'})");
  ASSERT_TRUE(kept);
  // A bridge object for one message, like the URL bridge's: gone before the answer.
  auto once = KVHybridProtocol::initWithWebView(view);
  KVCommandCallback keptOnce;
  KVInterface::addAction("later2", [&](KVInterface&, const Json&, const KVCommandCallback& cb) { keptOnce = cb; });
  // Runs the command before returning: keptOnce is called below without the main loop having run,
  // and calling an empty function would throw.
  once->callnative(R"({"action":"later2","callback":"m"})");
  once.reset();
  keptOnce("late", 0);
  kept("on time", 0);
  // Only the answer whose bridge object still lives with the view arrives; "late" leaves no trace
  // in the page.
  EXPECT_EQ(answers(), Json::array({Json::array({"a", "l", 1, "on time"})}));
}

TEST_F(HybridWebViewTest, NavigationDecisionsAndDomain) {
  EXPECT_EQ(view->domain(), "agent.example.com");
  auto delegate = std::make_shared<RecordingDelegate>();
  view->setDelegate(delegate);
  delegate->allow = false;
  view->loadHTMLString("<p>x</p>", "http://other.example.org/");
  // The refused load must leave the domain of the page on show. The delegate has already been
  // asked when loadHTMLString returns, as the count of one without running the loop shows.
  EXPECT_EQ(view->domain(), "agent.example.com");
  ASSERT_EQ(delegate->urls.size(), 1u);
  delegate->allow = true;
  view->loadHTMLString(kPage, "http://third.example.net/a");
  platform::RunLoop::main().runUntil([&] { return !view->loading(); });
  EXPECT_EQ(view->domain(), "third.example.net");
  // Only the accepted load counts: the refused one never finished, and the fixture's own load
  // ended before this delegate was set.
  EXPECT_EQ(delegate->finished, 1);
  // The page of the new load has the bridge object again.
  send(R"({action: 'echo', arguments: [], callback: 'again'})");
  EXPECT_EQ(answers().size(), 1u);
}

TEST_F(HybridWebViewTest, InitTwiceAndResizing) {
  auto inner = view->webView();
  // A second call must change nothing: the same inner view, still one subview and one published
  // object.
  view->initWebView();
  EXPECT_EQ(view->webView(), inner);
  EXPECT_EQ(view->subviews().size(), 1u);
  EXPECT_EQ(inner->scriptBridge().objectCount(), 1u);
  view->setFrame({{10, 20}, {200, 300}});
  EXPECT_EQ(inner->frame().size.width, 200);
  EXPECT_EQ(inner->frame().size.height, 300);
  // The inner view is placed in its parent's coordinates, so it takes the new size but stays at 0
  // when the parent moves to 10.
  EXPECT_EQ(inner->frame().origin.x, 0);
}

TEST_F(HybridWebViewTest, InsertJavaScriptUsesTheServiceForm) {
  view->insertJavaScript("i'd", 0, std::string("{\"k\":1}"));
  view->insertJavaScript("none", 2, std::nullopt);
  // The status goes through as given, 0 and 2, instead of becoming a flag; a missing result
  // arrives as null, and the quote in "i'd" does not break the script.
  EXPECT_EQ(answers(), Json::array({Json::array({"s", "i'd", 0, "{\"k\":1}"}), Json::array({"s", "none", 2, nullptr})}));
}

TEST_F(HybridWebViewTest, ArgumentsAsJson) {
  // A plain text keeps its quotes, so the output is valid JSON for single values as well as for
  // containers.
  EXPECT_EQ(KVHybridProtocol::argumentsAsJSON(Json("abc")), "\"abc\"");
  EXPECT_EQ(KVHybridProtocol::argumentsAsJSON(Json{{"a", 1}}), "{\"a\":1}");
  EXPECT_EQ(kv_JSONString(Json::array({1, "x"})), "[1,\"x\"]");
}

}  // namespace
