// The "callnative" bridge as pages reach it in the web container: decoding,
// the result codes and error reports, the two reply forms and where answers go.
#include <vector>

#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEncoding.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using standin::VmrContainerHarness;

namespace {

// As the page's encodeURIComponent writes it (its few extra unescaped marks aside).
std::string encodeComponent(const std::string& text) {
  // A slash inside the text becomes %2F, so the arguments stay one piece of the path. The case
  // with an unencoded slash below joins two encoded halves by hand to break exactly this.
  return platform::url::percentEncode(text, platform::url::CharacterSet::unreserved());
}

// A command that records its calls and answers with parameter "answer"
// (a text, or an object written as JSON), unless "defer" keeps the call.
class BridgeTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    // The trust table does not name "probe", so it runs only for trusted pages. The handler
    // captures the fixture, and its two lists show what reached the command.
    VmrPageCommand::addCommand("probe", [this](const VmrPageCall& call) {
      // Recorded before any answer is chosen, so calls that are deferred or stay unanswered are
      // counted too.
      calls.push_back(call.arguments());
      const Json* answer = call.parameter("answer");
      if (call.parameter("defer")) {
        // The copy outlives the handler. It carries the callback names, the reply form and the
        // calling page, which is what lets a test answer much later.
        deferred.push_back(call);
        return;
      }
      // A text goes out as it is and any other value as an object; without "answer" the page hears
      // nothing.
      if (answer && answer->is_string()) call.succeed(answer->get<std::string>());
      else if (answer) call.succeedWithObject(*answer);
    });
  }

  std::string errorReport(unsigned code) {
    Json report = {{"errorCode", std::to_string(code)}, {"errorMsg", VmrWebViewBridge::errorMessageForCode(code)}};
    return report.dump();
  }

  std::vector<Json> calls;
  std::vector<VmrPageCall> deferred;
};

// Code 1004 stands for arguments that cannot be used, 1006 for a missing method name. In the slash
// case only the piece up to the slash is read, and that is half an array and no JSON. The blank
// host decodes to a space, which is trimmed to an empty name.
TEST_F(BridgeTest, MalformedCallsAreReportedAndRunNothing) {
  ASSERT_TRUE(page->open());
  const std::string base = "callnative://probe/";
  struct Case {
    const char* what;
    std::string url;
    unsigned code;
    bool frameOnly = false;  // the page's location refuses an address without host
  } cases[] = {
      {"one element", base + encodeComponent(R"(["ok"])"), 1004},
      {"an object", base + encodeComponent(R"({"a":1})"), 1004},
      {"bad JSON", base + encodeComponent(R"(["ok","fail",)"), 1004},
      {"a number", base + encodeComponent("12"), 1004},
      {"no arguments piece", "callnative://probe", 1004},
      {"empty arguments", base, 1004},
      {"an unencoded slash", base + encodeComponent(R"(["ok","fa)") + "/" + encodeComponent(R"(il",{}])"), 1004},
      {"an empty host", "callnative:///" + encodeComponent(R"(["ok","fail",{}])"), 1006, true},
      {"a blank host", "callnative://%20/" + encodeComponent(R"(["ok","fail",{}])"), 1006},
  };
  for (const auto& c : cases) {
    // Each address is tried by both routes, and the record is cleared in between, so that exactly
    // one report is expected for each attempt.
    for (auto via : {VmrContainerHarness::Via::Frame, VmrContainerHarness::Via::Location}) {
      if (c.frameOnly && via == VmrContainerHarness::Via::Location) continue;
      page->clearRecorded();
      page->callnativeURL(c.url, via);
      EXPECT_EQ(page->recorded(), Json::array({Json::array({"onCallVmrNativeError", "string", errorReport(c.code)})}))
          << c.what;
    }
  }
  // Checked once after all cases: none of the malformed calls got as far as the command.
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(page->controller()->presentingViewController()) << "the page stays open";
}

TEST_F(BridgeTest, AcceptedCallsReachTheCommandInBothReplyForms) {
  ASSERT_TRUE(page->open());
  const Json answer = {{"code", "0"}, {"message", "打开app成功"}};
  // The form is read from "returnType" in an object at element 3, whatever its letter case.
  // Another value such as "Json" gives the text form, and so does a bare "Object" text, because it
  // is not inside an object.
  struct Case {
    Json arguments;
    Json expected;
  } cases[] = {
      {Json::array({"ok", "fail", {{"answer", answer}}}), Json::array({"ok", "string", answer.dump()})},
      {Json::array({"ok", "fail", {{"answer", answer}}, {{"returnType", "object"}}}), Json::array({"ok", "object", answer})},
      {Json::array({"ok", "fail", {{"answer", answer}}, {{"returnType", "Json"}}}), Json::array({"ok", "string", answer.dump()})},
      {Json::array({"ok", "fail", {{"answer", answer}}, "Object"}), Json::array({"ok", "string", answer.dump()})},
  };
  for (const auto& c : cases) {
    page->clearRecorded();
    calls.clear();
    page->callnative("probe", c.arguments);
    // The size must be asserted first, since the next line reads calls[0].
    ASSERT_EQ(calls.size(), 1u) << c.arguments.dump();
    EXPECT_EQ(calls[0], c.arguments) << "the whole array is handed over";
    EXPECT_EQ(page->recorded(), Json::array({c.expected})) << c.arguments.dump();
  }
}

// The bridge is shared and remembers one form for the process. It serves answers sent without a
// call of their own and changes only when a request is accepted.
TEST_F(BridgeTest, TheProcessFormFollowsTheLatestAcceptedRequest) {
  ASSERT_TRUE(page->open());
  auto bridge = VmrWebViewBridge::sharedVmrWebViewBridge();
  EXPECT_FALSE(bridge->replyForm());
  page->callnative("probe", Json::array({"ok", "fail", Json::object(), {{"returnType", "OBJECT"}}}));
  // The form is kept as the page wrote it; the letter case is ignored only when an answer is sent.
  EXPECT_EQ(bridge->replyForm(), "OBJECT");
  page->callnative("probe", Json::array({"ok"}));  // refused: the form stays
  EXPECT_EQ(bridge->replyForm(), "OBJECT");
  page->clearRecorded();
  // No call is passed here, so the remembered "OBJECT" decides, and the JSON text arrives as an
  // object.
  bridge->sendResponseToHTMLWithResult(std::string(R"({"a":1})"), "ok");
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "object", {{"a", 1}}})}));
  // An accepted request without returnType sets the form back to "Json" and does not keep the
  // earlier one.
  page->callnative("probe", Json::array({"ok", "fail", Json::object()}));
  EXPECT_EQ(bridge->replyForm(), "Json");
}

// The address has no arguments piece, which for "probe" is reported with 1004. Closing needs no
// arguments, so it must be accepted in this short form.
TEST_F(BridgeTest, CloseNativeWebviewClosesInAnyCaseWithoutAReport) {
  for (const char* method : {"closeNativeWebview", "CLOSENATIVEWEBVIEW"}) {
    ASSERT_TRUE(page->open()) << method;
    // Held in a local variable, because the controller is still asked about its presentation while
    // and after it closes.
    auto controller = page->controller();
    page->callnativeURL(std::string("callnative://") + method);
    EXPECT_TRUE(page->recorded().empty()) << method;
    // The controller may leave the screen only after the call has returned, so the test waits
    // instead of checking at once.
    EXPECT_TRUE(waitFor([&] { return !controller->presentingViewController(); })) << method;
    EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) << "plug-in data cleared";
  }
}

TEST_F(BridgeTest, AnswersArriveExactlyAndEmptyOnesNotAtAll) {
  ASSERT_TRUE(page->open());
  // Every piece could break a script literal: quotes, a backslash, line ends, a closing script
  // tag, and the bytes of U+2028 and U+2029, which older JavaScript reads as line ends inside a
  // string.
  const std::string tricky = "it's \"quoted\" \\ back\nline\r \xE2\x80\xA8 \xE2\x80\xA9 </script> 中文";
  page->callnative("probe", Json::array({"ok", "fail", {{"answer", tricky}}}));
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "string", tricky})}));

  page->clearRecorded();
  page->callnative("probe", Json::array({"ok", "fail", {{"answer", ""}}}));
  EXPECT_TRUE(page->recorded().empty());
  // The second call did reach the command, so the silence above comes from dropping the empty
  // answer.
  ASSERT_EQ(calls.size(), 2u);
}

TEST_F(BridgeTest, OnlyScriptNamesAreEvaluatedAndOnlyJsonIsInserted) {
  ASSERT_TRUE(page->open());
  // "ran" turns 1 if any text from the page is executed as code. The second object provides a
  // dotted callback name, which must be accepted.
  page->evaluate("window.ran = 0; window.ns = { f: record('ns.f') };");
  // Logging is switched on before the capture, so the later check sees the lines that refused
  // names cause.
  platform::log::setEnabled(VmrGlobalVar::kLogComponent, true);
  platform::log::Capture log;
  // A name must match whole: "1ok" starts with a digit, and "ok " is refused for its trailing
  // space and not trimmed.
  const char* refused[] = {"ok(1);ran=1;//", "alert(1)", "", "1ok", "ok ", "ok;ran=1"};
  for (const char* name : refused) {
    // Each name is tried in both forms, as a text answer and as inserted JSON, because both put
    // the name into a script.
    page->callnative("probe", Json::array({name, "fail", {{"answer", "x"}}}));
    page->callnative("probe", Json::array({name, "fail", {{"answer", "[1]"}}, {{"returnType", "Object"}}}));
  }
  EXPECT_TRUE(page->recorded().empty());
  EXPECT_EQ(page->evaluate("String(window.ran)"), "0");
  // A refused name is the page's own text, so it must not be copied into the log.
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("ran=1"), std::string::npos) << line;

  page->callnative("probe", Json::array({"ns.f", "fail", {{"answer", "[1]"}}, {{"returnType", "Object"}}}));
  // Inserted as it stands, this answer would close the callback's parenthesis and run ran=1. It
  // does not parse as JSON, so nothing is evaluated.
  page->callnative("probe", Json::array({"ok", "fail", {{"answer", "1); ran=1; ("}}, {{"returnType", "Object"}}}));
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ns.f", "object", Json::array({1})})}));
  EXPECT_EQ(page->evaluate("String(window.ran)"), "0");
}

// Two pages each leave a call open, with different reply forms. An answer has to use what its own
// call stored, because the form the bridge remembers by then belongs to the later request.
TEST_F(BridgeTest, LateAnswersGoToTheirOwnPageInTheirOwnForm) {
  ASSERT_TRUE(page->open());
  // A second page view, whose "callnative" navigations go to the bridge too.
  class Route : public KVWebViewDelegate {
   public:
    // Returning true lets an ordinary load go on. A "callnative:" address is handed to the bridge
    // and then stopped with false, so the view does not navigate to it.
    std::optional<bool> shouldStartLoadWithRequest(KVHybridWebView& view, const platform::web::WebRequest& request,
                                                   platform::web::WebViewNavigationType) override {
      if (request.url.rfind("callnative:", 0) != 0) return true;
      // The bridge receives the view that asked and the address of the calling document, which is
      // how an answer finds its way back to this page.
      VmrWebViewBridge::sharedVmrWebViewBridge()->executeHTMLRequest(
          request.url, std::static_pointer_cast<KVHybridWebView>(view.shared_from_this()),
          request.requestingDocumentURL);
      return false;
    }
  };
  auto route = std::make_shared<Route>();
  // A page no container shows, on an origin the host application vouches for.
  ASSERT_TRUE(VmrContainerHarness::addHostTrustedOrigin("http://other.example.com"));
  auto other = KVHybridWebView::initWithFrame({{0, 0}, {320, 480}});
  other->setDelegate(route);
  other->webView()->handlePrivateScheme(VmrWebViewBridge::kScheme);
  other->loadHTMLString(VmrContainerHarness::pageHtml(""), "http://other.example.com/page.html");
  ASSERT_TRUE(waitFor([&] { return !other->loading(); }));

  const Json later = {{"defer", true}};
  page->callnative("probe", Json::array({"ok", "fail", later, {{"returnType", "Object"}}}));
  // The callback names are swapped, so a success on this page arrives at the function "fail". An
  // answer sent to the wrong page or with the other call's names would show at once.
  other->stringByEvaluatingJavaScriptFromString(
      "harness.callnative('probe', ['fail', 'ok', {defer: true}], false)");
  // The requests are waited for together; the container's call is expected at index 0 and the
  // other page's at index 1.
  ASSERT_TRUE(waitFor([&] { return deferred.size() == 2; }));
  // The engine names a calling document by its origin.
  EXPECT_EQ(deferred[0].context().documentURL, server->baseUrl());
  EXPECT_EQ(deferred[1].context().documentURL, "http://other.example.com");

  // Answered in the other order, each after the other page's request.
  deferred[1].succeed(std::string(R"({"to":"other"})"));
  deferred[0].succeed(std::string(R"({"to":"container"})"));
  // Runs the work still queued on the main loop before the records are compared.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "object", {{"to", "container"}}})}));
  EXPECT_EQ(Json::parse(other->stringByEvaluatingJavaScriptFromString("JSON.stringify(recorded)")),
            Json::array({Json::array({"fail", "string", R"({"to":"other"})"})}));
  // Takes the delegate away before the local route is destroyed.
  other->setDelegate({});
}

TEST_F(BridgeTest, TessarinCallsAnswerTheirOwnPage) {
  ASSERT_TRUE(page->open());
  page->callTessarin("probe", Json::array({"ok", "fail", {{"answer", "via page object"}}}));
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "string", "via page object"})}));
  ASSERT_EQ(calls.size(), 1u);

  // An unknown method gets the framework's own not-found answer.
  page->evaluate("window.adapter = { callback: function (id, flag, result) { recorded.push(['adapter', id, flag]); } }");
  page->callnative("noSuchCommand", Json::array({"ok", "fail", Json::object()}));
  // Flag 0 marks the failure, and the id is the name of the method that was asked for.
  EXPECT_EQ(page->recorded().back(), Json::array({"adapter", "noSuchCommand", 0}));
}

TEST_F(BridgeTest, DecodingPieces) {
  EXPECT_EQ(VmrWebViewBridge::handleHTMLRequestProtocal("CallNative://x/y"), VmrBridgeResult::IsCallNative);
  EXPECT_EQ(VmrWebViewBridge::handleHTMLRequestProtocal("http://x/y"), VmrBridgeResult::NotCallNative);
  // No arguments piece gives no value, while bytes that are not UTF-8 (FF FE) give an empty text,
  // so the two cases stay apart. Whatever follows the next slash is ignored.
  EXPECT_EQ(VmrWebViewBridge::getArgumentsJsonStringInURL("callnative://m"), std::nullopt);
  EXPECT_EQ(VmrWebViewBridge::getArgumentsJsonStringInURL("callnative://m/%5B%22a%22%5D/tail"), R"(["a"])");
  EXPECT_EQ(VmrWebViewBridge::getArgumentsJsonStringInURL("callnative://m/%FF%FE"), "");
  // Blanks and line ends are trimmed at both ends, and a missing value becomes an empty text, so
  // callers need to test only for empty.
  EXPECT_EQ(VmrWebViewBridge::getNotNullString(std::string(" \n name\t")), "name");
  EXPECT_EQ(VmrWebViewBridge::getNotNullString(std::nullopt), "");
  EXPECT_EQ(VmrWebViewBridge::errorMessageForCode(1006),
            "no native method name input! you should call native like : "
            "callnative://nativeMethodName/[\\'successCallback\\',\\'failCallBack\\', [args1, args2,...]]");
  // Only the beginning of the message is compared: rfind from position 0 returns 0 exactly when
  // the text starts with it.
  EXPECT_EQ(VmrWebViewBridge::errorMessageForCode(1000).rfind("unknown error! But for a warm tip:", 0), 0u);
}

}  // namespace
