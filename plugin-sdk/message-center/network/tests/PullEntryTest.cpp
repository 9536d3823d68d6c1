#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/network/VmrMessageCenterNetwork.h"
#include "plugin-sdk/message-center/network/VmrMessageCenterNetworkBridge.h"
#include "standin/servers/MessageCenterServer.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "standin/servers/SdkServer.h"

namespace {

using _jq_kv::KVString;
using platform::Json;
using standin::MessageCenterServer;

struct Answer {
  std::optional<Json> list;
  // Starts at -1, a value the entry does not deliver, so it cannot pass for the 0 of a refusal.
  int model = -1;
  bool success = false;
};

// The SDK's stand-in with its request configuration; the pull action
// ("pullMsg" of the production environment) answered by the message stand-in.
class PullEntryTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    // The observable and the core's database are set up before any pull, as the bridge attaches to
    // the first and reads replies from the core.
    _jq_kv::KVMessageObservable::Init();
    ASSERT_EQ(_jq_vm::VMMsgcenter::GetInstance()->Init(KVString::FromUtf8(platform::sandbox::documents() + "/Velmora/db/"),
                                                        KVString("velmora_messagecenter"), KVString("device-0001")),
              1);
    messages =
        std::make_unique<MessageCenterServer>(*server, standin::SdkServer::actionPath("prd", "pullMsg"));
    messages->addUser("ticket-a", {.clientNo = "C-A", .memberId = "M-A", .accessTicket = "access-a",
                                   .mcSecret = "secret-a", .selfProtectedMsgSize = "2"});
    // Has no client number, ticket or secret, so whatever of those shows up after a pull for this
    // user must be left over from the other one.
    messages->addUser("ticket-b", {.memberId = "M-B"});
    login("ticket-a", "v-a");
    for (const char* name : {VmrMessageCenterNetwork::kRenewMessageListNotification,
                             VmrMessageCenterNetwork::kDidReceiveMessageNotification})
      tokens.push_back(platform::NotificationCenter::defaultCenter().addObserverForName(
          name, nullptr, [this](const platform::Notification& n) { notifications.push_back(n.name); }));
  }
  void TearDown() override {
    // The observer blocks hold a pointer to this fixture, so their tokens are released before the
    // rest is torn down.
    tokens.clear();
    VmrServerTest::TearDown();
  }

  static void login(const std::string& ticket, const std::string& vorbId) {
    auto lib = VelmoraLib::share();
    lib->appInfo()->appId = "host-app";
    lib->loginInfo()->ssoTicket = ticket;
    lib->loginInfo()->sessionSecret = "session-secret";
    lib->loginInfo()->vorbId = vorbId;
  }
  static std::shared_ptr<VmrMessageCenterNetwork> entry() {
    return VmrMessageCenterNetwork::sharedVmrMessageCenterNetwork();
  }
  VmrMessageCenterNetwork::PullBlock recordInto(std::vector<Answer>& answers) {
    // Keeps a reference, so the vector has to outlive the pull; the tests declare it first and
    // wait on it before they end.
    return [&answers](const std::optional<Json>& list, int model, bool success) {
      answers.push_back({list, model, success});
    };
  }
  bool wait(const std::vector<Answer>& answers, std::size_t n = 1) {
    bool done = platform::RunLoop::main().runUntil([&] { return answers.size() >= n; });
    // Runs whatever is still queued after the expected answer, so a wrongly repeated answer would
    // be recorded before the test checks the count.
    platform::RunLoop::main().runUntilIdle();
    return done;
  }
  // Reads a field of the given pull, counted from 0. The two marker texts keep a pull that never
  // came and a field that was not sent apart from a field sent empty, which several tests expect.
  std::string form(std::size_t pull, const std::string& key) const {
    const auto pulls = messages->pulls();
    if (pull >= pulls.size()) return "(no pull)";
    for (const auto& [k, v] : pulls[pull])
      if (k == key) return v;
    return "(absent)";
  }

  std::unique_ptr<MessageCenterServer> messages;
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> tokens;
  std::vector<std::string> notifications;
};

TEST_F(PullEntryTest, APullDeliversItsPageOnceAndNotifies) {
  // The emoji takes four bytes in UTF-8 and two units in UTF-16, so it shows damage in text
  // conversion that plain letters would not.
  Json m = {{"pullMessageId", "p1"}, {"msgTime", "20260115100000"}, {"msgContent", "续保😀"}};
  messages->addPrivate("ticket-a", m);
  // The empty time is no number, so this message's dictionary must lack "msgTime" altogether.
  messages->addPrivate("ticket-a", {{"pullMessageId", "p2"}, {"msgTime", ""}});
  std::vector<Answer> answers;
  entry()->requestMessageList(true, recordInto(answers));
  EXPECT_TRUE(answers.empty());  // never inside the call
  ASSERT_TRUE(wait(answers));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].success);
  EXPECT_EQ(answers[0].model, 3);
  ASSERT_TRUE(answers[0].list);
  const Json& first = (*answers[0].list)[0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  // Order counts here: the 17 text columns as msgdataToDictionary lists them, then "msgTime",
  // which is added last.
  EXPECT_EQ(keys, (std::vector<std::string>{"actionType", "actionValue", "appId", "businessType", "isProtected",
                                            "businessTypeTxt", "exParams", "isDisplayed", "isReaded", "msgContent",
                                            "msgTitle", "msgType", "imgUrl", "pullMessageId", "tag", "userId",
                                            "userType", "msgTime"}));
  EXPECT_EQ(first["msgTime"], Json(20260115100000LL));
  EXPECT_EQ(first["msgContent"], "续保😀");
  EXPECT_FALSE((*answers[0].list)[1].contains("msgTime"));
  // One success posts exactly this pair in this order; a second delivery would make the list
  // longer.
  EXPECT_EQ(notifications, (std::vector<std::string>{"VelmoraRenewMessageListNotification",
                                                      "kVelmoraLibDidReceiveMessageNotification"}));
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  EXPECT_FALSE(state->messageListRequestFlag());
  EXPECT_EQ(state->getMessageListTime(), kStartWallTime);
  EXPECT_EQ(state->clientNo(), "C-A");
  EXPECT_EQ(state->accessTicket(), "access-a");
  EXPECT_EQ(state->mcSecret(), "secret-a");
  EXPECT_EQ(state->selfProtectedMsgSize(), "2");
  EXPECT_EQ(form(0, "ssoTicket"), "ticket-a");
  // The start time sent is the test's wall clock written as "yyyyMMddHHmmss", here 10:30:00 on 15
  // January 2026.
  EXPECT_EQ(form(0, "publicStartTime"), "20260115103000");
  EXPECT_EQ(form(0, "deviceType"), "ios_iPhone 6S");
  EXPECT_NE(form(0, "signature"), "");
  EXPECT_EQ(form(0, "mcSign"), "");  // no secret before the first reply
}

TEST_F(PullEntryTest, TheTimeLimitCountsOnTheWallClock) {
  std::vector<Answer> first, refused, started, unlimited;
  entry()->requestMessageList(true, recordInto(first));
  ASSERT_TRUE(wait(first));
  ASSERT_TRUE(first[0].success);

  // Cut to whole seconds, 599.9 counts as 599 and is still under the limit of 600.
  platform::RunLoop::main().advance(599.9);
  entry()->requestMessageList(true, recordInto(refused));
  ASSERT_TRUE(wait(refused));
  EXPECT_FALSE(refused[0].success);
  EXPECT_EQ(refused[0].model, 0);
  // The refusal came before anything was sent: the server still has only the first pull.
  EXPECT_EQ(messages->pulls().size(), 1u);
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->messageListRequestFlag());

  platform::RunLoop::main().advance(0.1);  // 600 s after the stamp
  entry()->requestMessageList(true, recordInto(started));
  ASSERT_TRUE(wait(started));
  EXPECT_TRUE(started[0].success);
  EXPECT_EQ(messages->pulls().size(), 2u);

  entry()->requestMessageList(false, recordInto(unlimited));  // no check: starts at once again
  ASSERT_TRUE(wait(unlimited));
  EXPECT_TRUE(unlimited[0].success);
  EXPECT_EQ(messages->pulls().size(), 3u);
}

TEST_F(PullEntryTest, ACallWhileAPullIsOutIsRefusedOnItsOwnBlock) {
  std::vector<Answer> first, second;
  entry()->requestMessageList(false, recordInto(first));
  // Made before the run loop turns, so the first pull is still out. The second block must get its
  // own NO without replacing the block parked for the first.
  entry()->requestMessageList(false, recordInto(second));
  ASSERT_TRUE(wait(first));
  ASSERT_TRUE(wait(second));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(first[0].success);
  EXPECT_FALSE(second[0].success);
  EXPECT_EQ(messages->pulls().size(), 1u);

  // A later page asked to refuse answers NO and leaves the flag alone.
  VmrGlobalVar::sharedVmrGlobalVar()->setMessageListRequestFlag(true);
  std::vector<Answer> refused;
  entry()->requestMessageList(true, "3", "", "", "2", "", "", "2", recordInto(refused));
  ASSERT_TRUE(wait(refused));
  EXPECT_FALSE(refused[0].success);
  EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->messageListRequestFlag());
}

TEST_F(PullEntryTest, FailuresAnswerNoAndKeepTheIdentity) {
  std::vector<Answer> good, failed, unsent;
  // A good pull comes first so that there is an identity for the later failures to keep.
  entry()->requestMessageList(false, recordInto(good));
  ASSERT_TRUE(wait(good));
  messages->failNext(MessageCenterServer::Failure::ErrorCode);
  entry()->requestMessageList(false, "3", "20260115090000", "", "2", "20260115090000", "", "2", recordInto(failed));
  ASSERT_TRUE(wait(failed));
  EXPECT_FALSE(failed[0].success);
  EXPECT_FALSE(failed[0].list);
  // Index 1 is the second pull the server saw, the failing one; it shows that the caller's page
  // number was passed on.
  EXPECT_EQ(form(1, "privatePageNum"), "2");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // A failed outcome does not reach the code that copies a reply's identity, so the values of the
  // good pull remain.
  EXPECT_EQ(state->clientNo(), "C-A");
  EXPECT_EQ(state->mcSecret(), "secret-a");
  EXPECT_FALSE(state->messageListRequestFlag());
  EXPECT_EQ(notifications.size(), 2u);  // only the good pull's

  storeRequestConfig("<VelmoraRequestConfig/>");  // no pull URL: cannot start, answered as failed
  // The core refuses this request at once, so the failure is reported from inside the call; the
  // block still gets its answer later, and the flag must be down again.
  entry()->requestMessageList(false, recordInto(unsent));
  ASSERT_TRUE(wait(unsent));
  EXPECT_FALSE(unsent[0].success);
  EXPECT_FALSE(state->messageListRequestFlag());
}

TEST_F(PullEntryTest, OldRowsOutcomeLeavesThePullInFlight) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // Set to 1 so that the change to 0 can be seen. The flag is raised by hand because the outcome
  // is fed straight to Update, with no pull behind it.
  _jq_vm::VMMsgcenter::GetInstance()->setUpdateOldMsgDataUserIdStatus(1);
  state->setMessageListRequestFlag(true);
  VmrMessageCenterNetworkBridge::GetInstance()->Update(nullptr, 0x2001, 2, 0);
  EXPECT_TRUE(state->messageListRequestFlag());
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("VelmoraUpdateOldMsgDataUserIdStatus"), "Y");
  EXPECT_EQ(_jq_vm::VMMsgcenter::GetInstance()->isUpdateOldMsgDataUserIdStatus(), 0);
}

TEST_F(PullEntryTest, LogLinesOfAPullCarryNoSecrets) {
  // Both logs are switched on, the SDK's and the core's, since each writes its own lines during a
  // pull.
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  _jq_vm::VMMsgcenter::GetInstance()->setMsgLogOpen(1);
  platform::log::Capture capture;
  messages->addPrivate("ticket-a", {{"pullMessageId", "p1"}, {"msgTime", "20260115000000"}, {"msgContent", "保密"}});
  std::vector<Answer> a, b;
  entry()->requestMessageList(false, recordInto(a));
  ASSERT_TRUE(wait(a));
  // A later page takes another path through bridge and core, so its log lines are checked as well.
  entry()->requestMessageList(false, "3", "20260115090000", "", "2", "20260115090000", "", "2", recordInto(b));
  ASSERT_TRUE(wait(b));
  // Without lines from both logs the search below would pass with nothing to look at.
  EXPECT_TRUE(capture.contains("velmora:"));
  EXPECT_TRUE(capture.contains("vmmsgcenter:"));
  const std::string deviceId = KVInterface_Statistics::getDeviceID();
  // An empty text is found in every line, so an empty id would make each check below fail for the
  // wrong reason.
  ASSERT_FALSE(deviceId.empty());
  for (const std::string& line : capture.lines()) {
    EXPECT_EQ(line.find(deviceId), std::string::npos) << line;
    for (const char* secret : {"ticket-a", "session-secret", "保密", "C-A", "M-A", "access-a", "secret-a", "v-a", "p1"})
      EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
  }
}

// User B after user A, with a logout between or only a new account: nothing
// of A's is sent for B or stored under A.
class NextUserTest : public PullEntryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NextUserTest, TheNextUserStartsWithoutTheLastOnesIdentity) {
  std::vector<Answer> a, b;
  messages->addPrivate("ticket-a", {{"pullMessageId", "a1"}, {"msgTime", "20260115000000"}});
  entry()->requestMessageList(false, recordInto(a));
  ASSERT_TRUE(wait(a));
  // Makes sure that the first user left something behind; otherwise the empty fields expected
  // later would prove nothing.
  ASSERT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->accessTicket(), "access-a");

  // Without the logout, the bridge has to notice by itself that "v-b" differs from the last
  // request's "v-a" and clear the identity.
  if (GetParam()) VmrMessageCenterNetworkBridge::resetIdentity();  // the logout
  login("ticket-b", "v-b");
  messages->addPrivate("ticket-b", {{"pullMessageId", "b1"}, {"msgTime", "20260115000000"}});
  entry()->requestMessageList(false, recordInto(b));
  ASSERT_TRUE(wait(b));
  ASSERT_TRUE(b[0].success);
  // Empty, not "(absent)": the field is still sent, only without the first user's value.
  EXPECT_EQ(form(1, "accessTicket"), "");
  EXPECT_EQ(form(1, "mcSecret"), "");
  EXPECT_EQ(form(1, "mcSign"), "");
  EXPECT_EQ(form(1, "ssoTicket"), "ticket-b");
  EXPECT_EQ((*b[0].list)[0]["userId"], "");  // as received
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  EXPECT_EQ(state->clientNo(), "");
  EXPECT_EQ(state->memberId(), "M-B");
  // With the client number cleared, the user id is the member id, so the new user's rows are kept
  // under "M-B".
  EXPECT_EQ(VmrTools::getUserId(), "M-B");

  _jq_vm::tagVMMsgDBOperationParams p;
  p.pullMessageId = KVString("b1");
  // Looks for the new user's message under the first user's client number, where it must not be,
  // and then under "M-B", where exactly one row is expected.
  p.userId = KVString("C-A");
  _jq_kv::KVVector<_jq_vm::tagVMMsgData> rows;
  EXPECT_EQ(_jq_vm::VMMsgcenter::GetInstance()->GetMsgDataByPullmsgidAndUserId(p, rows), 0);
  p.userId = KVString("M-B");
  EXPECT_EQ(_jq_vm::VMMsgcenter::GetInstance()->GetMsgDataByPullmsgidAndUserId(p, rows), 1);
}

// Runs the test once with the explicit logout and once without, and names the two runs
// accordingly.
INSTANTIATE_TEST_SUITE_P(LogoutOrNot, NextUserTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterLogout" : "NewAccountOnly"; });

}  // namespace
