/*
 * Runs the facade against a real store file, with a controlled clock and main run loop and a local
 * test server for pulls. Each test starts from the fixture's identity, stores rows through the
 * facade, calls an operation and checks the rows, counts or answers that follow. Operations with a
 * completion go through helpers that drive the main loop until the block has run, because their
 * answers arrive on the main queue. Message times are 14-digit numbers, and their order decides
 * the order of the lists.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "standin/servers/MessageCenterServer.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "standin/servers/SdkServer.h"

namespace {

using M = VmrMessageCenterManager;
using platform::Json;

// A missing list gives an empty vector. The order is kept, so comparing ids also checks that the
// newest message comes first.
std::vector<std::string> ids(const std::optional<Json>& list) {
  std::vector<std::string> out;
  if (list)
    for (const Json& m : *list) out.push_back(m["pullMessageId"].get<std::string>());
  return out;
}

// The SDK's stand-in and request configuration, a host app id, the facade
// behind the seam and a user known by client number C-1 (member id M-1).
class MessageCenterManagerTest : public vmr::testing::VmrServerTest {
 protected:
  // The facade must be installed before shared()->Init(), which would otherwise reach the seam's
  // empty default. Both ids are set, and the client number wins, so the current user is C-1 until
  // a test empties it.
  void SetUp() override {
    VmrServerTest::SetUp();
    vmr::testing::installMainBundle({{"KDropAppID", "app-1"}});
    _jq_kv::KVMessageObservable::Init();
    M::install();
    ASSERT_TRUE(VmrMessageCenterSeam::shared()->Init());
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    state->setClientNo("C-1");
    state->setMemberId("M-1");
    VelmoraLib::share()->loginInfo()->vorbId = "v-1";
  }

  // A message of the current user (C-1) unless said otherwise.
  static void save(const std::string& id, const std::string& time, const std::string& app = "app-1",
                   const std::string& isReaded = "1", const std::string& isProtected = "",
                   const std::string& user = "C-1", const std::string& businessType = "b1") {
    VmrMsgModel m;
    m.vmr_pullMessageId = id;
    // A time such as 20260101000001 doesn't fit in 32 bits, hence the long long conversion.
    m.vmr_msgTime = std::stoll(time);
    m.vmr_appId = app;
    m.vmr_isReaded = isReaded;
    m.vmr_isProtected = isProtected;
    m.vmr_userId = user;
    m.vmr_businessType = businessType;
    m.vmr_msgContent = "content of " + id;
    // The result is dropped, so a test that saves a duplicate has to check the count itself.
    M::saveMsgData(m);
  }
  // Runs the main loop until the callback has filled the slot. If it never does, the expectation
  // fails and a default value is returned, so the test goes on without reading an empty optional.
  template <class T>
  static T await(std::optional<T>& slot) {
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return slot.has_value(); }));
    return slot.value_or(T());
  }
  static std::optional<Json> listOf(const std::function<void(M::ListResult)>& call) {
    // The outer optional says whether the block was called, the inner one whether it got a list.
    // An answer of nothing can so be told from no answer.
    std::optional<std::optional<Json>> answer;
    call([&](const std::optional<Json>& list) { answer = list; });
    return await(answer);
  }
  static bool stateOf(const std::function<void(M::StateResult)>& call) {
    std::optional<bool> answer;
    call([&](bool ok) { answer = ok; });
    return await(answer);
  }
};

TEST_F(MessageCenterManagerTest, InitOpensTheStoreInTheDocumentsFolder) {
  EXPECT_TRUE(std::filesystem::exists(platform::sandbox::documents() + "/Velmora/db/velmora_messagecenter.sqlite"));
}

TEST_F(MessageCenterManagerTest, MonthsAgoCutsTheDayToTheMonth) {
  struct Case {
    int year, month, day, hour, minute;
    int months;
    const char* expected;
  };
  // Six months before 31 August is February, cut to 28 days in 2015 and 29 in 2016. Six months
  // before 31 March 2016 falls in September 2015, which has 30 days. The 30 June and 31 December
  // cases cross into the earlier year without a cut, as December has 31 days.
  const Case cases[] = {
      {2015, 8, 31, 10, 30, 6, "20150228103000"}, {2016, 8, 31, 10, 30, 6, "20160229103000"},
      {2016, 3, 31, 9, 5, 6, "20150930090500"},   {2016, 3, 15, 12, 0, 6, "20150915120000"},
      {2016, 6, 30, 0, 0, 6, "20151230000000"},   {2016, 12, 31, 23, 59, 12, "20151231235900"},
  };
  for (const Case& c : cases) {
    auto at = platform::date::fromComponents({c.year, c.month, c.day, c.hour, c.minute, 0});
    ASSERT_TRUE(at);
    platform::clock::setWallTime(*at);
    EXPECT_EQ(M::getTimeFromMonthAgo(c.months), c.expected) << c.year << "-" << c.month << "-" << c.day;
  }
  // 2000 is a leap year because 400 divides it; 1900 is not, being divisible by 100 but not by
  // 400.
  EXPECT_TRUE(M::checkLeapYear(2000));
  EXPECT_TRUE(M::checkLeapYear(2016));
  EXPECT_FALSE(M::checkLeapYear(1900));
  EXPECT_FALSE(M::checkLeapYear(2015));
}

TEST_F(MessageCenterManagerTest, HostTypeFiveMeansAllAppsWhenCountingAndThisAppWhenClearing) {
  save("a1", "20260101000001", "app-1", "1", "", "C-1", "b1");
  save("a2", "20260101000002", "app-2", "1", "", "C-1", "b2");
  save("a3", "20260101000003", "app-2", "2", "", "C-1", "b2");
  auto groups = listOf([](M::ListResult r) { M::getMsgTypeAndNum(5, r); });
  ASSERT_TRUE(groups);
  EXPECT_EQ(groups->size(), 3u);  // (b1, unread), (b2, unread), (b2, read)
  auto mine = listOf([](M::ListResult r) { M::getMsgTypeAndNum(1, r); });
  ASSERT_TRUE(mine);
  // Only a1 belongs to app-1, so this app has a single group.
  EXPECT_EQ(mine->size(), 1u);

  // For clearing, 5 falls to this app: a1 is marked deleted, and both app-2 messages stay in the
  // list below.
  EXPECT_TRUE(stateOf([](M::StateResult r) { M::clearMarkMessage("", 5, "", r); }));
  auto left = listOf([](M::ListResult r) { M::getMsgList("", 0, 20, "", "", "", r); });
  EXPECT_EQ(ids(left), (std::vector<std::string>{"a3", "a2"}));
}

TEST_F(MessageCenterManagerTest, LeftPanelCountsProtectedMessagesOnlyWhileTheLoginHolds) {
  save("open", "20260101000001");
  save("locked", "20260101000002", "app-1", "1", "1");
  save("read", "20260101000003", "app-1", "2");
  EXPECT_EQ(M::getAllLeftViewUnreadAndUndisplayMessageListsCount(), 1u);  // never logged in: timed out
  // A login stamp of the current time makes the login valid, so the protected message joins the
  // count. The message already read is left out in both states.
  VmrUserDefaultsConfig::setStrData(std::to_string(platform::clock::wallNowMillis()), "VelmoraLoginTimeStampKey");
  EXPECT_EQ(M::getAllLeftViewUnreadAndUndisplayMessageListsCount(), 2u);
  EXPECT_EQ(ids(M::getAllLeftViewUnreadAndUndisplayMessageLists(10)), (std::vector<std::string>{"locked", "open"}));
  // The limit is tested on both sides: after 899 the login still holds, and one more, 900 in all,
  // times it out.
  platform::RunLoop::main().advance(899);
  EXPECT_EQ(M::getAllLeftViewUnreadAndUndisplayMessageListsCount(), 2u);
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(M::getAllLeftViewUnreadAndUndisplayMessageListsCount(), 1u);
  EXPECT_EQ(ids(M::getAllLeftViewUnreadAndUndisplayMessageLists(10)), (std::vector<std::string>{"open"}));

  // Marking the message as displayed takes it out of the left panel although it is still unread,
  // so the count falls from 1 to 0.
  EXPECT_TRUE(stateOf([](M::StateResult r) {
    M::refreshDisplayedMsgListToDB({{"pullMessageId", "open"}, {"isDisplayed", "2"}}, r);
  }));
  EXPECT_EQ(M::getAllLeftViewUnreadAndUndisplayMessageListsCount(), 0u);
}

TEST_F(MessageCenterManagerTest, ReadsMarksAndDeletes) {
  // The loop number is the last digit of the time, so m5 is the newest. It must stay a single
  // digit, as 10 would make a 15-digit time.
  for (int i = 1; i <= 5; ++i) save("m" + std::to_string(i), "2026010100000" + std::to_string(i));
  // Offset 1 skips m5, and limit 0 returns the other four.
  EXPECT_EQ(ids(M::getMessageList(false, 1, 0)), (std::vector<std::string>{"m4", "m3", "m2", "m1"}));
  EXPECT_EQ(ids(M::getMessageList(false, 0, 2)), (std::vector<std::string>{"m5", "m4"}));
  EXPECT_EQ(M::getMessageListCount(false), 5u);

  EXPECT_TRUE(stateOf([](M::StateResult r) { M::updateMsgStatus("m5", 3, r); }));
  EXPECT_TRUE(stateOf([](M::StateResult r) { M::updateMsgStatus("m5", 2, r); }));  // ran, changed nothing
  // Deleting only sets the read flag to 3. The row stays and can still be found by its id, while
  // lists and counts leave it out.
  EXPECT_EQ(ids(M::msgIdExistsAtDB("m5")), std::vector<std::string>{"m5"});
  EXPECT_EQ((*M::msgIdExistsAtDB("m5"))[0]["isReaded"], "3");
  EXPECT_TRUE(stateOf([](M::StateResult r) { M::updateMsgStatus("m4", 2, r); }));
  // With m5 deleted and m4 read, m1 to m3 are left unread.
  EXPECT_EQ(M::getMessageListCount(true), 3u);
  auto all = listOf([](M::ListResult r) { M::getMsgList("", 0, 20, "", "", "", r); });
  EXPECT_EQ(ids(all), (std::vector<std::string>{"m4", "m3", "m2", "m1"}));
  // The time bound is exclusive: m3 carries exactly this time and is left out. The business type
  // "0" doesn't filter, since the rows found have type b1.
  auto unread = listOf([](M::ListResult r) { M::getMsgList("20260101000003", 1, 20, "0", "", "", r); });
  EXPECT_EQ(ids(unread), (std::vector<std::string>{"m2", "m1"}));
  // The keyword is matched inside the content, which save() builds as "content of m2".
  auto found = listOf([](M::ListResult r) { M::getMsgListByKeyword(Json(""), "of m2", "", 20, r); });
  EXPECT_EQ(ids(found), std::vector<std::string>{"m2"});
  EXPECT_FALSE(listOf([](M::ListResult r) { M::getMessageByPullMessageId("nope", r); }));

  std::vector<std::string> posted;
  // The token is kept in a local so that the observer stays registered while the marks below run.
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      VmrMessageCenterNetwork::kRenewMessageListNotification, nullptr,
      [&](const platform::Notification& n) { posted.push_back(n.name); });
  // An empty date answers NO, yet the renew notification is still posted once. The loop is run
  // until idle before counting, so that a second post would show up.
  EXPECT_FALSE(stateOf([](M::StateResult r) { M::updateMsgStatusBeforeDateStr("", r); }));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(posted.size(), 1u);
  // Here too the bound is exclusive: m1 and m2 are older and become read, while m3 has the same
  // time and stays unread.
  EXPECT_TRUE(stateOf([](M::StateResult r) { M::updateMsgStatusBeforeDateStr("20260101000003", r); }));
  EXPECT_EQ(M::getMessageListCount(true), 1u);  // only m3 is left unread

  save("m1", "20260101000009");  // already stored: nothing added
  EXPECT_EQ(M::getMessageListCount(false), 4u);
}

TEST_F(MessageCenterManagerTest, ClearingForAClientNumberAlsoClearsTheMemberIdRows) {
  save("c1", "20260101000001", "app-1", "1", "", "C-1");
  save("m1", "20260101000002", "app-1", "1", "", "M-1");
  EXPECT_TRUE(stateOf([](M::StateResult r) { M::clearMarkMessage("", 1, "", r); }));
  // Without a client number the identity falls back to M-1, so the next reads look at the rows
  // under the member id.
  VmrGlobalVar::sharedVmrGlobalVar()->setClientNo("");
  EXPECT_EQ(M::getMessageListCount(false), 0u);  // under the member id too
  // The row is still there with flag 3, which shows that the zero count comes from the deletion
  // mark and not from a lookup under the wrong user.
  EXPECT_EQ((*M::msgIdExistsAtDB("m1"))[0]["isReaded"], "3");
}

TEST_F(MessageCenterManagerTest, PullTimesBelongToTheLoginsAccount) {
  EXPECT_EQ(M::getPullMsgTime(2), "");
  EXPECT_TRUE(stateOf([](M::StateResult r) { M::saveMsgTime("20260101000000", "v-1", false, r); }));
  EXPECT_FALSE(stateOf([](M::StateResult r) { M::saveMsgTime("", "v-1", false, r); }));
  EXPECT_EQ(M::getPullMsgTime(0), "");  // the migrated row has no kind
  // A row with kind "0" is added straight to the store, because saveMsgTime leaves the kind unset
  // and so can't supply what getPullMsgTime(0) looks for.
  _jq_vm::tagVMMsgPullTimeData row{_jq_kv::KVString("v-1"), _jq_kv::KVString("20260102000000"),
                                    _jq_kv::KVString("0")};
  ASSERT_EQ(_jq_vm::VMMsgcenter::GetInstance()->AddMsgPullTimeData(row), 1);
  EXPECT_EQ(M::getPullMsgTime(0), "20260102000000");
  // Kind 7 is unknown and reads the row of kind 0.
  EXPECT_EQ(M::getPullMsgTime(7), "20260102000000");
  M::clearPullMsgTime("v-1");
  EXPECT_EQ(M::getPullMsgTime(0), "");
  EXPECT_TRUE(stateOf([](M::StateResult r) { M::clearDataFromMsgTimeTable(r); }));
}

TEST_F(MessageCenterManagerTest, ContentDictionaryOfAJsonBuiltModel) {
  VmrMsgModel m = VmrMsgModel::getInstanceFromJSONDataDictionary(
      {{"msgTitle", "标题"}, {"msgTime", "20260115103000"}, {"isReaded", "2"}});
  Json d = M::contentDicFromMsgList(m, false);
  // All 19 entries are present although the JSON gave only three, because missing values are
  // filled in.
  EXPECT_EQ(d.size(), 19u);
  EXPECT_EQ(d["msgTitle"], "标题");
  // The time came in as text and leaves as a number, so a comparison with a string would fail.
  EXPECT_EQ(d["msgTime"], Json(20260115103000LL));
  EXPECT_EQ(d["isReaded"], "2");
  // The JSON had no isDisplayed; the model supplies "1" for it, while orderIndex has no value and
  // becomes "".
  EXPECT_EQ(d["isDisplayed"], "1");
  EXPECT_EQ(d["orderIndex"], "");
  EXPECT_TRUE(M::contentDicFromMsgList(m, true).contains("vmr_msgTitle"));
}

TEST_F(MessageCenterManagerTest, EveryCallGetsOneAnswer) {
  // The pull gate: no ticket, or the message center switched off.
  struct Case {
    const char* ticket;
    const char* open;
  };
  // Each case breaks one condition of the gate and keeps the other: no ticket with the center
  // open, then a ticket with the center off. Both overloads are called, since each has to answer
  // NO by itself.
  for (const Case& c : {Case{"", "Y"}, Case{"ticket", "n"}}) {
    VelmoraLib::share()->loginInfo()->ssoTicket = c.ticket;
    VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter(c.open);
    std::optional<bool> first, next;
    M::requestMessageList(false, [&](const std::optional<Json>&, int, bool ok) { first = ok; });
    M::requestMessageList(false, "3", "", "", "1", "", "", "1",
                          [&](const std::optional<Json>&, int, bool ok) { next = ok; });
    EXPECT_FALSE(await(first));
    EXPECT_FALSE(await(next));
    // A refused pull must not leave the request flag raised.
    EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->messageListRequestFlag());
  }
  // Blocks the store would leave uncalled answer NO.
  EXPECT_FALSE(stateOf([](M::StateResult r) { M::refreshDisplayedMsgListToDB({{"pullMessageId", "x"}}, r); }));
  // The bundle is replaced by one without KDropAppID. Operations limited to this app then answer
  // NO or nothing.
  vmr::testing::installMainBundle(Json::object(), false);  // no app id
  EXPECT_FALSE(stateOf([](M::StateResult r) { M::updateMsgStatusBeforeDateStr("20260101000000", r); }));
  EXPECT_FALSE(M::getAllLeftViewUnreadAndUndisplayMessageLists(10));
}

// A pull through the seam from the stand-in server.
TEST_F(MessageCenterManagerTest, APullThroughTheSeam) {
  standin::MessageCenterServer messages(*server, standin::SdkServer::actionPath("prd", "pullMsg"));
  messages.addUser("ticket", {.clientNo = "C-1"});
  messages.addPrivate("ticket", {{"pullMessageId", "p1"}, {"msgTime", "20260115000000"}, {"appId", "app-1"}});
  // The login's ticket has to equal the one the user was added with, as the server finds the
  // messages by it.
  VelmoraLib::share()->loginInfo()->ssoTicket = "ticket";
  std::optional<bool> done;
  VmrMessageCenterSeam::shared()->requestMessageList(
      true, [&](const std::optional<Json>& list, int model, bool ok) {
        // The three conditions are folded into one flag: a wrong list, model or state still ends
        // the wait, but with false.
        done = ok && model == 3 && ids(list) == std::vector<std::string>{"p1"};
      });
  EXPECT_TRUE(await(done));
  // The pull also stores what it received: p1 now counts as unread for the current user, although
  // the server sent no read flag.
  EXPECT_EQ(M::getMessageListCount(true), 1u);
}

}  // namespace
