// Messages no honest page sends: nested to exhaust the stack, or too large.
// Each is refused, and the page's next message is answered as usual.
#include <optional>
#include <string>
#include <vector>

#include "hybrid-framework/bridge/KVCommandConfig.h"
#include "hybrid-framework/bridge/KVCommandInvoker.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

// The nested and oversized texts are built by the page itself with deep and repeat, so the test
// scripts stay short: deep(2) gives "[[1]]". Each answer is kept as identifier, flag and result,
// in order of arrival.
const char* kPage = R"HTML(<html><head><script>
  var answers = [];
  var adapter = { callback: function (id, flag, result) { answers.push([id, flag, result]); } };
  function repeat(piece, n) { var s = ''; for (var i = 0; i < n; i++) { s += piece; } return s; }
  function deep(n) { return repeat('[', n) + '1' + repeat(']', n); }
</script></head><body></body></html>)HTML";

// Loads a page with the bridge object and registers one echo action. ran counts how often that
// action really ran, which tells a refused message from one that ran without its answer arriving.
class HostileMessageTest : public platform::testing::PlatformTest {
 protected:
  std::shared_ptr<KVHybridWebView> view;
  int ran = 0;

  void SetUp() override {
    PlatformTest::SetUp();
    platform::log::setEnabled("hybrid", true);
    KVInterface::addAction("echo", [this](KVInterface&, const Json& args, const KVCommandCallback& cb) {
      ++ran;
      cb(args.dump(), 0);
    });
    view = KVHybridWebView::initWithFrame({{0, 0}, {320, 480}});
    view->loadHTMLString(kPage, "http://agent.example.com/page.html");
    // The load finishes on the main loop; scripts run before that would not find the page's helper
    // functions.
    platform::RunLoop::main().runUntil([&] { return !view->loading(); });
  }

  Json answers() {
    // Drains the main queue first, because a page's call and its answer are delivered there after
    // the script has returned.
    platform::RunLoop::main().runUntilIdle();
    return Json::parse(view->stringByEvaluatingJavaScriptFromString("JSON.stringify(answers)"));
  }
  void run(const std::string& script) { view->stringByEvaluatingJavaScriptFromString(script); }
  // The page's next, ordinary message is answered.
  void expectStillAnswering() {
    // Clears earlier answers, so the comparison sees this message alone. Echo dumps its arguments
    // as "[1]" and answers with status 0, which the page receives as flag 1.
    run("answers = []; Tessarin_NATIVE.call('{\"action\":\"echo\",\"arguments\":[1],\"callback\":\"ok\"}');");
    EXPECT_EQ(answers(), Json::array({Json::array({"ok", 1, "[1]"})}));
  }
};

TEST_F(HostileMessageTest, HostileMessagesAreRefusedAndThePageIsStillAnswered) {
  // 512 * 1024 is the 524288 bytes named in the last case's log line; that message's 600000
  // characters alone exceed it. The nested messages, about 200,000 characters at most, stay below
  // it, so it is the depth limit that refuses them.
  KVCommandConfig::sharedInstance().setMaxMessageBytes(512 * 1024);
  struct Case {
    const char* name;
    const char* script;
    const char* logged;
  } cases[] = {
      {"a message nested 100,000 deep", "Tessarin_NATIVE.call(deep(100000));",
       "JSON text refused: nested deeper than the limit of 512 levels"},
      {"arguments nested 100,000 deep",
       "Tessarin_NATIVE.call('{\"action\":\"echo\",\"callback\":\"d\",\"arguments\":' + deep(100000) + '}');",
       "JSON text refused"},
      {"a service message nested 600 deep",
       "Tessarin_NATIVE.call('{\"service\":\"native_call\",\"method\":\"echo\",\"args\":[\"s\",' + deep(600) + ']}');",
       "JSON text refused"},
      {"a message over the size limit",
       "Tessarin_NATIVE.call('{\"action\":\"echo\",\"callback\":\"big\",\"arguments\":[\"' + repeat('x', 600000) + "
       "'\"]}');",
       "bridge message refused: over the limit of 524288 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so a refusal logged by an earlier case cannot satisfy this
    // one.
    platform::log::Capture log;
    ran = 0;
    run("answers = [];");
    run(c.script);
    // Must come before the check of ran: answers() drains the queue, and until then a zero count
    // would prove nothing.
    EXPECT_EQ(answers(), Json::array());
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.contains(c.logged));
    // A refusal may be logged, but the text of the message must not show up in the log.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("xxxx"), std::string::npos) << line;
    expectStillAnswering();
  }
}

TEST_F(HostileMessageTest, TheSizeLimitRefusesBeforeParsingWithTheConfigurationsAnswer) {
  struct Answer {
    std::optional<std::string> id;
    bool hasResult;
    int status;
    bool operator==(const Answer&) const = default;
  };
  std::vector<Answer> answers;
  auto send = [&](const std::string& json) {
    // The expired web view pointer means no page takes part; the answer comes straight to this
    // function, before excute returns.
    KVCommandInvoker::excute(json, std::weak_ptr<KVHybridWebView>(),
                             [&](bool, const std::optional<std::string>& id, const std::optional<std::string>& result,
                                 int status) { answers.push_back({id, result.has_value(), status}); });
  };
  // The default limit is 8 MiB: one byte more is refused as the configuration
  // refuses (status -1, no identifier, no result), the limit itself passes.
  const std::string head = "{\"action\":\"echo\",\"callback\":\"c\",\"arguments\":[\"";
  const std::string tail = "\"]}";
  const std::size_t limit = KVCommandConfig::kDefaultMaxMessageBytes;
  // The filler makes the whole message exactly limit + 1 bytes: head has 46 and tail 3, so 8388609
  // - 49 = 8388560 x's are needed.
  send(head + std::string(limit + 1 - head.size() - tail.size(), 'x') + tail);
  EXPECT_EQ(answers, (std::vector<Answer>{{std::nullopt, false, -1}}));
  EXPECT_EQ(ran, 0);
  // Without this the refusal would still be in the list when the second message is compared.
  answers.clear();
  send(head + std::string(limit - head.size() - tail.size(), 'x') + tail);
  EXPECT_EQ(answers, (std::vector<Answer>{{"c", true, 0}}));
  EXPECT_EQ(ran, 1);
}

}  // namespace
