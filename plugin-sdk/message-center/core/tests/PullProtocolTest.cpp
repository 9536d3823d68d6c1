#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/db/KVDBInterface.h"
#include "hybrid-framework/core/message/KVMessageObserver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/message-center/core/VMMsgcenterNetwork.h"
#include "plugin-sdk/message-center/core/tests/MsgcenterTestSupport.h"
#include "standin/servers/MessageCenterServer.h"

namespace vmmsg_testing {
namespace {

using _jq_kv::KVBool;
using _jq_kv::KVHandle;
using _jq_kv::KVInt32;
using _jq_kv::KVUInt32;
using _jq_vm::tagVMMsgNextRequestParams;
using _jq_vm::tagVMMsgRequestParams;
using _jq_vm::VMMsgcenterNetwork;
using platform::Json;
using standin::MessageCenterServer;
using standin::MessageCenterUser;

// One posted message id with its value. The defaulted comparison lets a test compare a whole list,
// so order and surplus outcomes count too.
struct Outcome {
  KVUInt32 id;
  KVInt32 value;
  bool operator==(const Outcome&) const = default;
};

class Recorder : public _jq_kv::KVMessageObserver {
 public:
  // The value arrives unsigned: a posted -1 comes in as 4294967295, and the cast turns it back
  // into -1.
  KVBool Update(KVHandle, KVUInt32 id, KVUInt32 value, KVInt32) override {
    outcomes.push_back({id, static_cast<KVInt32>(value)});
    return 0;
  }
  std::vector<Outcome> outcomes;
};

// A server message without msgDate, isReaded or isProtected. It is returned by value so that a
// test can add those keys where they matter.
Json msg(const std::string& id, const std::string& time, const std::string& content = "内容") {
  return Json{{"pullMessageId", id}, {"msgTime", time}, {"msgContent", content}, {"msgTitle", "标题"},
              {"appId", "app-1"},    {"businessType", "b1"}, {"businessTypeTxt", "保单"}, {"msgType", "1"}};
}

class PullProtocolTest : public MsgcenterTest {
 protected:
  // A failed assertion here skips the test body, but TearDown still runs, which is why it checks
  // the server pointer first.
  void SetUp() override {
    MsgcenterTest::SetUp();
    server = standin::LocalServer::start();
    ASSERT_TRUE(server);
    messages = std::make_unique<MessageCenterServer>(*server);
    // 0x2002 and 0x2003 end a pull; 0x2001 can come before them and ends nothing.
    for (KVUInt32 id : {0x2001u, 0x2002u, 0x2003u}) _jq_kv::KVMessageObservable::Attach(id, &recorder);
    ASSERT_TRUE(open());
    messages->addUser("ticket-a", {.clientNo = "C-A", .memberId = "M-A", .accessTicket = "access-a",
                                   .mcSecret = "secret-a", .selfProtectedMsgSize = "2"});
    // This user has no client number, so its messages have only the member id to go by.
    messages->addUser("ticket-m", {.memberId = "M-only"});
  }
  void TearDown() override {
    // The ids must match those attached in SetUp: the recorder is a fixture member and must not
    // stay registered after it is destroyed.
    for (KVUInt32 id : {0x2001u, 0x2002u, 0x2003u}) _jq_kv::KVMessageObservable::Detach(id, &recorder);
    if (server) server->stop();
    MsgcenterTest::TearDown();
  }

  tagVMMsgRequestParams request(const std::string& ticket, const std::string& vorbId) const {
    tagVMMsgRequestParams r;
    r.url = u(messages->url());
    r.appId = u("host-app");
    r.deviceId = u("device-0001");
    r.ssoTicket = u(ticket);
    r.vorbId = u(vorbId);
    r.signature = u("sign-1");
    r.mcSign = u("mcsign-1");
    r.timestamp = u("1768444200000");
    // These start times differ from the ones next() sends, so a stored pull time shows which of
    // the two it was taken from.
    r.privateStartTime = u("20260115103000");
    r.publicStartTime = u("20260115103000");
    return r;
  }
  // The page defaults to "1", so a later page is told apart by the method that sends it and not by
  // its number.
  static tagVMMsgNextRequestParams next(const std::string& model, const std::string& page = "1") {
    tagVMMsgNextRequestParams n;
    n.model = u(model);
    n.privatePageNum = u(page);
    n.publicPageNum = u(page);
    n.privateStartTime = u("20260115090000");
    n.publicStartTime = u("20260115080000");
    return n;
  }

  // Waits for the reply's final outcome (0x2002 or 0x2003) and returns the outcomes it brought.
  std::vector<Outcome> waitForOutcome() {
    // An index rather than an iterator, because push_back may move the vector's storage. It is
    // taken after the request was sent, so the outcome has to arrive through the run loop to be
    // seen.
    const std::size_t before = recorder.outcomes.size();
    auto finals = [&] {
      return std::count_if(recorder.outcomes.begin() + static_cast<long>(before), recorder.outcomes.end(),
                           [](const Outcome& o) { return o.id != 0x2001; });
    };
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return finals() >= 1; }));
    // Draining the loop after the first final outcome brings a second, unwanted one into the
    // returned list, where the comparison catches it.
    platform::RunLoop::main().runUntilIdle();
    return {recorder.outcomes.begin() + static_cast<long>(before), recorder.outcomes.end()};
  }
  std::vector<Outcome> firstPage(const tagVMMsgRequestParams& r) {
    // 1 means that the request was accepted; whether the pull succeeded is told later by the
    // outcome.
    EXPECT_EQ(center->RequestMessage(r), 1);
    return waitForOutcome();
  }
  std::vector<Outcome> laterPage(const tagVMMsgRequestParams& r, const tagVMMsgNextRequestParams& n) {
    EXPECT_EQ(center->RequestNextMessage(r, n), 1);
    return waitForOutcome();
  }

  // A missing key reads "(absent)", so a test can tell it from a key that was sent with an empty
  // value. With a repeated key the first value counts.
  std::string field(const standin::Fields& form, const std::string& key) const {
    for (const auto& [k, v] : form)
      if (k == key) return v;
    return "(absent)";
  }
  // A kind enters the map only when its query finds a time, so an empty map means that none of the
  // five look-ups did.
  std::map<std::string, std::string> pullTimes(const std::string& vorbId) {
    std::map<std::string, std::string> out;
    for (const char* kind : {"", "0", "1", "2", "3"}) {
      tagVMMsgDBOperationParams p;
      p.vorbId = u(vorbId);
      p.pullMsgType = u(kind);
      KVString time;
      if (center->GetMsgPullTimeDataByVorbIdAndMsgType(p, time)) out[kind] = utf8(time);
    }
    return out;
  }
  // A failed query gives -1, so that it can't pass for an empty table. The handle is released on
  // both paths.
  int rowCount() {
    _jq_kv::KVDBQueryHandle q = _jq_kv::KVDBCreateQueryHandle();
    int n = _jq_kv::KVDBExecQuery(center->GetStorage()->GetDataBase(), "select count(*) from velmora_messagecenter", q)
                ? _jq_kv::KVDBResultSetGetIntValue(q, 0)
                : -1;
    _jq_kv::KVDBReleaseQueryHandle(q);
    return n;
  }
  // Keys the core doesn't hold stay out of the map. Reading such a key with [] gives "", so tests
  // that expect "" accept both a missing and an empty value.
  std::map<std::string, std::string> identity() {
    _jq_kv::KVHashmap<KVString, KVString> info;
    KVVector<tagVMMsgData> page;
    center->GetRequestReturnLoginInfo(info, page);
    std::map<std::string, std::string> out;
    for (const char* key : {"code", "clientno", "memberid", "accessticket", "mcSecret", "selfProtectedMsgSize",
                            "messagetype"})
      if (const KVString* v = info.Lookup(u(key))) out[key] = utf8(*v);
    return out;
  }
  // Same core call as identity(), keeping the message rows and dropping the login values.
  KVVector<tagVMMsgData> page() {
    _jq_kv::KVHashmap<KVString, KVString> info;
    KVVector<tagVMMsgData> rows;
    center->GetRequestReturnLoginInfo(info, rows);
    return rows;
  }
  // Needs both the message id and the user id to match, which lets a test prove under which user a
  // row was stored.
  KVVector<tagVMMsgData> stored(const std::string& id, const std::string& userId) {
    tagVMMsgDBOperationParams p;
    p.pullMessageId = u(id);
    p.userId = u(userId);
    KVVector<tagVMMsgData> rows;
    center->GetMsgDataByPullmsgidAndUserId(p, rows);
    return rows;
  }

  std::unique_ptr<standin::LocalServer> server;
  std::unique_ptr<MessageCenterServer> messages;
  Recorder recorder;
};

// Without an account the first page asks for model "1" and private page "0"; with one it asks for
// model "3" and page "1" of both streams.
TEST_F(PullProtocolTest, FirstPageFormWithAndWithoutAnAccount) {
  struct Case {
    const char* vorbId;
    const char* model;
    const char* publicPage;
    const char* privatePage;
  };
  for (const Case& c : {Case{"", "1", "1", "0"}, Case{"v-a", "3", "1", "1"}}) {
    ASSERT_EQ(firstPage(request("ticket-a", c.vorbId)), (std::vector<Outcome>{{0x2002, 1}})) << c.vorbId;
    const auto form = messages->pulls().back();
    // The exact size catches a field that is added or dropped without being named below.
    EXPECT_EQ(form.size(), 25u);
    EXPECT_EQ(field(form, "model"), c.model);
    EXPECT_EQ(field(form, "publicPageNum"), c.publicPage);
    EXPECT_EQ(field(form, "privatePageNum"), c.privatePage);
    // No pull time is stored yet, so both end times are sent, but empty.
    EXPECT_EQ(field(form, "privateEndTime"), "");
    EXPECT_EQ(field(form, "publicEndTime"), "");
    EXPECT_EQ(field(form, "publicStartTime"), "20260115103000");
    EXPECT_EQ(field(form, "osType"), "i");
    EXPECT_EQ(field(form, "requestFrom"), "sdk");
    EXPECT_EQ(field(form, "ssoTicket"), "ticket-a");
    EXPECT_EQ(field(form, "mcSign"), "mcsign-1");
    // Both keys must be present with no value, even in the second round when a reply has already
    // come in.
    EXPECT_EQ(field(form, "userId"), "");
    EXPECT_EQ(field(form, "token"), "");
  }
  EXPECT_EQ(center->RequestMessage(tagVMMsgRequestParams()), 0);  // no URL: nothing posted
  platform::RunLoop::main().runUntilIdle();
  // One pull for each of the two cases; the request without a URL added none.
  EXPECT_EQ(messages->pulls().size(), 2u);
}

// Private end time: kinds "1" and "2" hold 10 and 8 January, and the earlier, 8 January, is sent.
// Public end time: with no kind "0" row, the kind-less 1 January is used.
TEST_F(PullProtocolTest, EndTimesComeFromTheStoredPullTimes) {
  // A private kind stored first must not stand in for the public time.
  ASSERT_EQ(center->AddMsgPullTimeData({u("v-a"), u("20260110000000"), u("1")}), 1);
  ASSERT_EQ(center->AddMsgPullTimeData({u("v-a"), u("20260108000000"), u("2")}), 1);
  ASSERT_EQ(center->AddMsgPullTimeData({u("v-a"), u("20260101000000"), u("")}), 1);  // migrated, kind-less
  firstPage(request("ticket-a", "v-a"));
  EXPECT_EQ(field(messages->pulls().back(), "publicEndTime"), "20260101000000");
  EXPECT_EQ(field(messages->pulls().back(), "privateEndTime"), "20260108000000");

  // Once a kind "0" row exists it wins over the kind-less one, so the public end time moves from 1
  // to 12 January.
  ASSERT_EQ(center->AddMsgPullTimeData({u("v-a"), u("20260112000000"), u("0")}), 1);
  firstPage(request("ticket-a", "v-a"));
  EXPECT_EQ(field(messages->pulls().back(), "publicEndTime"), "20260112000000");
}

// Later pages write a stream's pull time only when it ran dry.
struct DryCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  const char* ticket;
  const char* model;
  // The three counts say how many messages of each sort the server holds before the first pull.
  int privateCount;
  int protectedCount;
  int publicCount;
  // Private page size announced by the server; the public one is fixed at 5 in the test.
  int priPageSize;
  // Pull times by kind after the later page; empty when no stream ran dry.
  std::map<std::string, std::string> expected;
};

class PullTimeWritingTest : public PullProtocolTest, public ::testing::WithParamInterface<DryCase> {};

// A stream is dry when its page brings fewer messages than the page size. With 4 private messages
// and size 5 the private start time is written under kinds "2" and "3"; with 5 of 5 nothing is
// written.
TEST_P(PullTimeWritingTest, LaterPageWritesTheTimesOfStreamsThatRanDry) {
  const DryCase& c = GetParam();
  messages->setPageSizes(c.priPageSize, 5);
  for (int i = 0; i < c.privateCount; ++i) messages->addPrivate(c.ticket, msg("p" + std::to_string(i), "20260115000000"));
  for (int i = 0; i < c.protectedCount; ++i) {
    Json m = msg("s" + std::to_string(i), "20260115000000");
    // Only this flag sets a protected message apart; it goes into the same private list as the
    // others.
    m["isProtected"] = "1";
    messages->addPrivate(c.ticket, m);
  }
  for (int i = 0; i < c.publicCount; ++i) messages->addPublic(msg("g" + std::to_string(i), "20260115000000"));
  ASSERT_EQ(firstPage(request(c.ticket, "v-x")), (std::vector<Outcome>{{0x2002, 1}}));
  EXPECT_TRUE(pullTimes("v-x").empty());  // a first page never writes them
  ASSERT_EQ(laterPage(request(c.ticket, "v-x"), next(c.model)), (std::vector<Outcome>{{0x2003, 1}}));
  EXPECT_EQ(pullTimes("v-x"), c.expected);
}

// Must equal the private start time in next(), as kPublicStart must equal the public one: the
// request's start time is what gets stored.
const std::string kPrivateStart = "20260115090000";
const std::string kPublicStart = "20260115080000";

// The model limits what may be written: "4" touches only kind "3", and "1" only the public kind
// "0". A user with just a member id gets kind "1" in place of "2" and "3". A private page size of
// 0 counts as dry even though five messages are waiting.
INSTANTIATE_TEST_SUITE_P(
    Streams, PullTimeWritingTest,
    ::testing::Values(
        DryCase{"FullPrivatePageHasMore", "ticket-a", "3", 5, 0, 5, 5, {}},
        DryCase{"ShortPrivatePageWritesKindsTwoAndThree", "ticket-a", "3", 4, 0, 5, 5,
                {{"2", kPrivateStart}, {"3", kPrivateStart}}},
        DryCase{"ShortPublicPage", "ticket-a", "3", 5, 0, 4, 5, {{"0", kPublicStart}}},
        DryCase{"ProtectedModelWritesKindThreeOnly", "ticket-a", "4", 0, 3, 0, 5, {{"3", kPrivateStart}}},
        DryCase{"MemberOnlyWritesKindOne", "ticket-m", "2", 4, 0, 0, 5, {{"1", kPrivateStart}}},
        DryCase{"PublicModelNeverWritesPrivate", "ticket-a", "1", 0, 0, 2, 5, {{"0", kPublicStart}}},
        DryCase{"ZeroPageSizeMeansDry", "ticket-a", "2", 5, 0, 0, 0, {{"2", kPrivateStart}, {"3", kPrivateStart}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Five messages are queued and three are stored: the one without an id and the one whose id is a
// number are left out, yet the reply still succeeds.
TEST_F(PullProtocolTest, StoredMessagesKeepTheirTextAndThePageListIsWhatTheCallerMayShow) {
  // The emoji and the rare ideograph each take two UTF-16 units, so this text shows whether such
  // pairs survive the trip into the database and back.
  Json emoji = msg("e1", "20260115000000", "续保提醒😀𠀀 done");
  emoji["msgDate"] = "20260115000001";  // wins over msgTime
  emoji["isReaded"] = "2";              // the server's flags are not taken
  messages->addPrivate("ticket-a", emoji);
  messages->addPrivate("ticket-a", msg("gone", "20260114000000"));
  messages->addPrivate("ticket-a", msg("kept", "20260113000000"));
  messages->addPrivate("ticket-a", Json{{"msgTitle", "no id"}});
  messages->addPublic(Json{{"pullMessageId", 42}});

  ASSERT_EQ(firstPage(request("ticket-a", "v-a")), (std::vector<Outcome>{{0x2002, 1}}));
  auto rows = stored("e1", "C-A");
  ASSERT_EQ(rows.GetCount(), 1);
  EXPECT_EQ(utf8(rows.GetAt(0)->msgContent), "续保提醒😀𠀀 done");
  EXPECT_EQ(utf8(rows.GetAt(0)->msgTime), "20260115000001");
  // Stored as "1" although the server sent "2": a new message starts unread whatever the reply
  // says.
  EXPECT_EQ(utf8(rows.GetAt(0)->isReaded), "1");
  EXPECT_EQ(ids(page()), (std::vector<std::string>{"e1", "gone", "kept"}));
  EXPECT_EQ(rowCount(), 3);

  // Marked deleted on the device: a later pull does not hand it over again.
  tagVMMsgDBOperationParams p;
  p.pullMessageId = u("gone");
  p.userId = u("C-A");
  // "3" marks a row as deleted but leaves it in the table.
  p.isReaded = u("3");
  ASSERT_EQ(center->UpdateMsgDataReadedStatus(p), 1);
  p.pullMessageId = u("kept");
  p.isReaded = u("2");
  ASSERT_EQ(center->UpdateMsgDataReadedStatus(p), 1);
  ASSERT_EQ(firstPage(request("ticket-a", "v-a")), (std::vector<Outcome>{{0x2002, 1}}));
  auto again = page();
  EXPECT_EQ(ids(again), (std::vector<std::string>{"e1", "kept"}));
  EXPECT_EQ(utf8(again.GetAt(1)->isReaded), "2");  // as stored
  // The row marked deleted is still there. Its presence lets the core recognise the message when
  // the server sends it again.
  EXPECT_EQ(rowCount(), 3);
  EXPECT_EQ(identity()["messagetype"], "3");
  EXPECT_EQ(identity()["clientno"], "C-A");
}

// With the update flag set, a good reply removes the "PushMsg-" row and files the row without a
// user under "C-A". The 0x2001 outcome must come before the final 0x2002.
TEST_F(PullProtocolTest, PushRowsGoAndOldRowsGetTheReplyUserId) {
  KVVector<tagVMMsgData> existing;
  ASSERT_EQ(center->AddMsgData(message("PushMsg-9", "C-A"), existing), 1);
  ASSERT_EQ(center->AddMsgData(message("old-1", ""), existing), 1);
  center->setUpdateOldMsgDataUserIdStatus(1);
  ASSERT_EQ(firstPage(request("ticket-a", "v-a")), (std::vector<Outcome>{{0x2001, 2}, {0x2002, 1}}));
  EXPECT_EQ(stored("PushMsg-9", "C-A").GetCount(), 0);
  EXPECT_EQ(stored("old-1", "C-A").GetCount(), 1);
}

// A refused reply posts one failure and changes no row, pull time or identity.
class RefusedReplyTest : public PullProtocolTest,
                         public ::testing::WithParamInterface<MessageCenterServer::Failure> {};

// The first pull succeeds so that there is an identity to lose. A new message, a row without a
// user and the pending update then give the refused reply something it could wrongly change.
TEST_P(RefusedReplyTest, PostsOneFailureAndChangesNothing) {
  messages->addPrivate("ticket-a", msg("p1", "20260115000000"));
  ASSERT_EQ(firstPage(request("ticket-a", "v-a")), (std::vector<Outcome>{{0x2002, 1}}));
  const auto before = identity();
  messages->addPrivate("ticket-a", msg("p2", "20260115000001"));
  KVVector<tagVMMsgData> existing;
  ASSERT_EQ(center->AddMsgData(message("old-1", ""), existing), 1);
  center->setUpdateOldMsgDataUserIdStatus(1);

  messages->failNext(GetParam());
  // A failure is posted as 0x2002 with -1 even for a later page; 0x2003 is not used for it.
  EXPECT_EQ(laterPage(request("ticket-a", "v-a"), next("3")), (std::vector<Outcome>{{0x2002, -1}}));
  // The two rows are p1 and old-1; p2 came with the refused reply and must not be stored.
  EXPECT_EQ(rowCount(), 2);
  EXPECT_TRUE(pullTimes("v-a").empty());
  EXPECT_EQ(identity(), before);
  // The row has not been given the user id, although the update is still pending.
  EXPECT_EQ(stored("old-1", "C-A").GetCount(), 0);
}

// Runs the same checks for each way the server can refuse, since all of them must leave the same
// state.
INSTANTIATE_TEST_SUITE_P(Failures, RefusedReplyTest,
                         ::testing::Values(MessageCenterServer::Failure::ErrorCode,
                                           MessageCenterServer::Failure::EmptyReply,
                                           MessageCenterServer::Failure::ServerError,
                                           MessageCenterServer::Failure::NoBody));

TEST_F(PullProtocolTest, AnotherAccountStartsWithoutTheLastOnesIdentity) {
  messages->addPrivate("ticket-a", msg("a1", "20260115000000"));
  ASSERT_EQ(firstPage(request("ticket-a", "v-a")), (std::vector<Outcome>{{0x2002, 1}}));
  ASSERT_EQ(identity()["clientno"], "C-A");

  // User B has no client number: with A's kept, B's messages would land under A.
  messages->addUser("ticket-b", {.memberId = "M-B"});
  messages->addPrivate("ticket-b", msg("b1", "20260115000000"));
  ASSERT_EQ(firstPage(request("ticket-b", "v-b")), (std::vector<Outcome>{{0x2002, 1}}));
  // With no client number in the reply, the member id becomes the row's user.
  EXPECT_EQ(stored("b1", "M-B").GetCount(), 1);
  EXPECT_EQ(stored("b1", "C-A").GetCount(), 0);
  auto who = identity();
  EXPECT_EQ(who["clientno"], "");
  EXPECT_EQ(who["memberid"], "M-B");
  EXPECT_EQ(who["accessticket"], "");
  EXPECT_EQ(who["mcSecret"], "");

  // A logout forgets it as well, for the same account.
  center->ResetReplyIdentity();
  EXPECT_EQ(identity()["memberid"], "");
  // Only the reply's identity is forgotten; the account of the last request is still known.
  EXPECT_EQ(utf8(center->GetLastRequestVorbId()), "v-b");
}

// A stored pull time becomes the end time of a later pull, so it may be written only once the
// messages of the reply are in the table.
TEST_F(PullProtocolTest, AMessageThatCannotBeStoredFailsTheReplyBeforeAnyPullTime) {
  messages->setPageSizes(5, 5);
  messages->addPrivate("ticket-a", msg("p1", "20260115000000"));
  ASSERT_EQ(firstPage(request("ticket-a", "v-a")), (std::vector<Outcome>{{0x2002, 1}}));
  // The table is gone: the look-up finds nothing and the insert fails.
  ASSERT_EQ(_jq_kv::KVDBExecDML(center->GetStorage()->GetDataBase(), "DROP TABLE velmora_messagecenter"), 1);
  EXPECT_EQ(laterPage(request("ticket-a", "v-a"), next("3")), (std::vector<Outcome>{{0x2002, -1}}));
  EXPECT_TRUE(pullTimes("v-a").empty());  // a short page would have written them
}

// The public message is there to be delivered, but the reply names neither a client number nor a
// member id to store it under, so the whole reply fails.
TEST_F(PullProtocolTest, AReplyWithoutAnyUserIdFails) {
  messages->addPublic(msg("g1", "20260115000000"));
  EXPECT_EQ(firstPage(request("unknown-ticket", "")), (std::vector<Outcome>{{0x2002, -1}}));
  EXPECT_EQ(rowCount(), 0);
}

// Covers a first page, a later page and a refused reply, because each may log different lines.
TEST_F(PullProtocolTest, LogLinesOfAPullCarryNoSecrets) {
  center->setMsgLogOpen(1);
  platform::log::Capture capture;
  messages->addPrivate("ticket-a", msg("p1", "20260115000000", "保密内容 body-text"));
  firstPage(request("ticket-a", "v-a"));
  laterPage(request("ticket-a", "v-a"), next("3"));
  messages->failNext(MessageCenterServer::Failure::ErrorCode);
  laterPage(request("ticket-a", "v-a"), next("3"));
  // Without this check an empty capture would let the loop below pass without looking at a single
  // line.
  ASSERT_FALSE(capture.lines().empty());
  EXPECT_TRUE(capture.contains("vmmsgcenter:"));
  for (const std::string& line : capture.lines()) {
    for (const char* secret : {"ticket-a", "保密内容", "body-text", "C-A", "M-A", "access-a", "secret-a", "sign-1",
                               "mcsign-1", "device-0001", "v-a", "pullMessageId", "intruder"})
      EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
  }
  center->setMsgLogOpen(0);
}

}  // namespace
}  // namespace vmmsg_testing
