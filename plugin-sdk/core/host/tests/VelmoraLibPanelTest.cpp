#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/tests/VmrHostRecorders.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/switch/VmrSwitchDatabaseServer.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"

namespace {

// A host-provided voice list manager, found by its class name.
class VoiceListManager : public VmrModelManager {
 public:
  void loadData() override { ++loads; }
  static inline int loads = 0;
};

// The SDK started as a host starts it, with neighbours that record the refreshes.
class VelmoraLibPanelTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    const std::string bundle = vmr::testing::installMainBundle();
    platform::FileManager::writeAtomically(bundle + "/" + VmrEnvTools::kConfigFileName, sdk->configurationXml());
    VmrPluginCenterSeam::install(plugins);
    VmrMessageCenterSeam::install(messages);
    VmrPanelSeam::install(panel);
    VelmoraLib::installInitialisation();
    VoiceListManager::loads = 0;
    lib = VelmoraLib::share();
  }
  void TearDown() override {
    VelmoraLib::setInitialisation(nullptr);
    VmrServerTest::TearDown();
  }
  // Started, with the switch's first answer in (it would show the panel again later).
  void startWithPanel() {
    lib->initVelmoraInfoWithEnv(0);
    root = lib->createVelmoraView(nullptr, host);
    ASSERT_TRUE(root);
    ASSERT_TRUE(waitFor([] { return VmrModelManager::managersInFlight() == 0; }));
  }
  // Full refreshes so far (each asks the plug-in list once).
  int refreshes() const { return plugins->pluginListLoads; }
  static bool stamped() {
    return platform::UserDefaults::standard()->dateForKey(VelmoraLib::kRefreshDateKey).has_value();
  }

  std::shared_ptr<VelmoraLib> lib;
  std::shared_ptr<platform::ui::ViewController> host = platform::ui::ViewController::create();
  std::shared_ptr<VmrMainBgView> root;
  std::shared_ptr<vmr::testing::HostPluginCenter> plugins = std::make_shared<vmr::testing::HostPluginCenter>();
  std::shared_ptr<vmr::testing::HostMessageCenter> messages = std::make_shared<vmr::testing::HostMessageCenter>();
  std::shared_ptr<vmr::testing::HostPanel> panel = std::make_shared<vmr::testing::HostPanel>();
};

TEST_F(VelmoraLibPanelTest, NothingIsMadeOrRefreshedBeforeTheEnvironmentAndThePanel) {
  EXPECT_FALSE(lib->createVelmoraView(nullptr, host));
  lib->initVelmoraInfoWithEnv(0);
  lib->requestVelmoraData();
  EXPECT_EQ(refreshes(), 0);
  EXPECT_FALSE(stamped());
  EXPECT_TRUE(sdk->configRequests().empty());
}

TEST_F(VelmoraLibPanelTest, RefreshesAreAtLeastAMinuteApart) {
  platform::ClassRegistry::registerClass<VmrModelManager>(
      "VmrVoiceMapperListManager",
      std::function<std::shared_ptr<VmrModelManager>()>([] { return std::make_shared<VoiceListManager>(); }));
  lib->initVelmoraInfoWithEnv(0);
  root = lib->createVelmoraView(nullptr, host);
  lib->requestVelmoraData();
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(plugins->appListLoads, 1);
  EXPECT_EQ(panel->carouselLoads, 1);
  EXPECT_EQ(VoiceListManager::loads, 1);
  EXPECT_TRUE(stamped());
  ASSERT_TRUE(waitFor([&] { return sdk->configRequests().size() == 1 && !sdk->requestsFor("getGenericCfg").empty(); }));

  platform::RunLoop::main().advance(59.9);
  lib->requestVelmoraData();
  EXPECT_EQ(refreshes(), 1);
  platform::RunLoop::main().advance(0.1);
  lib->requestVelmoraData();
  EXPECT_EQ(refreshes(), 2);
}

TEST_F(VelmoraLibPanelTest, TheNetworkComingBackRefreshesUnlessTheLastRefreshIsRecent) {
  startWithPanel();
  platform::RunLoop::main().runUntilIdle();  // the monitor's first report refreshes
  EXPECT_EQ(refreshes(), 1);
  using platform::net::NetworkStatus;
  platform::net::Reachability::setStatus(NetworkStatus::NotReachable);
  platform::RunLoop::main().runUntilIdle();
  platform::net::Reachability::setStatus(NetworkStatus::ReachableViaWiFi);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(refreshes(), 1);  // back within 60 s

  platform::RunLoop::main().advance(61);
  platform::net::Reachability::setStatus(NetworkStatus::NotReachable);
  platform::RunLoop::main().runUntilIdle();
  platform::net::Reachability::setStatus(NetworkStatus::ReachableViaWWAN, "CTRadioAccessTechnologyLTE");
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(refreshes(), 2);
}

TEST_F(VelmoraLibPanelTest, ASwitchedOffSdkFetchesConfigurationAndSwitchOnEveryCall) {
  startWithPanel();
  const int before = refreshes();
  platform::UserDefaults::standard()->removeObjectForKey(VelmoraLib::kRefreshDateKey);
  VmrSwitchDatabaseServer::updateVelmoraSwitchState("N");
  lib->requestVelmoraData();
  lib->requestVelmoraData();
  EXPECT_EQ(refreshes(), before);
  EXPECT_FALSE(stamped());
  EXPECT_EQ(lib->getMiddleViewHeight(), FLT_MAX);
}

TEST_F(VelmoraLibPanelTest, ASecondPanelCallGivesTheFirstRootView) {
  plugins->appListRenewed = true;
  int appListPosts = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      "VelmoraGetAppListNotification", nullptr, [&](const platform::Notification&) { ++appListPosts; });
  lib->initVelmoraInfoWithEnv(0);
  auto first = std::make_shared<VmrViewInfo>();
  first->viewframe = {0, 0, 320, 400};
  root = lib->createVelmoraView(first, host);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->frame(), (platform::ui::Rect{0, 0, 320, 400}));
  ASSERT_EQ(root->subviews().size(), 1u);
  EXPECT_EQ(root->subviews()[0], lib->mainScrollView());
  EXPECT_EQ(lib->mainScrollView()->frame(), (platform::ui::Rect{0, 0, 320, 400}));
  EXPECT_FALSE(root->isHidden());
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->superController(), host);

  auto second = std::make_shared<VmrViewInfo>();
  second->viewframe = {0, 0, 100, 100};
  auto other = platform::ui::ViewController::create();
  EXPECT_EQ(lib->createVelmoraView(second, other), root);
  EXPECT_EQ(root->frame(), (platform::ui::Rect{0, 0, 320, 400}));
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->viewInfo(), second);
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->superController(), other);
  EXPECT_EQ(plugins->stackResets, 2);
  EXPECT_EQ(plugins->appListClears, 2);
  EXPECT_EQ(appListPosts, 1);
}

TEST_F(VelmoraLibPanelTest, TheSwitchShowsOrHidesThePanel) {
  startWithPanel();
  VmrSwitchDatabaseServer::updateVelmoraSwitchState("N");
  VmrSwitchManager::postSwitchNotification();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(root->isHidden());
  VmrSwitchDatabaseServer::updateVelmoraSwitchState("Y");
  VmrSwitchManager::postSwitchNotification();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(root->isHidden());
}

TEST_F(VelmoraLibPanelTest, ScrollHooksReachThePanelOnlyWhenItCanTakeThem) {
  int checks = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      "VelmoraCheckOperationPluginStatusNotification", nullptr, [&](const platform::Notification&) { ++checks; });
  startWithPanel();
  lib->animationUp();  // no breathe bar
  panel->scrolling = true;
  lib->scrollToVelmoraHomePage();
  panel->scrolling = false;
  lib->scrollToVelmoraHomePage();
  EXPECT_EQ(checks, 0);  // posted later, on the main queue
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(checks, 1);
  panel->breathView = true;
  lib->animationUp();
  lib->animationDown();
  EXPECT_EQ(lib->getMiddleViewHeight(), 312.5f);
  VmrSwitchDatabaseServer::updateVelmoraSwitchState("N");
  lib->scrollToVelmoraHomePage();
  lib->animationDown();
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"home", "up", "down"}));
}

}  // namespace
