// The login commands, called from a page in the web container, against the
// stand-in's encrypted user principal.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/commands/login/KVInterface_CheckLoginStatus.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;

namespace {

class LoginCommandsTest : public vmr::testing::VmrContainerTest {
 protected:
  // Opens the page, with the recorders "ok2" and "fail2" besides the harness's.
  bool open() {
    if (!page->open()) return false;
    page->addRecorder("ok2");
    page->addRecorder("fail2");
    return true;
  }

  static void logIn(const std::string& ticket, const std::string& secret) {
    auto login = VelmoraLib::share()->loginInfo();
    login->ssoTicket = ticket;
    login->sessionSecret = secret;
  }

  // Calls the command and waits for `answers` recorded calls (none: the main
  // queue's ready work only); each as [function, value], a JSON text parsed.
  Json run(const std::string& method, const Json& arguments, std::size_t answers = 1) {
    page->clearRecorded();
    page->callnative(method, arguments);
    if (answers > 0) waitFor([&] { return page->recorded().size() >= answers; });
    Json out = Json::array();
    for (const Json& call : page->recorded()) {
      Json value = call[2];
      if (value.is_string()) {
        auto parsed = Json::parse(value.get<std::string>(), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_structured()) value = parsed;
      }
      out.push_back(Json::array({call[0], value}));
    }
    return out;
  }
  Json one(const std::string& method, const Json& parameters) {
    Json got = run(method, Json::array({"ok", "fail", parameters}));
    return got.size() == 1 ? got[0] : got;
  }
  static Json report1004() {
    return Json::array(
        {"onCallVmrNativeError", {{"errorCode", "1004"}, {"errorMsg", VmrWebViewBridge::errorMessageForCode(1004)}}});
  }
  // The page on another host than the plug-in's.
  void openUntrusted() {
    page = std::make_unique<standin::VmrContainerHarness>(*server);
    page->item()->h5BaseUrl = "http://plugins.example.com/harness";
    ASSERT_TRUE(open());
  }
};

TEST_F(LoginCommandsTest, ShortArraysAndWrongParametersAreReported) {
  ASSERT_TRUE(open());
  expectRefusedWith1004({
      {"getSSOLogin", Json::array({"ok", "fail"})},       {"getSSOLogin", Json::array({"ok", "fail", "x"})},
      {"loginUpgrade", Json::array({"ok", "fail"})},      {"notifyLogin", Json::array({"ok", "fail", Json::array()})},
      {"checkLoginStatus", Json::array({"ok", "fail"})},  {"sendMessage", Json::array({"ok", "fail"})},
      {"sendMessage", Json::array({"ok", "fail", Json::array()})},
      {"sendMessage", Json::array({"ok", "fail", {{"name", "getSSOTicket"}}})},
      {"getReturnURL", Json::array({"ok", "fail", "x"})},
  });
  EXPECT_TRUE(principal->principalOutcomes().empty());
}

TEST_F(LoginCommandsTest, LoginStatusFromTheUserPrincipal) {
  ASSERT_TRUE(open());
  struct Case {
    Json principal;  // nothing: an agent the server does not know
    const char* status;
    const char* clientNo;
    const char* memberId;
  } cases[] = {
      {{{"code", "0"}, {"loginType", "15-02"}, {"ruqClientNo", "C9"}, {"sourceMemberId", "M9"}}, "1", "C9", "M9"},
      {{{"code", "0"}, {"loginType", "15-03"}}, "2", "", ""},
      {{{"code", "0"}, {"loginType", "16-02"}}, "3", "", ""},
      {{{"code", "0"}, {"loginType", "X"}}, "3", "", ""},
      {{{"code", "0"}, {"loginType", "15-09"}, {"ruqClientNo", 7}}, "0", "", ""},
      {{{"code", "0"}}, "0", "", ""},
      {{{"code", "1"}, {"loginType", "15"}}, "0", "", ""},
      {nullptr, "4", "", ""},  // kVmrUserPrincipalBySignException while a ticket is held
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string ticket = "ticket-" + std::to_string(++n);
    logIn(ticket, "secret");
    if (!c.principal.is_null()) principal->addAgent({ticket, "secret", c.principal});
    const Json got = run("checkLoginStatus", Json::array({"ok", "fail", Json::object()}));
    EXPECT_EQ(got, Json::array({Json::array(
                       {"ok", {{"loginStatus", c.status}, {"clientNo", c.clientNo}, {"memberId", c.memberId}}})}))
        << c.principal.dump();
  }

  // Without a ticket nothing is sent: "kVmrUserUnLogin" gives 0.
  logIn("", "");
  const std::size_t sent = principal->principalOutcomes().size();
  EXPECT_EQ(run("checkLoginStatus", Json::array({"ok", "fail", Json::object()})),
            Json::array({Json::array({"ok", {{"loginStatus", "0"}, {"clientNo", ""}, {"memberId", ""}}})}));
  EXPECT_EQ(principal->principalOutcomes().size(), sent);
  EXPECT_EQ(KVInterface_CheckLoginStatus::sharedKVInterface_CheckLoginStatus()->pendingRequests(), 0u);

  // A failed request: the failure text.
  logIn("ticket-1", "secret");
  sdk->setActionHandler("getuserprincipalbysign",
                        [](const standin::RecordedRequest&) { return standin::Reply::statusOnly(500); });
  EXPECT_EQ(run("checkLoginStatus", Json::array({"ok", "fail", Json::object()})),
            Json::array({Json::array({"fail", "UserPrincipalBySign接口返回错误"})}));
}

TEST_F(LoginCommandsTest, TwoCallsEachGetTheirOwnAnswer) {
  ASSERT_TRUE(open());
  logIn("ticket-a", "secret");
  principal->addAgent({"ticket-a", "secret", {{"code", "0"}, {"loginType", "15-02"}}});
  page->clearRecorded();
  page->callnative("checkLoginStatus", Json::array({"ok", "fail", Json::object()}));
  page->callnative("checkLoginStatus", Json::array({"ok2", "fail2", Json::object()}));
  ASSERT_TRUE(waitFor([&] { return page->recorded().size() >= 2; }));
  std::multiset<std::string> functions;
  for (const Json& call : page->recorded()) functions.insert(call[0].get<std::string>());
  EXPECT_EQ(functions, (std::multiset<std::string>{"ok", "ok2"}));
  EXPECT_EQ(KVInterface_CheckLoginStatus::sharedKVInterface_CheckLoginStatus()->argsArray(),
            Json::array({"ok2", "fail2", Json::object()}));
}

TEST_F(LoginCommandsTest, SendMessageAnswersByName) {
  ASSERT_TRUE(open());
  logIn("ticket-a", "secret");
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("3.2.0");
  VelmoraLib::share()->appInfo()->appId = "host-7";

  // Any letter case; the ticket, a signature and its time stamp.
  Json got = one("sendMessage", Json::array({"GETSSOTICKET"}));
  ASSERT_EQ(got[0], "ok");
  EXPECT_EQ(got[1]["SSOTicket"], "ticket-a");
  EXPECT_FALSE(got[1]["signature"].get<std::string>().empty());
  EXPECT_EQ(got[1]["timestamp"].get<std::string>().size(), 13u);

  got = one("sendMessage", Json::array({"getDeviceInfo"}));
  EXPECT_EQ(got[1]["deviceId"], KVInterface_Statistics::getDeviceID());
  EXPECT_EQ(got[1]["velMoraSdkVersion"], "3.2.0");
  EXPECT_EQ(got[1]["appId"], "host-7");
  EXPECT_EQ(got[1]["osVersion"], "9.3");

  got = one("sendMessage", Json::array({"getSSOToken"}));
  std::vector<std::string> keys;
  for (auto& [key, value] : got[1].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"vorb_sso_once_token", "deviceId", "deviceType", "osVersion",
                                            "sdkVersion", "appId", "appVersion"}));
  EXPECT_FALSE(got[1]["vorb_sso_once_token"].get<std::string>().empty());

  struct Points {
    Json entry;  // the points plug-in's business content; null for none
    const char* points;
    const char* isBind;
  } cases[] = {
      {nullptr, "", "false"},
      {{{"resultCode", "0"}, {"pluginUid", "jq02100000000_02_JF"}, {"bizData", "120"}}, "120", "true"},
      {{{"resultCode", "0"}, {"pluginUid", "JQ02100000000_02_JF"}, {"bizData", {{"n", 1}}}}, "", "true"},
      {{{"resultCode", "0"}, {"pluginUid", "JQ02100000000_02_JF"}, {"bizData", ""}}, "", "false"},
      {{{"resultCode", "1"}, {"pluginUid", "JQ02100000000_02_JF"}, {"bizData", "120"}}, "", "false"},
  };
  for (const auto& c : cases) {
    Json content = Json::object();
    if (!c.entry.is_null()) content["JQ02100000000_02_JF"] = c.entry;
    VmrGlobalVar::sharedVmrGlobalVar()->setPluginBizDataDic(content);
    EXPECT_EQ(one("sendMessage", Json::array({"getXUQPoints"})),
              Json::array({"ok", {{"points", c.points}, {"isBind", c.isBind}}}))
        << c.entry.dump();
  }
  EXPECT_TRUE(run("sendMessage", Json::array({"ok", "fail", Json::array({"getEverything"})}), 0).empty());
}

TEST_F(LoginCommandsTest, TheLoginTakenFromThePage) {
  ASSERT_TRUE(open());
  logIn("old-ticket", "old-secret");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setClientNo("C-1");
  state->setMcSecret("mc");

  // An empty ticket changes nothing.
  EXPECT_EQ(one("notifyLogin", {{"SSOTicket", ""}}), Json::array({"ok", "getSSOLogin---Success"}));
  EXPECT_EQ(VelmoraLib::share()->loginInfo()->ssoTicket, "old-ticket");
  EXPECT_EQ(state->clientNo(), "C-1");
  EXPECT_TRUE(state->isRUQUser());

  EXPECT_EQ(one("notifyLogin", {{"vorbId", "v-9"}, {"key", "secret-9"}, {"SSOTicket", "ticket-9"}}),
            Json::array({"ok", "getSSOLogin---Success"}));
  auto login = VelmoraLib::share()->loginInfo();
  EXPECT_EQ(login->ssoTicket, "ticket-9");
  EXPECT_EQ(login->sessionSecret, "secret-9");
  EXPECT_EQ(login->vorbId, "v-9");
  EXPECT_EQ(state->clientNo(), "");
  EXPECT_EQ(state->mcSecret(), "");

  platform::clock::setWallTime(1768444200.5);
  EXPECT_EQ(one("loginUpgrade", Json::object()), Json::array({"ok", "success"}));
  EXPECT_EQ(VmrUserDefaultsConfig::getStrData("VelmoraLoginTimeStampKey"), "1768444200500");
}

TEST_F(LoginCommandsTest, UntrustedPagesGetTheFailureAnswersAndNothingChanges) {
  openUntrusted();
  logIn("ticket-a", "secret-a");
  principal->addAgent({"ticket-a", "secret-a", {{"code", "0"}, {"loginType", "15-02"}}});
  EXPECT_EQ(one("notifyLogin", {{"SSOTicket", "evil"}, {"key", "evil"}}), report1004());
  EXPECT_EQ(one("loginUpgrade", Json::object()), report1004());
  EXPECT_EQ(VelmoraLib::share()->loginInfo()->ssoTicket, "ticket-a");
  EXPECT_EQ(VelmoraLib::share()->loginInfo()->sessionSecret, "secret-a");
  EXPECT_FALSE(VmrUserDefaultsConfig::getStrData("VelmoraLoginTimeStampKey"));
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->isRUQUser());

  EXPECT_EQ(one("checkLoginStatus", Json::object()), Json::array({"fail", "UserPrincipalBySign接口返回错误"}));
  EXPECT_TRUE(principal->principalOutcomes().empty());
  EXPECT_EQ(one("sendMessage", Json::array({"getSSOTicket"})),
            Json::array({"fail", {{"errorCode", "2000"}, {"errorMsg", "获取SSOTicket"}}}));
  EXPECT_EQ(one("sendMessage", Json::array({"getSSOToken"})),
            Json::array({"fail", {{"errorCode", "2000"}, {"errorMsg", "获取诺维通登录信息失败"}}}));
  EXPECT_EQ(one("sendMessage", Json::array({"getDeviceInfo"})),
            Json::array({"fail", {{"errorCode", "2000"}, {"errorMsg", "获取设备的基本信息失败"}}}))
      << "the device id is the agent's";
  EXPECT_EQ(one("sendMessage", Json::array({"getXUQPoints"})),
            Json::array({"fail", {{"errorCode", "2001"}, {"errorMsg", "获取诺维通积分失败"}}}));
  EXPECT_EQ(one("getSSOLogin", {{"redirectURL", "https://evil.example.net/after"}}), report1004());
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->redirectURL(), "");
  EXPECT_EQ(one("getReturnURL", Json::object()), report1004());
}

TEST_F(LoginCommandsTest, ReturnAddressAndTheLoginHandOff) {
  ASSERT_TRUE(open());
  EXPECT_EQ(one("getReturnURL", Json::object()), Json::array({"ok", {{"returnURL", page->pageUrl()}}}));
  VmrGlobalVar::sharedVmrGlobalVar()->setRedirectURL("https://plugins.example.com/after");
  EXPECT_EQ(one("getReturnURL", {{"ignored", 1}}),
            Json::array({"ok", {{"returnURL", "https://plugins.example.com/after"}}}));

  // While a ticket is held the tiles' login-bound content goes and the host is asked to log in.
  logIn("ticket-a", "secret");
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginBizDataDic({{"p", {{"bizData", "1"}}}});
  std::vector<std::string> posted;
  auto& center = platform::NotificationCenter::defaultCenter();
  auto a = center.addObserverForName("VelmoraRenewPluginContentNotification", nullptr,
                                     [&](const platform::Notification& n) { posted.push_back(n.name); });
  auto b = center.addObserverForName("VelmoraRUQNotLoginOrLogoutOrTimeOutNotification", nullptr,
                                     [&](const platform::Notification& n) { posted.push_back(n.name); });
  EXPECT_EQ(one("getSSOLogin", {{"redirectURL", "https://plugins.example.com/next"}}),
            Json::array({"ok", "getSSOLogin---Success"}));
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->redirectURL(), "https://plugins.example.com/next");
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDic(), Json::object());
  // (The closing with type 0 asks the host to log in once more when it is done.)
  posted.resize(std::min<std::size_t>(posted.size(), 2));
  EXPECT_EQ(posted, (std::vector<std::string>{"VelmoraRenewPluginContentNotification",
                                              "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification"}));
  waitFor([&] { return page->controller()->presentingViewController() == nullptr; });
  EXPECT_EQ(page->controller()->presentingViewController(), nullptr) << "the page closed";
}

}  // namespace
