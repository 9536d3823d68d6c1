/*
 * Runs the two switches against the local server and checks the stored state, the stored date and
 * the number of notifications. The fixture counts notifications from SetUp on; askSwitch goes
 * through the network, while judge hands XML straight to the disaster manager. Several tests carry
 * the state from one step to the next, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/switch/VmrDisasterSwitchManager.h"
#include "plugin-sdk/core/switch/VmrMistakeSwitchManager.h"
#include "plugin-sdk/core/switch/VmrSwitchDatabaseServer.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"

namespace {

using platform::Json;
using platform::UserDefaults;
using standin::Reply;

class VmrSwitchTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    // Registered after the base SetUp, so the count covers what the test itself causes.
    token = platform::NotificationCenter::defaultCenter().addObserverForName(
        VmrSwitchManager::kSwitchNotification, nullptr, [this](const platform::Notification&) { ++notifications; });
  }
  std::optional<std::string> state() { return VmrSwitchDatabaseServer::getVelmoraSwitchState(); }
  void askSwitch() {
    std::make_shared<VmrMistakeSwitchManager>()->loadData();
    // The answer is handled while the manager is in flight, so the main queue is drained only
    // after the count is back to zero; the other way round the notification could be missed.
    waitFor([] { return VmrModelManager::managersInFlight() == 0; });
    platform::RunLoop::main().runUntilIdle();  // the notification comes on the main queue
  }
  // Answers how many notifications this one judgement caused, not the running total. The stored
  // state is left as it was before, so the result depends on the preceding step.
  int judge(const std::string& sdkVersion, const std::string& xml) {
    VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion(sdkVersion);
    const int before = notifications;
    VmrDisasterSwitchManager().parerDisasterSwitchXmlData(platform::dataFromString(xml));
    // Notifications are posted asynchronously on the main queue; without this pump the difference
    // would be 0.
    platform::RunLoop::main().runUntilIdle();
    return notifications - before;
  }

  int notifications = 0;
  std::shared_ptr<platform::NotificationCenter::Token> token;
};

// The entries are inserted as raw XML, so a caller can pass several elements in one text or none.
std::string velmora(const std::string& forbidden, const std::string& apps = "") {
  return "<config><Velmora><forbiddenSdkList>" + forbidden + "</forbiddenSdkList><appList>" + apps +
         "</appList></Velmora></config>";
}

TEST_F(VmrSwitchTest, StoredStateOffOnlyForN) {
  struct Case {
    std::optional<std::string> stored;
    bool open;
  } cases[] = {{std::nullopt, true}, {"n", false}, {"N", false}, {"no", true}, {"", true}, {"Y", true}};
  // The "nothing" case removes the key instead of storing an empty text, which is a case of its
  // own.
  for (const auto& c : cases) {
    if (c.stored)
      UserDefaults::standard()->setString(*c.stored, "kVelmoraSwitchKey");
    else
      UserDefaults::standard()->removeObjectForKey("kVelmoraSwitchKey");
    EXPECT_EQ(VmrSwitchManager::isVelmoraOpen(), c.open) << c.stored.value_or("nothing");
  }
}

TEST_F(VmrSwitchTest, FaultToleranceAnswers) {
  // Upper case on purpose: the answer is compared ignoring letter case.
  sdk->setIsOpen("FALSE");
  askSwitch();
  EXPECT_EQ(state(), "N");
  EXPECT_EQ(notifications, 1);
  // An exact comparison, which needs the test clock to stand still between storing and checking.
  EXPECT_EQ(UserDefaults::standard()->dateForKey("MistakeSwitchConfigRequestDate"), platform::clock::wallNow());
  const auto form = sdk->requestsFor("isOpen").back();
  EXPECT_EQ(form.formValue("enable"), "Y");
  EXPECT_EQ(form.formValue("txtDeviceId"), form.formValue("deviceId"));

  // One second past the 600 s interval; otherwise the second question would be held back and no
  // request sent.
  platform::RunLoop::main().advance(601);
  sdk->setIsOpen("maybe");  // leaves the state, still stores the date and notifies
  askSwitch();
  EXPECT_EQ(state(), "N");
  EXPECT_EQ(notifications, 2);
  EXPECT_EQ(UserDefaults::standard()->dateForKey("MistakeSwitchConfigRequestDate"), platform::clock::wallNow());

  platform::RunLoop::main().advance(601);
  sdk->setIsOpen("");  // an empty value: nothing stored
  askSwitch();
  EXPECT_EQ(notifications, 2);
  // The date is still that of the "maybe" answer, 601 s earlier.
  EXPECT_LT(*UserDefaults::standard()->dateForKey("MistakeSwitchConfigRequestDate"), platform::clock::wallNow());
}

TEST_F(VmrSwitchTest, AskedAtMostEveryTenMinutes) {
  askSwitch();
  ASSERT_EQ(sdk->requestsFor("isOpen").size(), 1u);
  platform::RunLoop::main().advance(5 * 60);
  askSwitch();
  EXPECT_EQ(sdk->requestsFor("isOpen").size(), 1u);
  // 5 + 6 minutes make 660 s since the stored date, because the question held back at 5 minutes
  // did not move it.
  platform::RunLoop::main().advance(6 * 60);
  askSwitch();
  EXPECT_EQ(sdk->requestsFor("isOpen").size(), 2u);
  // 540 s ahead is less than 600 s away, so the absolute difference holds the request back.
  VmrSwitchDatabaseServer().updateRequestDataDate(platform::clock::wallNow() + 9 * 60);  // ahead holds it back too
  askSwitch();
  EXPECT_EQ(sdk->requestsFor("isOpen").size(), 2u);
}

TEST_F(VmrSwitchTest, AFailedSwitchRequestFetchesTheDisasterFile) {
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.3.1");
  sdk->setDisasterXml(velmora("<version>2.3</version>"));
  // One reply fails as a transfer, the other arrives but carries a failing code in its envelope;
  // both must lead to the file.
  for (const Reply& reply : {Reply::statusOnly(500), Reply::json(R"({"code":"1"})")}) {
    UserDefaults::standard()->removeObjectForKey("MistakeSwitchConfigRequestDate");
    // Reset in both rounds: the first leaves "N", which would otherwise make the second round's
    // check pass without the file being judged.
    UserDefaults::standard()->setString("Y", "kVelmoraSwitchKey");
    const std::size_t before = sdk->requestsFor("velmora_config_ios").size();
    sdk->setActionHandler("isOpen", [reply](const auto&) { return reply; });
    askSwitch();
    // The fetch of the file starts from the failure handler, so the test first waits for the
    // request to reach the server and then for its handling to end. Checking the state after the
    // first wait alone could still find "Y".
    waitFor([&] { return sdk->requestsFor("velmora_config_ios").size() > before; });
    waitFor([] { return VmrModelManager::managersInFlight() == 0; });
    EXPECT_EQ(sdk->requestsFor("velmora_config_ios").size(), before + 1);
    EXPECT_EQ(state(), "N");
    EXPECT_FALSE(UserDefaults::standard()->dateForKey("MistakeSwitchConfigRequestDate"));
  }
}

TEST_F(VmrSwitchTest, ForbiddenVersionPrefixes) {
  // Were 3.0 judged as well, it would allow 2.3.1, switch the state back to "Y" and make the count
  // 2.
  EXPECT_EQ(judge("2.3.1", velmora("<version>2.3</version><version>3.0</version>")), 1);  // off, 3.0 not judged
  EXPECT_EQ(state(), "N");
  EXPECT_EQ(judge("2.3.1", velmora("<version>3.0</version>")), 1);  // back on
  EXPECT_EQ(state(), "Y");
  EXPECT_EQ(judge("1.20", velmora("<version>1.2</version>")), 1);  // 1.2 forbids 1.20
  EXPECT_EQ(state(), "N");
  EXPECT_EQ(judge("1.2", velmora("<version>1.2.5</version>")), 1);  // a longer prefix forbids nothing
  EXPECT_EQ(state(), "Y");
  // Without a Velmora element nothing is judged, so the state and the count stay as they are.
  EXPECT_EQ(judge("2.3.1", "<html>not the switch</html>"), 0);
  EXPECT_EQ(judge("2.3.1", "<config><Other/></config>"), 0);
  EXPECT_EQ(state(), "Y");
}

TEST_F(VmrSwitchTest, ApplicationEntries) {
  VelmoraLib::share()->appInfo()->appId = "JQ01";
  const std::string offForUs = "<app><appId>jq01</appId><appIsOpen>false</appIsOpen></app>";
  // The global list allows 2.3.1 and nothing is stored yet, which counts as on, so the single
  // notification comes from the application entry. Its id matches in spite of the letter case.
  EXPECT_EQ(judge("2.3.1", velmora("<version>9.9</version>", offForUs)), 1);
  EXPECT_EQ(state(), "N");

  UserDefaults::standard()->setString("Y", "kVelmoraSwitchKey");
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture capture;
  const std::string openNoList =
      "<app><appId>JQ01</appId><appIsOpen>true</appIsOpen><appForbiddenSdkList/></app>"
      "<app><appId>other</appId><appIsOpen>false</appIsOpen></app>";
  // Our entry is open without a list of its own, and the closed entry belongs to another
  // application, so neither changes the state.
  EXPECT_EQ(judge("2.3.1", velmora("<version>9.9</version>", openNoList)), 0);
  EXPECT_TRUE(capture.contains("容灾开关版本信息为空"));
  EXPECT_EQ(state(), "Y");

  const std::string ownList =
      "<app><appId>JQ01</appId><appIsOpen>true</appIsOpen><appForbiddenSdkList><version>2.3</version>"
      "</appForbiddenSdkList></app>";
  EXPECT_EQ(judge("2.3.1", velmora("<version>9.9</version>", ownList)), 1);
  EXPECT_EQ(state(), "N");

  // Switched off by the global list: the application list is not read.
  UserDefaults::standard()->setString("Y", "kVelmoraSwitchKey");
  const std::string backOn = "<app><appId>JQ01</appId><appIsOpen>true</appIsOpen><appForbiddenSdkList>"
                             "<version>0.1</version></appForbiddenSdkList></app>";
  // Reading the application list would allow 2.3.1 again, giving "Y" and a second notification.
  EXPECT_EQ(judge("2.3.1", velmora("<version>2.3</version>", backOn)), 1);
  EXPECT_EQ(state(), "N");
}

}  // namespace
