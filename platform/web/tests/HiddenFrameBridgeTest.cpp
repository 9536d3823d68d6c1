// A page-to-native bridge of the platform's era: the page queues commands and
// pokes a hidden frame; native code, asked about the frame's navigation (a
// private scheme's call), fetches the queue and answers each command. The
// page keeps one frame however many calls it makes, and every command is
// answered: pokes the engine folds into one (a frame's next src replaces a
// navigation not started yet) fetch the whole queue.
#include <nlohmann/json.hpp>

#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

constexpr const char* kBridgePage = R"(<html><body><script>
var Bridge = {
  seq: 0, queue: [], frame: null, callbacks: {},
  call: function (name, args, callback) {
    var id = 'c' + (++this.seq);
    this.queue.push({id: id, name: name, args: args});
    this.callbacks[id] = callback;
    this.poke();
  },
  poke: function () {
    if (!this.frame) {
      this.frame = document.createElement('iframe');
      this.frame.style.display = 'none';
      document.body.appendChild(this.frame);
    }
    this.frame.src = 'bridgeq://__queue_has_message__';
  },
  fetchQueue: function () { var q = JSON.stringify(this.queue); this.queue = []; return q; },
  answer: function (id, value) { var cb = this.callbacks[id]; delete this.callbacks[id]; if (cb) cb(value); }
};
var answers = [];
</script></body></html>)";

class BridgeDelegate : public WebViewDelegate {
 public:
  std::optional<bool> shouldStartLoadWithRequest(WebView& view, const WebRequest& request,
                                                 WebViewNavigationType) override {
    if (request.url.rfind("bridgeq:", 0) != 0) return std::nullopt;
    ++pokes;
    auto queue = Json::parse(view.stringByEvaluatingJavaScriptFromString("Bridge.fetchQueue()"), nullptr, false);
    for (const auto& command : queue) {
      ++commands;
      std::string value = command["name"].get<std::string>() + ":" + command["args"][0].dump();
      view.callPageFunction("Bridge.answer", {command["id"].get<std::string>(), value});
    }
    return false;
  }
  int pokes = 0;
  int commands = 0;
};

using HiddenFrameBridgeTest = PageCasesTest;

TEST_F(HiddenFrameBridgeTest, FiftyCallsKeepOneFrameAndEveryCommandIsAnswered) {
  auto delegate = std::make_shared<BridgeDelegate>();
  view->setDelegate(delegate);
  view->handlePrivateScheme("bridgeq");
  load(kBridgePage, "http://app.test/bridge.html");
  eval("for (var i = 0; i < 50; i++) Bridge.call('echo', [i], function (v) { answers.push(v); });");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate->commands == 50; }, 20.0));
  EXPECT_GE(delegate->pokes, 1);
  EXPECT_LE(delegate->pokes, 50);
  EXPECT_EQ(eval("answers.length + ' ' + answers[0] + ' ' + answers[49]"), "50 echo:0 echo:49");
  EXPECT_EQ(eval("document.body.getElementsByTagName('iframe').length"), "1");
  EXPECT_EQ(eval("document.getElementsByTagName('iframe').length"), "1");
}

}  // namespace
}  // namespace platform::web::testing
