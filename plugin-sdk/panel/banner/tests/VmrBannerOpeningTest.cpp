// A banner tap through the plug-in center's real opener: the login rule
// applies with the banner's login type as the page's need-login value.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/panel/banner/VmrBannerView.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/plugin-center/testing/VmrOpeningTest.h"
#include "standin/servers/panel/PanelServer.h"

namespace {

class VmrBannerOpeningTest : public vmr::testing::VmrOpeningTest {
 protected:
  // Installs the main bundle before the cases run, because the banner looks up its mascot there
  // and skips its play without one.
  void prepare() override { vmr::testing::installMainBundle(); }
};

TEST_F(VmrBannerOpeningTest, TheLoginTypeDecidesWhetherTheLoginIsAskedFor) {
  struct Case {
    std::string loginType;
    bool opens;
    int logins;
  };
  // "Y" asks for the login once and presents nothing yet; "H" and "N" open the page with no login.
  const std::vector<Case> cases = {{"Y", false, 1}, {"H", true, 0}, {"N", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loginType);
    // The login counter carries over between the cases, so each starts it at zero.
    login->logins = 0;
    // The fixed period has no effect here: showBanner does not check it, only isBannerReady does.
    auto item = VmrBannerItem::getInstanceFromJSONDictionary(standin::PanelServer::bannerData(
        "http://127.0.0.1:1/p.png", "png", "2026-01-15 10:00:00", "2026-01-15 11:00:00", "https://x.test/page",
        c.loginType));
    ASSERT_TRUE(item);
    const auto path = VmrBannerView::imagePath(*item);
    // Everything before the last slash is the folder. The picture is written by hand, so the play
    // needs no fetch from the item's address.
    platform::FileManager::createDirectoryAtPath(path->substr(0, path->rfind('/')));
    platform::FileManager::writeAtomically(*path, standin::PanelServer::pictureBytes("p", "png"));
    auto scroll = std::make_shared<platform::ui::ScrollView>(platform::ui::Rect(0, 0, 750, 600));
    auto banner = VmrBannerView::initWithFrame(platform::ui::Rect(375, 500, 375, 100));
    scroll->addSubview(banner);
    banner->showBanner(item);
    // Sent right after showBanner with no time advanced, so the tap falls within the 3 s of
    // display.
    banner->tapButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    EXPECT_EQ(host->presentedViewController() != nullptr, c.opens);
    EXPECT_EQ(login->logins, c.logins);
    // The page model is kept in both outcomes, so its link and login type can be checked even when
    // nothing was presented.
    auto waiting = VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem();
    ASSERT_TRUE(waiting) << "opened or waiting for the login";
    EXPECT_EQ(waiting->url, "https://x.test/page");
    EXPECT_EQ(waiting->needLogin, c.loginType);
    EXPECT_FALSE(banner->superview());
    // The delayed slide runs although the view is gone: 3 s plus 1 s, so 4.5 s carries this play
    // past its end before the next case.
    platform::RunLoop::main().advance(4.5);
    host->dismissViewControllerAnimated(false);
    platform::RunLoop::main().advance(0.5);
    // The list is shared through the singleton, so it is emptied to keep this case's page out of
    // the next one.
    VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool()->presentedViewControllers().clear();
  }
}

}  // namespace
