#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Url.h"
#include "platform/net/HTTPCookieStorage.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/params/VmrEncode.h"
#include "plugin-sdk/core/request/VmrHttpRequest.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/testing/VmrRefusingKeychain.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"

namespace {

using platform::Json;

// Neighbours that record what the login and logout ask of them.
class RecordingPluginCenter : public VmrPluginCenterSeam {
 public:
  PluginList getPluginList() override { return plugins; }
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override {
    opened.push_back(item->url);
    openedWithLogin.push_back(isNeedBackLogin);
  }
  void requestAllPluginContent(int) override { ++contentRequests; }
  void menuViewExitAndDestory(bool) override { ++menuClosed; }
  PluginList plugins;
  std::vector<std::string> opened;
  std::vector<bool> openedWithLogin;
  int contentRequests = 0;
  int menuClosed = 0;
};

class RecordingMessageCenter : public VmrMessageCenterSeam {
 public:
  void requestMessageList(bool, PullResult) override { ++pulls; }
  void resetUserIdentity() override { ++resets; }
  int pulls = 0;
  int resets = 0;
};

class RecordingPanel : public VmrPanelSeam {
 public:
  void requestUserInfo() override { ++userInfoRequests; }
  int userInfoRequests = 0;
};

class VelmoraLibLoginTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    VmrPluginCenterSeam::install(plugins);
    VmrMessageCenterSeam::install(messages);
    VmrPanelSeam::install(panel);
    lib = VelmoraLib::share();
    lib->appInfo()->appId = "JQ01";
    lib->appInfo()->vorbAppId = "VB 02";
    lib->appInfo()->registerURL = "https://reg.example.com/r?a=1";
    lib->appInfo()->sha1Key = "host-sha1-key";
    auto login = lib->loginInfo();
    login->ssoTicket = "TGT-4711-secret";
    login->sessionSecret = "session-secret-0815";
    login->vorbId = "V12345678";
  }
  std::shared_ptr<VmrPluginListItem> pending(const std::string& url) {
    auto item = std::make_shared<VmrPluginListItem>();
    item->url = url;
    item->url4BadNetWork = url + "?2g";
    VmrGlobalVar::sharedVmrGlobalVar()->setPluginListItem(item);
    return item;
  }

  std::shared_ptr<RecordingPluginCenter> plugins = std::make_shared<RecordingPluginCenter>();
  std::shared_ptr<RecordingMessageCenter> messages = std::make_shared<RecordingMessageCenter>();
  std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
  std::shared_ptr<VelmoraLib> lib;
};

TEST_F(VelmoraLibLoginTest, LoginReturnOpensThePendingItemAtTheRedirect) {
  auto item = pending("https://p.example.com/start");
  VmrGlobalVar::sharedVmrGlobalVar()->setRedirectURL("https://p.example.com/after-login");
  lib->appLoginType(0);
  EXPECT_EQ(plugins->opened, std::vector<std::string>{"https://p.example.com/after-login"});
  EXPECT_EQ(plugins->openedWithLogin, std::vector<bool>{false});
  EXPECT_EQ(item->url, "https://p.example.com/start");  // the item keeps its own addresses
  EXPECT_EQ(item->url4BadNetWork, "https://p.example.com/start?2g");
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->redirectURL(), "");
  EXPECT_EQ(panel->userInfoRequests, 1);
  EXPECT_EQ(plugins->contentRequests, 1);
  EXPECT_EQ(messages->pulls, 1);
  EXPECT_EQ(lib->getPersisitLoginInfo(),
            (Json{{"vorbId", "V12345678"}, {"ssoTicket", "TGT-4711-secret"}, {"sessionSecret", "session-secret-0815"}}));
}

TEST_F(VelmoraLibLoginTest, NotLoggedInOpensTheSignedLoginPage) {
  auto item = pending("https://p.example.com/start?x=1");
  lib->appLoginType(1);
  ASSERT_EQ(plugins->opened.size(), 1u);
  EXPECT_EQ(messages->pulls, 0);
  const std::string opened = plugins->opened[0];
  const std::string page = sdk->actionUrl("prd", "ruqLogin");
  ASSERT_EQ(opened.rfind(page + "?", 0), 0u);
  auto url = platform::Url::parse(opened);
  ASSERT_TRUE(url && url->query());
  std::vector<std::string> names;
  std::string signature;
  for (const auto& field : platform::text::split(*url->query(), "&")) {
    names.push_back(field.substr(0, field.find('=')));
    if (names.back() == "signature") signature = field.substr(field.find('=') + 1);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"appId", "timestamp", "vorbAppId", "returnURL", "registerURL", "signType",
                                             "signature"}));
  EXPECT_NE(opened.find("&vorbAppId=VB%2002&returnURL=https%3A%2F%2Fp.example.com%2Fstart%3Fx%3D1&"), std::string::npos);
  EXPECT_NE(opened.find("&signType=SHA1&signature="), std::string::npos);
  const std::string plain = "appId=JQ01&timestamp=1768444200000&vorbAppId=VB 02&returnURL=https://p.example.com/start?x=1"
                            "&registerURL=https://reg.example.com/r?a=1";
  const std::string expected = lib->hmacSha1("host-sha1-key", plain);
  EXPECT_EQ(expected.size(), 28u);
  EXPECT_EQ(signature, VmrEncode::encodeURL(expected));
  EXPECT_EQ(item->url, "https://p.example.com/start?x=1");

  // The account service accepts the page.
  principal->setLoginPageKey("host-sha1-key");
  bool answered = false, failed = true;
  VmrHttpRequest::sharedVmrHttpRequest()->getRequestWithURL(opened, 10, [&](const Json&, bool isError) {
    answered = true;
    failed = isError;
  });
  ASSERT_TRUE(waitFor([&] { return answered; }));
  EXPECT_FALSE(failed);
  EXPECT_EQ(principal->loginPageOutcomes(), std::vector<std::string>{"accepted"});
}

TEST_F(VelmoraLibLoginTest, SwitchedOffSdkStillStoresTheLogin) {
  platform::UserDefaults::standard()->setString("n", "kVelmoraSwitchKey");
  pending("https://p.example.com/start");
  lib->appLoginType(0);
  EXPECT_TRUE(plugins->opened.empty());
  EXPECT_EQ(panel->userInfoRequests, 0);
  EXPECT_EQ(lib->getPersisitLoginInfo()["ssoTicket"], "TGT-4711-secret");
  EXPECT_EQ(VmrUserDefaultsConfig::getStrData("VelmoraLoginTimeStampKey"), "1768444200000");
}

TEST_F(VelmoraLibLoginTest, LogoutForgetsEverythingAndNotifiesInOrder) {
  auto pluginItem = std::make_shared<VmrPluginListItem>();
  pluginItem->url = "https://p.example.com/index.html";
  plugins->plugins = {pluginItem};
  auto& jar = platform::net::HTTPCookieStorage::sharedHTTPCookieStorage();
  jar.setCookieString("https://p.example.com/", "session=1");
  jar.setCookieString("https://host.example.com/", "keep=1");
  lib->appLoginType(0);
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setClientNo("c1");
  state->setMcSecret("mc");
  state->setMsgCount(4);
  state->pluginBizDataDic()["p1"] = Json::object();
  std::vector<std::string> posted;
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> tokens;
  for (const char* name : {"VelmoraRenewPluginContentNotification", "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification",
                           "VelmoraRenewMessageListNotification"})
    tokens.push_back(platform::NotificationCenter::defaultCenter().addObserverForName(
        name, nullptr, [&posted, name](const platform::Notification&) { posted.push_back(name); }));

  lib->appLogout();
  EXPECT_EQ(lib->getPersisitLoginInfo(), (Json{{"vorbId", ""}, {"ssoTicket", ""}, {"sessionSecret", ""}}));
  EXPECT_EQ(posted, (std::vector<std::string>{"VelmoraRenewPluginContentNotification",
                                              "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification",
                                              "VelmoraRenewMessageListNotification"}));
  std::vector<std::string> cookies;
  for (const auto& cookie : jar.cookies()) cookies.push_back(cookie.name);
  EXPECT_EQ(cookies, std::vector<std::string>{"keep"});
  EXPECT_TRUE(platform::Keychain::accounts(VmrUserDefaultsConfig::kKeychainService).empty());
  EXPECT_EQ(lib->loginInfo()->ssoTicket, "");
  EXPECT_EQ(state->clientNo(), "");
  EXPECT_EQ(state->mcSecret(), "");
  EXPECT_EQ(state->msgCount(), 0);
  EXPECT_TRUE(state->pluginBizDataDic().empty());
  EXPECT_EQ(VmrUserDefaultsConfig::getStrData("VelmoraLoginTimeStampKey"), "0");
  EXPECT_EQ(messages->resets, 1);
  EXPECT_EQ(plugins->menuClosed, 1);
}

// Logout and login while the keychain refuses, the stored values read back
// after it has come back: never the earlier agent's, and the refusal logged
// without a value.
TEST_F(VelmoraLibLoginTest, ARefusingKeychainLeavesNoEarlierLoginToRead) {
  const Json nothing = {{"vorbId", ""}, {"ssoTicket", ""}, {"sessionSecret", ""}};
  struct Case {
    const char* what;
    std::function<void(VelmoraLib&)> whileRefused;
  } cases[] = {
      {"logout", [](VelmoraLib& l) { l.appLogout(); }},
      {"the next agent's login",
       [](VelmoraLib& l) {
         l.loginInfo()->ssoTicket = "TGT-next";
         l.loginInfo()->sessionSecret = "secret-next";
         l.loginInfo()->vorbId = "V-next";
         l.appLoginType(0);
       }},
  };
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  for (const Case& c : cases) {
    lib->loginInfo()->ssoTicket = "TGT-4711-secret";
    lib->loginInfo()->sessionSecret = "session-secret-0815";
    lib->loginInfo()->vorbId = "V12345678";
    lib->appLoginType(0);
    ASSERT_EQ(lib->getPersisitLoginInfo()["ssoTicket"], "TGT-4711-secret") << c.what;
    platform::log::Capture capture;
    vmr::testing::VmrRefusingKeychain keychain;
    c.whileRefused(*lib);
    keychain.comeBack();
    EXPECT_EQ(lib->getPersisitLoginInfo(), nothing) << c.what;
    bool logged = false;
    for (const auto& line : capture.lines()) {
      logged = logged || line.find("keychain") != std::string::npos;
      for (const char* value : {"TGT-4711-secret", "session-secret-0815", "V12345678", "TGT-next", "secret-next"})
        EXPECT_EQ(line.find(value), std::string::npos) << line;
    }
    EXPECT_TRUE(logged) << c.what;
  }
}

TEST_F(VelmoraLibLoginTest, LoginLogsNoSecret) {
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture capture;
  pending("https://p.example.com/start");
  lib->appLoginType(1);
  lib->appLoginType(0);
  lib->appLogout();
  ASSERT_FALSE(capture.lines().empty());
  for (const auto& line : capture.lines())
    for (const char* secret : {"TGT-4711-secret", "session-secret-0815", "V12345678", "host-sha1-key", "signature=",
                               "timestamp="})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
