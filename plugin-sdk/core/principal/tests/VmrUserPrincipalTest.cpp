#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/principal/VmrUserPrincipalBySignManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"

namespace {

using platform::Json;
using standin::Reply;
using standin::SdkAgent;

class RecordingDelegate : public VmrUserPrincipalBySignDelegate {
 public:
  void getUserLoginStateSuccessInfo(const std::string& info) override { answers.push_back(info); }
  void getUserLoginStateFialInfo() override { answers.push_back("fail"); }
  std::vector<std::string> answers;
};

// Implements only the failure answer.
class FailureOnly : public VmrUserPrincipalBySignDelegate {
 public:
  void getUserLoginStateFialInfo() override { ++failures; }
  int failures = 0;
};

const Json kPrincipal = {{"userName", "张三"}, {"isLogin", "Y"}, {"memberId", "M-1"}};

class VmrUserPrincipalTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    principal->addAgent(SdkAgent{"TGT-agent-7", "secret-of-agent-7", kPrincipal});
    auto login = VelmoraLib::share()->loginInfo();
    login->ssoTicket = "TGT-agent-7";
    login->sessionSecret = "secret-of-agent-7";
  }
  std::vector<std::string> ask(const std::shared_ptr<VmrUserPrincipalBySignDelegate>& listener = nullptr) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto manager = std::make_shared<VmrUserPrincipalBySignManager>();
    manager->setDelegate(listener ? listener : delegate);
    manager->loadData();
    waitFor([] { return VmrModelManager::managersInFlight() == 0; });
    return delegate->answers;
  }
};

TEST_F(VmrUserPrincipalTest, LoggedOutAnswersAtOnceWithoutARequest) {
  VelmoraLib::share()->loginInfo()->sessionSecret = "";
  EXPECT_EQ(ask(), std::vector<std::string>{R"({"code":"kVmrUserUnLogin"})"});
  EXPECT_TRUE(sdk->requestsFor("getuserprincipalbysign").empty());
}

TEST_F(VmrUserPrincipalTest, PayloadInCrlfAndLfLinesDecrypts) {
  for (const char* lineBreak : {"\r\n", "\n"}) {
    principal->setLineBreak(lineBreak);
    const auto answers = ask();
    ASSERT_EQ(answers.size(), 1u) << "line break " << (lineBreak[0] == '\r' ? "CRLF" : "LF");
    EXPECT_EQ(platform::value::parseJsonObject(answers[0]), kPrincipal);  // the fill spaces do not matter
  }
  EXPECT_EQ(principal->principalOutcomes(), (std::vector<std::string>{"0", "0"}));
  const Json inner = principal->lastInnerParameters();
  EXPECT_EQ(inner["appId"], "JQ01100000000_02_XXZX");
  EXPECT_EQ(inner["timestamp"], inner["_t"]);
  EXPECT_EQ(inner["deviceType"], "ios_iPhone 6S");
  const auto form = sdk->requestsFor("getuserprincipalbysign").back();
  EXPECT_EQ(form.formValue("appName"), "JQ01100000000_02_XXZX");
  EXPECT_EQ(form.formValue("access_t").find("TGT"), std::string::npos);
}

TEST_F(VmrUserPrincipalTest, TestStageUsesItsOwnKeys) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(2);
  EXPECT_EQ(platform::value::parseJsonObject(ask().at(0)), kPrincipal);
  EXPECT_EQ(sdk->requestsFor("getuserprincipalbysign").back().path.rfind("/stg2/", 0), 0u);
}

TEST_F(VmrUserPrincipalTest, TimedOutLoginAndOtherCodes) {
  principal->setAgentTimedOut("TGT-agent-7", true);
  EXPECT_EQ(ask(), std::vector<std::string>{R"({"code":"kVmrUserLoginOutTime"})"});

  VelmoraLib::share()->loginInfo()->ssoTicket = "TGT-unknown";  // the server answers "1"
  EXPECT_EQ(ask(), std::vector<std::string>{R"({"code":"kVmrUserPrincipalBySignException"})"});
  sdk->setActionHandler("getuserprincipalbysign", [](const auto&) { return Reply::json(R"({"code":"1"})"); });
  VelmoraLib::share()->loginInfo()->ssoTicket = "";
  VelmoraLib::share()->loginInfo()->sessionSecret = "s";
  // An empty ticket is stopped before sending; a reply of "1" without a ticket ends at the failure.
  auto manager = std::make_shared<VmrUserPrincipalBySignManager>();
  auto delegate = std::make_shared<RecordingDelegate>();
  manager->setDelegate(delegate);
  manager->handleResponseInfo(Json{{"data", R"({"code":"1"})"}, {"status", 0}});
  EXPECT_EQ(delegate->answers, std::vector<std::string>{"fail"});
}

TEST_F(VmrUserPrincipalTest, BadRepliesEndAtTheFailure) {
  for (const Reply& reply : {Reply::json(R"({"code":"0","data":"not base64 at all!"})"), Reply::text("<html>"),
                             Reply::statusOnly(500), Reply::json(R"({"code":"0","data":"QUJD"})")}) {
    sdk->setActionHandler("getuserprincipalbysign", [reply](const auto&) { return reply; });
    EXPECT_EQ(ask(), std::vector<std::string>{"fail"}) << reply.body;
  }
  auto failureOnly = std::make_shared<FailureOnly>();
  sdk->setActionHandler("getuserprincipalbysign", [](const auto&) { return Reply::statusOnly(500); });
  ask(failureOnly);
  EXPECT_EQ(failureOnly->failures, 1);
}

TEST_F(VmrUserPrincipalTest, CleaningRemovesEveryLineBreak) {
  EXPECT_EQ(VmrUserPrincipalBySignManager::handleResultString(" \r\nAB\r\nCD\nEF\rGH \n"), "ABCDEFGH");
}

TEST_F(VmrUserPrincipalTest, NoSecretInTheLog) {
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture capture;
  ask();
  principal->setAgentTimedOut("TGT-agent-7", true);
  ask();
  ASSERT_FALSE(capture.lines().empty());
  for (const auto& line : capture.lines())
    for (const char* secret : {"TGT-agent-7", "secret-of-agent-7", "张三", "access_", "M-1"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
