// Plug-in pages opened and closed many times leave nothing behind: no web
// view, bridge object or container outlives its page, whatever the
// page called before it closed.
#include <functional>
#include <optional>
#include <ostream>

#include "hybrid-framework/bridge/KVHybridProtocol.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/web/WebView.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using standin::VmrContainerHarness;

namespace {

struct LiveCounts {
  std::size_t webViews, bridgeObjects, containers;
  static LiveCounts now() {
    return {platform::web::WebView::liveInstanceCount(), KVHybridProtocol::liveInstanceCount(),
            VmrWebViewController::liveInstanceCount()};
  }
  bool operator==(const LiveCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LiveCounts& c) {
  return out << "{web views " << c.webViews << ", bridge objects " << c.bridgeObjects << ", containers "
             << c.containers << "}";
}

class PageLifetimeTest : public vmr::testing::VmrContainerTest {
 protected:
  // Opens the page (which the counts show), lets `act` call on it, closes it the way pages do and
  // lets the run loop drain.
  void openAndClose(const std::function<void(VmrContainerHarness&)>& act,
                    const std::function<void(VmrContainerHarness&)>& close = closeByPage) {
    const LiveCounts before = LiveCounts::now();
    page = std::make_unique<VmrContainerHarness>(*server);
    ASSERT_TRUE(page->open());
    const LiveCounts open = LiveCounts::now();
    ASSERT_GT(open.webViews, before.webViews);
    ASSERT_GT(open.bridgeObjects, before.bridgeObjects);
    ASSERT_GT(open.containers, before.containers);
    act(*page);
    close(*page);
    ASSERT_TRUE(waitFor([&] { return !page->controller()->presentingViewController(); }));
    page.reset();
    drain();
  }
  // Opens and closes the page `times` times; the counts are back at the
  // baseline (taken on the first call) after each closing.
  void openAndCloseEachTimeLeavingNothing(int times, const std::function<void(VmrContainerHarness&)>& act,
                                          const std::function<void(VmrContainerHarness&)>& close = closeByPage) {
    if (!baseline_) {
      page.reset();
      drain();
      baseline_ = LiveCounts::now();
    }
    for (int i = 0; i < times; ++i) {
      openAndClose(act, close);
      ASSERT_EQ(LiveCounts::now(), *baseline_) << "after opening " << i + 1;
    }
  }
  static void closeByPage(VmrContainerHarness& p) { p.callnativeURL("callnative://closeNativeWebview/"); }
  static void drain() {
    auto& loop = platform::RunLoop::main();
    loop.runUntilIdle();
    if (loop.manualClock()) loop.advance(60);
    loop.runUntilIdle();
  }

  std::optional<LiveCounts> baseline_;
};

// The container's page commands, and one it does not know.
const char* const kCommands[] = {
    "changeMsgStatus",
    "checkLoginStatus",
    "checkShare",
    "emptyMsgByCondition",
    "getAppInstalled",
    "getAppLoadingList",
    "getCurrentPosition",
    "getDeviceId",
    "getExtraParamFromHostApp",
    "getMsgById",
    "getMsgList",
    "getMsgListByKeyword",
    "getMsgListByOnline",
    "getMsgTypeAndNum",
    "getParamsData",
    "getPullMsgParam",
    "getReturnURL",
    "getSSOLogin",
    "getShareData",
    "h5InvokeHostApp",
    "h5InvokePlugin",
    "loadingControl",
    "loginUpgrade",
    "notifyLogin",
    "openApp",
    "openNewPlugin",
    "openProtocolView",
    "requestAppLoadingList",
    "saveTalkingData",
    "sendMessage",
    "setCloseTalkingDataParams",
    "setGoBackPosition",
    "setScreenBrightness",
    "setShareData",
    "setWebCloseButton",
    "shareMessage",
    "shareWebInformation",
    "showKeyAndRecord",
    "takeAndCropPicure",
    "webCloseButtonShowOrHidden",
    "noSuchCommand",
};

TEST_F(PageLifetimeTest, TwoHundredOpeningsLeaveNothingAlive) {
  // Commands whose arguments have the wrong types: each fails back to the page.
  const Json wrongTyped[] = {
      Json::array({"ok", "fail", 42}),
      Json::array({"ok", "fail", Json::array({1, 2})}),
      Json::array({42, Json::object(), "text"}),
      Json::array({"ok", "fail", {{"position", "first"}}}),
  };
  struct Case {
    const char* what;
    std::function<void(VmrContainerHarness&)> act;
  } cases[] = {
      {"opened and closed", [](VmrContainerHarness&) {}},
      {"after wrong-typed commands",
       [&](VmrContainerHarness& p) {
         for (const char* method : kCommands)
           for (const auto& arguments : wrongTyped) p.callnative(method, arguments);
         p.recorded();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openAndCloseEachTimeLeavingNothing(100, c.act);
  }
}

// The ways of closing that clear the plug-in's data (closing for a login or
// to reopen keeps it, its container included, for the opening that follows).
TEST_F(PageLifetimeTest, EveryWayOfClosingLetsThePageGo) {
  struct Case {
    const char* what;
    std::function<void(VmrContainerHarness&)> close;
  } cases[] = {
      {"the close button",
       [](VmrContainerHarness& p) {
         p.controller()->closeBTN()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
       }},
      {"close type 1", [](VmrContainerHarness& p) { p.controller()->navigateCloseActionWithType(VmrCloseType::Close); }},
      {"the host closing it", [](VmrContainerHarness& p) { p.controller()->navigateCloseAction(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openAndCloseEachTimeLeavingNothing(10, [](VmrContainerHarness&) {}, c.close);
  }
}

}  // namespace
