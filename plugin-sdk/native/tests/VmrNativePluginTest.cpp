#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/params/VmrEncode.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/native/VmrGetPluginTool.h"
#include "plugin-sdk/native/VmrInterfaceForNativeBean.h"
#include "plugin-sdk/native/VmrNativeVPPlugin.h"
#include "plugin-sdk/native/VmrNativeWiFiPlugin.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

namespace {

using platform::Json;

class FakeWiFiPlugin : public VmrNativeWiFiPlugin {
 public:
  std::shared_ptr<platform::ui::ViewController> initWithRegisterInfo(const Json& info,
                                                                     const std::string& env) override {
    registerInfo = info;
    environment = env;
    return std::static_pointer_cast<platform::ui::ViewController>(shared_from_this());
  }
  Json registerInfo;
  std::string environment;
};

class FakeVPPlugin : public VmrNativeVPPlugin {
 public:
  void setParamDict(const Json& params) override { paramDict = params; }
  void setEnvironment(const std::string& env) override { environment = env; }
  Json paramDict;
  std::string environment;
};

// The plug-in opener as the native entry sees it.
class RecordingOpener : public VmrPluginCenterSeam {
 public:
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override {
    opened.push_back(item->url);
    openedBadNetwork.push_back(item->url4BadNetWork);
    withLogin.push_back(isNeedBackLogin);
  }
  void closePluginView() override { ++closes; }
  std::vector<std::string> opened, openedBadNetwork;
  std::vector<bool> withLogin;
  int closes = 0;
};

std::shared_ptr<VmrPluginListItem> itemAt(const std::string& url, const std::string& id = "p-1") {
  auto item = std::make_shared<VmrPluginListItem>();
  item->url = url;
  item->pluginUid = id;
  return item;
}

// The query of an address as name -> value, decoded.
std::map<std::string, std::string> queryOf(const std::string& url) {
  std::map<std::string, std::string> out;
  const auto q = url.find('?');
  if (q == std::string::npos) return out;
  for (const auto& pair : platform::text::split(url.substr(q + 1), "&")) {
    const auto eq = pair.find('=');
    out[pair.substr(0, eq)] =
        eq == std::string::npos ? "" : platform::url::percentDecode(pair.substr(eq + 1)).value_or("?");
  }
  return out;
}

class VmrNativePluginTest : public vmr::testing::VmrContainerTest {
 protected:
  void useOpener() {
    opener = std::make_shared<RecordingOpener>();
    VmrPluginCenterSeam::install(opener);
  }
  std::shared_ptr<RecordingOpener> opener;
};

TEST_F(VmrNativePluginTest, TheAddressDecidesTheKind) {
  struct Case {
    std::string url;
    VmrPluginType type;
  } cases[] = {
      {"redirecttosdknativeplugin://wifi", VmrPluginType::NativeWiFi},
      {"  redirecttosdknativeplugin://wifi\n", VmrPluginType::NativeWiFi},
      {"redirecttosdknativeplugin://WIFI", VmrPluginType::Web},
      {"redirecttosdknativeplugin://vp", VmrPluginType::NativeVP},
      {"redirecttosdknativeplugin://vp?x=1", VmrPluginType::Web},
      {"https://h.example.com/index.html", VmrPluginType::Web},
  };
  for (const auto& c : cases) EXPECT_EQ(VmrGetPluginTool::getPluginTypeEnumByPluginURL(c.url), c.type) << c.url;
}

TEST_F(VmrNativePluginTest, EachKindGetsItsController) {
  auto web = itemAt(server->url("/p/index.html"));
  auto page = VmrGetPluginTool::getPluginViewControllerWithPluginListItem(web);
  ASSERT_TRUE(std::dynamic_pointer_cast<VmrWebViewController>(page));
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->webViewController(), page);
  EXPECT_FALSE(web->lastDownloadHtmlCacheVersionFileTime.empty());
  // The page never opened: the global state lets it go (the controller holds the state).
  VmrGlobalVar::sharedVmrGlobalVar()->setWebViewController(nullptr);

  // No native class registered: no controller.
  EXPECT_FALSE(VmrGetPluginTool::getPluginViewControllerWithPluginListItem(itemAt(VmrGetPluginTool::wifiPluginURL())));
  EXPECT_FALSE(VmrGetPluginTool::getPluginViewControllerWithPluginListItem(itemAt(VmrGetPluginTool::vpPluginURL())));

  platform::ClassRegistry::registerClass<VmrNativeWiFiPlugin>(
      VmrNativeWiFiPlugin::kClassName,
      std::function<std::shared_ptr<VmrNativeWiFiPlugin>()>([] { return std::make_shared<FakeWiFiPlugin>(); }));
  platform::ClassRegistry::registerClass<VmrNativeVPPlugin>(
      VmrNativeVPPlugin::kClassName,
      std::function<std::shared_ptr<VmrNativeVPPlugin>()>([] { return std::make_shared<FakeVPPlugin>(); }));
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(3);
  auto wifi = std::dynamic_pointer_cast<FakeWiFiPlugin>(
      VmrGetPluginTool::getPluginViewControllerWithPluginListItem(itemAt(VmrGetPluginTool::wifiPluginURL())));
  ASSERT_TRUE(wifi);
  EXPECT_EQ(wifi->environment, "1");
  EXPECT_EQ(wifi->registerInfo["bundKey"], VmrEnvTools::sharedVmrEnvTools()->getThirdData(0).value());
  auto vp = std::dynamic_pointer_cast<FakeVPPlugin>(
      VmrGetPluginTool::getPluginViewControllerWithPluginListItem(itemAt(VmrGetPluginTool::vpPluginURL())));
  ASSERT_TRUE(vp);
  EXPECT_EQ(vp->environment, "1");
  EXPECT_EQ(vp->paramDict.size(), 10u);
}

TEST_F(VmrNativePluginTest, TheVersionFileIsAskedAtMostEveryTenMinutes) {
  auto item = itemAt("https://h.example.com/index.html");
  EXPECT_TRUE(VmrGetPluginTool::isDownloadVersionFile(item));
  EXPECT_EQ(item->lastDownloadHtmlCacheVersionFileTime, "2026-01-15 10:30:00");
  platform::RunLoop::main().advance(599);
  EXPECT_FALSE(VmrGetPluginTool::isDownloadVersionFile(item));
  EXPECT_EQ(item->lastDownloadHtmlCacheVersionFileTime, "2026-01-15 10:30:00");
  platform::RunLoop::main().advance(1);
  EXPECT_TRUE(VmrGetPluginTool::isDownloadVersionFile(item));
  EXPECT_EQ(item->lastDownloadHtmlCacheVersionFileTime, "2026-01-15 10:40:00");

  item->lastDownloadHtmlCacheVersionFileTime = "2026-01-15 12:00:00";  // ahead of now
  EXPECT_FALSE(VmrGetPluginTool::isDownloadVersionFile(item));
  item->lastDownloadHtmlCacheVersionFileTime = "yesterday";
  EXPECT_TRUE(VmrGetPluginTool::isDownloadVersionFile(item));
  EXPECT_TRUE(VmrGetPluginTool::isDownloadVersionFile(nullptr));
}

TEST_F(VmrNativePluginTest, EnvironmentNumbersAndParameters) {
  const int wifi[] = {2, 0, 0, 1}, vp[] = {1, 0, 0, 1};
  for (unsigned env = 0; env < 4; ++env) {
    VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(env);
    EXPECT_EQ(VmrGetPluginTool::configWiFiEnv(), wifi[env]) << env;
    EXPECT_EQ(VmrGetPluginTool::configVPEnv(), vp[env]) << env;
  }
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(9);
  EXPECT_EQ(VmrGetPluginTool::configWiFiEnv(), 2);
  EXPECT_EQ(VmrGetPluginTool::configVPEnv(), 1);

  auto lib = VelmoraLib::share();
  lib->appInfo()->appId = "JQ01";
  lib->loginInfo()->vorbId = "V1";
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginListItem(itemAt("https://h.example.com", "target-9"));
  Json params = VmrGetPluginTool::getParamDict();
  EXPECT_EQ(params["sourceAppid"], "JQ01");
  EXPECT_EQ(params["targetAppId"], "target-9");
  EXPECT_EQ(params["vorbid"], "V1");
  EXPECT_EQ(params["pushType"], "");
  for (const char* key : {"ssoTicket", "signature", "timestamp"}) EXPECT_EQ(params[key], "") << key;

  lib->loginInfo()->ssoTicket = "TGT-1";
  lib->loginInfo()->sessionSecret = "secret";
  params = VmrGetPluginTool::getParamDict();
  EXPECT_EQ(params["ssoTicket"], "TGT-1");
  EXPECT_EQ(params["signature"],
            KVInterface_Crypt::Encrypt_HmacSha1("secret", "TGT-1" + params["timestamp"].get<std::string>()).value());
}

TEST_F(VmrNativePluginTest, CloseTypesActAfterTheViewIsClosed) {
  useOpener();
  int loginAsked = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      VmrTools::kNotLoginNotification, nullptr, [&](const platform::Notification&) { ++loginAsked; });
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setPluginListItem(itemAt("https://h.example.com"));
  state->setPluginOpenType("2");
  VmrInterfaceForNativeBean::vmrNativePluginCloseWithType(8004, Json::object());
  EXPECT_EQ(opener->closes, 1);
  EXPECT_TRUE(state->pluginListItem());
  VmrInterfaceForNativeBean::vmrNativePluginCloseWithType(8001, Json::object());
  EXPECT_EQ(opener->closes, 2);
  EXPECT_FALSE(state->pluginListItem());
  EXPECT_EQ(state->pluginOpenType(), "");
  EXPECT_EQ(loginAsked, 0);
  VmrInterfaceForNativeBean::vmrNativePluginCloseWithType(8000, Json::object());
  EXPECT_EQ(loginAsked, 1);
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(VmrNativePluginTest, ThePageCallRunsOnlyPlainNamesAndRealJson) {
  ASSERT_TRUE(page->open());
  struct Case {
    const char* name;
    Json dict;
    Json recorded;
  } cases[] = {
      {"a text with a quote",
       {{"jsName", "ok"}, {"jsonObjString", "it's \\ \"x\""}, {"isJsonObject", "NO"}},
       Json::array({Json::array({"ok", "string", "it's \\ \"x\""})})},
      {"an object",
       {{"jsName", "ok"}, {"jsonObjString", "{\"a\":[1,2]}"}, {"isJsonObject", "YES"}},
       Json::array({Json::array({"ok", "object", {{"a", {1, 2}}}})})},
      {"a bad name", {{"jsName", "ok();fail"}, {"jsonObjString", "x"}}, Json::array()},
      {"a bad JSON", {{"jsName", "ok"}, {"jsonObjString", "1);fail(2"}, {"isJsonObject", "YES"}}, Json::array()},
      {"no name", {{"jsonObjString", "x"}}, Json::array()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page->clearRecorded();
    VmrInterfaceForNativeBean::vmrNativePluginCallH5(c.dict);
    EXPECT_EQ(page->recorded(), c.recorded);
  }
  VmrGlobalVar::sharedVmrGlobalVar()->setWebViewController(nullptr);
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture log;
  VmrInterfaceForNativeBean::vmrNativePluginCallH5({{"jsName", "ok"}, {"jsonObjString", "x"}});
  EXPECT_TRUE(log.contains("维莫拉SDK当前不存在WebView"));
}

TEST_F(VmrNativePluginTest, TheUnifiedLoginPageOpensAndTheItemKeepsItsAddress) {
  useOpener();
  auto item = itemAt("https://h.example.com/p?x=1");
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginListItem(item);
  VmrInterfaceForNativeBean::getZQWRUQLoginWebViewToLoginWithParams({{"zqwLoginURL", "https://login.example.com/z"}});
  ASSERT_EQ(opener->opened, std::vector<std::string>{"https://login.example.com/z"});
  EXPECT_EQ(opener->openedBadNetwork[0], "https://login.example.com/z");
  EXPECT_EQ(opener->withLogin[0], false);
  EXPECT_EQ(item->url, "https://h.example.com/p?x=1");

  VmrInterfaceForNativeBean::getZQWRUQLoginWebViewToLoginWithParams({{"acessticket", "AT-1"},
                                                                     {"appid", "A 1"},
                                                                     {"securityKey", "key-1"},
                                                                     {"targetAppId", "T1"},
                                                                     {"loginType", " 2\n"}});
  ASSERT_EQ(opener->opened.size(), 2u);
  const std::string& url = opener->opened[1];
  EXPECT_EQ(url.substr(0, url.find('?')), VmrTools::getRuqLoginUrl().value());
  EXPECT_NE(url.find("&registerURL=&signType=SHA1&signature="), std::string::npos);
  auto query = queryOf(url);
  EXPECT_EQ(query["appId"], "A 1");
  EXPECT_EQ(query["vorbAppId"], "T1");
  EXPECT_EQ(query["returnURL"], "https://h.example.com/p?x=1");
  EXPECT_EQ(query["acessticket"], "AT-1");
  EXPECT_EQ(query["loginType"], "2");
  const std::string context = "appId=A 1&timestamp=" + query["timestamp"] +
                              "&vorbAppId=T1&returnURL=" + "https://h.example.com/p?x=1&registerURL=&loginType=2";
  EXPECT_EQ(query["signature"], KVInterface_Crypt::Encrypt_HmacSha1("key-1", context).value());
  EXPECT_EQ(item->url, "https://h.example.com/p?x=1");

  VmrGlobalVar::sharedVmrGlobalVar()->setPluginListItem(nullptr);
  VmrInterfaceForNativeBean::getZQWRUQLoginWebViewToLoginWithParams({{"zqwLoginURL", "https://login.example.com/z"}});
  EXPECT_EQ(opener->opened.size(), 2u);
}

TEST_F(VmrNativePluginTest, TheAddPhonePageNamesTheAppByThePlugin) {
  useOpener();
  struct Case {
    std::string url, appId;
  } cases[] = {{VmrGetPluginTool::wifiPluginURL(), "10167"}, {"https://h.example.com/p", "10166"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appId);
    opener->opened.clear();
    VmrGlobalVar::sharedVmrGlobalVar()->setPluginListItem(itemAt(c.url, "uid-7"));
    VmrInterfaceForNativeBean::getAddRuqPhoneWebViewWithParams({{"acessticket", "AT-2"}, {"securityKey", "key-2"}});
    ASSERT_EQ(opener->opened.size(), 1u);
    const std::string& url = opener->opened[0];
    EXPECT_EQ(url.substr(0, url.find('?')),
              VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kRuqUpgrade).value());
    auto query = queryOf(url);
    EXPECT_EQ(query["appId"], c.appId);
    EXPECT_EQ(query["vorbAppId"], "uid-7");
    EXPECT_EQ(query["accessTicket"], "AT-2");
    EXPECT_EQ(query["returnURL"], c.url);
    EXPECT_EQ(query["upgradeFlag"], "32");
    const std::string context = "appId=" + c.appId + "&timestamp=" + query["timestamp"] +
                                "&vorbAppId=uid-7&returnURL=" + c.url + "&upgradeFlag=32";
    EXPECT_EQ(query["signature"], KVInterface_Crypt::Encrypt_HmacSha1("key-2", context).value());
  }
  opener->opened.clear();
  VmrInterfaceForNativeBean::getAddRuqPhoneWebViewWithParams({{"acessticket", "AT-2"}});
  EXPECT_TRUE(opener->opened.empty());
}

}  // namespace
