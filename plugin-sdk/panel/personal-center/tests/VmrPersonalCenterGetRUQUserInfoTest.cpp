#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterGetRUQUserInfo.h"
#include "standin/servers/PanelUserInfoServer.h"

namespace {

using platform::Json;
using standin::PanelUserInfoServer;
using standin::Reply;
using standin::SdkEnvelope;

constexpr const char* kTicket = "TGT-agent-9";
constexpr const char* kSecret = "secret-of-agent-9";

Json userInfo(const std::string& isRUQUser) {
  return {
      {"name", "李四"}, {"headurl", "https://img.example/p/9.png"}, {"accessTicket", "AT-9"}, {"isRUQUser", isRUQUser}};
}

class VmrPersonalCenterGetRUQUserInfoTest : public vmr::testing::VmrServerTest {
 protected:
  // The base set-up comes first because the server is built on its sdk. The settings must list at
  // least two environments, as keys are made with the passwords of the first two. If no server key
  // results, the fatal assertion ends the set-up and the test body is not run.
  void SetUp() override {
    VmrServerTest::SetUp();
    const auto& envs = VmrSettings::current().environments;
    keys = PanelUserInfoServer::makeKeys(platform::sandbox::tmp() + "/Host.app/VelmoraSDKBundle.bundle",
                                         envs[0].pkcs12Password, envs[1].pkcs12Password);
    ASSERT_FALSE(keys.serverKeyPem.empty());
    userInfoServer = std::make_unique<PanelUserInfoServer>(*sdk, keys, VmrSettings::current().aesIV);
    setAgentInfo(userInfo("Y"));
    auto login = VelmoraLib::share()->loginInfo();
    login->ssoTicket = kTicket;
    login->sessionSecret = kSecret;
    observer = platform::NotificationCenter::defaultCenter().addObserverForName(
        VmrPersonalCenterGetRUQUserInfo::kUserInfoNotification, nullptr,
        [this](const platform::Notification& n) { posted.push_back(n.userInfo); });
  }
  // The observer's callback captures this, so it is dropped first; the server refers to the sdk
  // and goes before the base tears down.
  void TearDown() override {
    observer.reset();
    userInfoServer.reset();
    VmrServerTest::TearDown();
  }
  void setAgentInfo(const Json& info) { userInfoServer->addAgent({kTicket, kSecret, info}); }
  // One request, run until its instance has handled the reply and posted.
  void request() {
    auto instance = VmrPersonalCenterGetRUQUserInfo::create();
    // The weak pointer shows when the exchange is over: after the reset below, only the pending
    // work can still own the instance. When nothing is sent there is no such owner, and the wait
    // ends at once.
    std::weak_ptr<VmrPersonalCenterGetRUQUserInfo> alive = instance;
    instance->requestUserInfo();
    instance.reset();
    EXPECT_TRUE(waitFor([&] { return alive.expired(); }));
  }
  // A new server and the agent's own login, for the next case.
  void restart() {
    // Assignment alone would construct the new server before destroying the old one, leaving both
    // on the same sdk for a moment.
    userInfoServer.reset();
    userInfoServer = std::make_unique<PanelUserInfoServer>(*sdk, keys, VmrSettings::current().aesIV);
    setAgentInfo(userInfo("Y"));
    VelmoraLib::share()->loginInfo()->ssoTicket = kTicket;
    VelmoraLib::share()->loginInfo()->sessionSecret = kSecret;
  }
  bool isRUQUser() const { return VmrGlobalVar::sharedVmrGlobalVar()->isRUQUser(); }

  PanelUserInfoServer::Keys keys;
  std::unique_ptr<PanelUserInfoServer> userInfoServer;
  std::shared_ptr<platform::NotificationCenter::Token> observer;
  std::vector<Json> posted;
};

TEST_F(VmrPersonalCenterGetRUQUserInfoTest, TheFlagAndTheNotificationFollowTheReply) {
  struct Case {
    const char* isRUQUser;
    bool flag;
  };
  // Only the single letter Y, in either case, counts as yes; "YES" and the empty text give false.
  for (const Case& c : {Case{"Y", true}, Case{"y", true}, Case{"N", false}, Case{"", false}, Case{"YES", false}}) {
    SCOPED_TRACE(c.isRUQUser);
    // Starting from the opposite value proves that the reply wrote the flag: for "N" it begins
    // true and must be cleared.
    VmrGlobalVar::sharedVmrGlobalVar()->setIsRUQUser(!c.flag);
    posted.clear();
    setAgentInfo(userInfo(c.isRUQUser));
    request();
    EXPECT_EQ(isRUQUser(), c.flag);
    // The notification carries name and picture address only, not the access ticket or the flag,
    // and a false flag posts nothing.
    if (c.flag)
      EXPECT_EQ(posted, (std::vector<Json>{{{"name", "李四"}, {"headurl", "https://img.example/p/9.png"}}}));
    else
      EXPECT_TRUE(posted.empty());
  }
  // The last request of the loop stands for all of them. The ticket must not be readable in the
  // outer form; it is expected in the inner parameters, whose two time fields must agree.
  const auto form = sdk->requestsFor(PanelUserInfoServer::kAction).back();
  EXPECT_EQ(form.formValue("access_type"), "3");
  EXPECT_EQ(form.formValue("appName"), "JQ01100000000_02_GRZX");
  EXPECT_EQ(form.formValue("access_t").find(kTicket), std::string::npos);
  const Json inner = userInfoServer->lastInnerParameters();
  EXPECT_EQ(inner["appName"], "JQ01100000000_02_GRZX");
  EXPECT_EQ(inner["ssoTicket"], kTicket);
  EXPECT_EQ(inner["timestamp"], inner["_t"]);
}

// A name of the wrong type (the number 7) and an absent headurl are treated alike: both become
// empty texts, and the notification is still posted.
TEST_F(VmrPersonalCenterGetRUQUserInfoTest, MissingNameAndAddressPostEmptyTexts) {
  setAgentInfo({{"isRUQUser", "Y"}, {"name", 7}});
  request();
  EXPECT_EQ(posted, (std::vector<Json>{{{"name", ""}, {"headurl", ""}}}));
}

TEST_F(VmrPersonalCenterGetRUQUserInfoTest, WithoutTicketOrSecretNothingIsSent) {
  // Each pair blanks one half of the login, so either one missing is enough to stop the request.
  for (const auto& [ticket, secret] : {std::pair{"", kSecret}, std::pair{kTicket, ""}}) {
    VelmoraLib::share()->loginInfo()->ssoTicket = ticket;
    VelmoraLib::share()->loginInfo()->sessionSecret = secret;
    request();
  }
  EXPECT_TRUE(sdk->requestsFor(PanelUserInfoServer::kAction).empty());
  EXPECT_TRUE(posted.empty());
}

// A failed exchange must leave the flag as it was, unlike a valid "N", which clears it. Each case
// changes one thing after restart(), so the rest of the exchange stays valid.
TEST_F(VmrPersonalCenterGetRUQUserInfoTest, RefusedRequestsAndBadRepliesChangeNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"wrong signature", [] { VelmoraLib::share()->loginInfo()->sessionSecret = "another secret"; }},
      {"unknown ticket", [] { VelmoraLib::share()->loginInfo()->ssoTicket = "TGT-unknown"; }},
      {"error code", [this] { userInfoServer->setErrorCode("910005"); }},
      {"data no dictionary",
       [this] {
         userInfoServer->setDecryptedReply(Json{{"data", "李四"}});
       }},
      {"decrypted no JSON", [this] { userInfoServer->setDecryptedReply(Json("李四")); }},
      {"no JSON",
       [this] {
         sdk->setActionHandler(PanelUserInfoServer::kAction, [](const auto&) { return Reply::text("<html>"); });
       }},
      {"data no text",
       [this] {
         sdk->setActionHandler(PanelUserInfoServer::kAction,
                               [](const auto&) { return Reply::json(R"({"code":"0","data":{"a":1}})"); });
       }},
      {"cipher no Base64",
       [this] {
         sdk->setActionHandler(PanelUserInfoServer::kAction,
                               [](const auto&) { return Reply::json(R"({"code":"0","data":"not base64!"})"); });
       }},
      {"server failure",
       [this] {
         sdk->setActionHandler(PanelUserInfoServer::kAction, [](const auto&) { return Reply::statusOnly(500); });
       }},
  };
  // Logging is switched on so that the search below has the failure paths' output to look through.
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // The flag starts true because a failure wrongly handled as "not a RUQ user" would then show.
    VmrGlobalVar::sharedVmrGlobalVar()->setIsRUQUser(true);
    c.arrange();
    platform::log::Capture capture;
    request();
    EXPECT_TRUE(isRUQUser());
    EXPECT_TRUE(posted.empty());
    for (const auto& line : capture.lines())
      for (const char* secret : {kTicket, kSecret, "李四", "AT-9", "img.example"})
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

TEST_F(VmrPersonalCenterGetRUQUserInfoTest, TheServerRefusesAWrongSignatureOrTicket) {
  VelmoraLib::share()->loginInfo()->sessionSecret = "another secret";
  request();
  VelmoraLib::share()->loginInfo()->sessionSecret = kSecret;
  VelmoraLib::share()->loginInfo()->ssoTicket = "TGT-unknown";
  request();
  // The client looks the same after both refusals, so the server's own record tells them apart.
  // The secret is restored before the second request, leaving the ticket as its only fault.
  EXPECT_EQ(userInfoServer->outcomes(),
            (std::vector<std::string>{"1: the user signature does not match", "1: unknown ticket"}));
}

TEST_F(VmrPersonalCenterGetRUQUserInfoTest, AnOlderReplyFailsUnderANewerKey) {
  auto older = VmrPersonalCenterGetRUQUserInfo::create();
  auto newer = VmrPersonalCenterGetRUQUserInfo::create();
  // Building the parameters gives each instance its own random key, and a reply opens only in the
  // instance whose key sealed it.
  older->getParameterDic();
  newer->getParameterDic();
  ASSERT_NE(older->randomPublicKey(), newer->randomPublicKey());
  SdkEnvelope envelope(keys.serverKeyPem, keys.sdkCertificatePem, VmrSettings::current().aesIV);
  const std::string cipher = envelope.seal(Json{{"data", userInfo("Y")}}.dump(), older->randomPublicKey(), "\r\n");

  newer->handleUserInfoResult(cipher);
  // Draining the main queue first gives a wrongly queued post the chance to appear before posted
  // is checked.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(newer->accessTicket(), "");

  older->handleUserInfoResult(cipher);
  EXPECT_FALSE(isRUQUser());  // set on the main queue, right before the post
  EXPECT_TRUE(waitFor([&] { return !posted.empty(); }));
  EXPECT_EQ(older->accessTicket(), "AT-9");
  EXPECT_TRUE(isRUQUser());
}

TEST_F(VmrPersonalCenterGetRUQUserInfoTest, CleaningRemovesEveryLineBreak) {
  // Spaces at both ends go too; a space between letters is not covered here.
  EXPECT_EQ(VmrPersonalCenterGetRUQUserInfo::handleResultString(" \r\nAB\r\nCD\nEF\rGH \n"), "ABCDEFGH");
}

TEST_F(VmrPersonalCenterGetRUQUserInfoTest, ThePanelSeamReachesTheRegisteredRequester) {
  VmrPanelSeam::shared()->requestUserInfo();
  // With no requester registered the seam's call sends nothing. After registration the same call
  // yields exactly one accepted request.
  EXPECT_TRUE(sdk->requestsFor(PanelUserInfoServer::kAction).empty());
  VmrPersonalCenterGetRUQUserInfo::registerRequester();
  VmrPanelSeam::shared()->requestUserInfo();
  EXPECT_TRUE(waitFor([&] { return !posted.empty(); }));
  EXPECT_EQ(userInfoServer->outcomes(), std::vector<std::string>{"0"});
}

}  // namespace
