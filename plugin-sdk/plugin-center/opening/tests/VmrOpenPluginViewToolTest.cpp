#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/notice/VmrProgressHUDView.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/plugin-center/testing/VmrOpeningTest.h"

namespace {

using platform::ui::ViewController;

class VmrOpenPluginViewToolTest : public vmr::testing::VmrOpeningTest {
 protected:
  static std::shared_ptr<VmrPluginListItem> item(const std::string& id, const std::string& needLogin = "") {
    auto record = std::make_shared<VmrPluginListItem>();
    record->pluginUid = id;
    record->url = "https://p.example/" + id;
    record->needLogin = needLogin;
    return record;
  }
  static void logIn() {
    auto info = VelmoraLib::share()->loginInfo();
    info->ssoTicket = "TGT";
    info->sessionSecret = "secret";
  }
  static void offline() {
    auto profile = platform::DeviceProfile::current();
    profile.reachability = platform::DeviceProfile::Reachability::None;
    platform::DeviceProfile::setCurrent(profile);
  }
  static std::shared_ptr<VmrOpenPluginViewTool> tool() { return VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool(); }
  static void settleTransitions() { platform::RunLoop::main().advance(0.5); }
  std::shared_ptr<VmrProgressHUDView> notice() const {
    for (const auto& view : window->subviews())
      if (auto found = std::dynamic_pointer_cast<VmrProgressHUDView>(view)) return found;
    return nullptr;
  }
};

TEST_F(VmrOpenPluginViewToolTest, APageOpensOverTheHostAndJoinsTheStackWhenPresented) {
  auto plugin = item("p1");
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(plugin, true);
  ASSERT_TRUE(host->presentedViewController());
  EXPECT_TRUE(tool()->presentedViewControllers().empty());
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem(), plugin);
  EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->isOpenPluginView());
  settleTransitions();
  ASSERT_EQ(VmrPluginCenterSeam::shared()->presentedViewControllers().size(), 1u);
  EXPECT_EQ(tool()->presentedViewControllers()[0], host->presentedViewController());
}

TEST_F(VmrOpenPluginViewToolTest, TheLoginRule) {
  struct Case {
    const char* name;
    std::string needLogin;
    bool loggedIn;
    bool isNeedBackLogin;
    bool opens;
    int logins;
  } cases[] = {
      {"Y logged out", "Y", false, true, false, 1},
      {"y logged out", "y", false, true, false, 1},
      {"Y logged out, flag NO", "Y", false, false, true, 0},
      {"Y logged in", "Y", true, true, true, 0},
      {"H logged out", "H", false, true, true, 0},
      {"none", "", false, true, true, 0},
  };
  for (const auto& c : cases) {
    VelmoraLib::share()->loginInfo()->ssoTicket.clear();
    if (c.loggedIn) logIn();
    login->logins = 0;
    VmrGlobalVar::sharedVmrGlobalVar()->setPluginListItem(nullptr);
    auto plugin = item("p", c.needLogin);
    tool()->openWebViewWithPluginModel(plugin, c.isNeedBackLogin);
    EXPECT_EQ(host->presentedViewController() != nullptr, c.opens) << c.name;
    EXPECT_EQ(login->logins, c.logins) << c.name;
    EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem(), plugin) << c.name;  // opened or waiting
    settleTransitions();
    host->dismissViewControllerAnimated(false);
    settleTransitions();
    tool()->presentedViewControllers().clear();
  }
}

TEST_F(VmrOpenPluginViewToolTest, OfflineALoginPluginShowsTheNoticeAndOpensNothing) {
  offline();
  tool()->openWebViewWithPluginModel(item("p", "Y"), true);
  EXPECT_FALSE(host->presentedViewController());
  EXPECT_EQ(login->logins, 0);
  auto shown = notice();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->titleLabel()->text(), "您的网络无法连接,请稍后重试");
  platform::RunLoop::main().advance(1.49);
  EXPECT_TRUE(notice());
  platform::RunLoop::main().advance(0.02);
  EXPECT_FALSE(notice());
  // A plug-in without the login rule opens offline.
  tool()->openWebViewWithPluginModel(item("q"), true);
  EXPECT_TRUE(host->presentedViewController());
}

TEST_F(VmrOpenPluginViewToolTest, OnePageAtATimeAndNoneWithoutAddressOrHost) {
  tool()->openWebViewWithPluginModel(item("p1"), true);
  settleTransitions();
  tool()->openWebViewWithPluginModel(item("p2"), host, true);
  EXPECT_EQ(made, std::vector<std::string>{"p1"});
  EXPECT_EQ(tool()->presentedViewControllers().size(), 1u);

  auto noAddress = item("p3");
  noAddress->url.clear();
  host->dismissViewControllerAnimated(false);
  settleTransitions();
  tool()->closePluginView();
  tool()->openWebViewWithPluginModel(noAddress, true);
  EXPECT_FALSE(host->presentedViewController());
  VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(nullptr);
  tool()->openWebViewWithPluginModel(item("p4"), true);
  EXPECT_FALSE(host->presentedViewController());
  EXPECT_EQ(made, std::vector<std::string>{"p1"});
}

TEST_F(VmrOpenPluginViewToolTest, TheVoicePluginComesBackWhenTheLastPageCloses) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  tool()->openWebViewWithPluginModel(item("A_ZNYY_voice"), true);
  settleTransitions();
  auto voice = state->voiceViewController();
  ASSERT_TRUE(voice);
  EXPECT_TRUE(state->isVoiceViewShow());
  // The hand-back to the login dismisses the voice page and takes it off the stack.
  logIn();
  VmrTools::onBackToLogin();
  settleTransitions();
  EXPECT_FALSE(state->isVoiceViewShow());
  EXPECT_TRUE(tool()->presentedViewControllers().empty());

  tool()->openWebViewWithPluginModel(item("p1"), true);
  settleTransitions();
  host->dismissViewControllerAnimated(false);
  settleTransitions();
  tool()->closePluginView();
  EXPECT_TRUE(state->isVoiceViewShow());
  ASSERT_EQ(tool()->presentedViewControllers().size(), 1u);
  EXPECT_EQ(tool()->presentedViewControllers()[0], voice);
  settleTransitions();
  EXPECT_EQ(host->presentedViewController(), voice);
}

TEST_F(VmrOpenPluginViewToolTest, ResettingEmptiesTheStack) {
  tool()->openWebViewWithPluginModel(item("p1"), true);
  settleTransitions();
  VmrPluginCenterSeam::shared()->resetPresentedViewControllers();
  EXPECT_TRUE(tool()->presentedViewControllers().empty());
}

}  // namespace
