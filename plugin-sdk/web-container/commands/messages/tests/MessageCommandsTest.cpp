// The message-center page's commands, called from a page in the web
// container against the real message store and the stand-in pull server.
#include <string>
#include <vector>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/commands/messages/VmrMessageCommands.h"
#include "standin/servers/MessageCenterServer.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;

namespace {

// A logged-in agent (client number C-1) of the host app "app-1", the message
// store behind the seam, and the page open.
class MessageCommandsTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    vmr::testing::installMainBundle({{"KDropAppID", "app-1"}});
    _jq_kv::KVMessageObservable::Init();
    VmrMessageCenterManager::install();
    ASSERT_TRUE(VmrMessageCenterSeam::shared()->Init());
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    state->setClientNo("C-1");
    state->setMemberId("M-1");
    VelmoraLib::share()->loginInfo()->vorbId = "v-1";
    VelmoraLib::share()->loginInfo()->ssoTicket = "ticket";
    loginNow();
    ASSERT_TRUE(page->open());
  }

  static void loginNow() {
    VmrUserDefaultsConfig::setStrData(std::to_string(platform::clock::wallNowMillis()), "VelmoraLoginTimeStampKey");
  }

  static void save(const std::string& id, const std::string& businessType, const std::string& isReaded,
                   const std::string& isProtected = "", const std::string& time = "20260101000000") {
    VmrMsgModel m;
    m.vmr_pullMessageId = id;
    m.vmr_msgTime = std::stoll(time);
    m.vmr_appId = "app-1";
    m.vmr_isReaded = isReaded;
    m.vmr_isProtected = isProtected;
    m.vmr_userId = "C-1";
    m.vmr_businessType = businessType;
    m.vmr_businessTypeTxt = "text of " + businessType;
    m.vmr_msgContent = "保单 " + id;
    VmrMessageCenterManager::saveMsgData(m);
  }

  // Calls the command and waits for `answers` recorded calls (none: the
  // main queue's ready work only).
  Json run(const std::string& method, const Json& arguments, std::size_t answers = 1) {
    page->clearRecorded();
    page->callnative(method, arguments);
    if (answers > 0) waitFor([&] { return page->recorded().size() >= answers; });
    return page->recorded();
  }
  // The one answer's function and value.
  Json answer(const std::string& method, const Json& parameters) {
    Json got = run(method, Json::array({"ok", "fail", parameters}));
    return got.size() == 1 ? Json::array({got[0][0], got[0][2]}) : got;
  }
  static std::vector<std::string> ids(const Json& list) {
    std::vector<std::string> out;
    for (const Json& m : list) out.push_back(m.value("pullMessageId", ""));
    return out;
  }
  static Json error1001(const std::string& message) { return {{"code", 1001}, {"message", message}}; }
};

TEST_F(MessageCommandsTest, ShortArraysAndParametersOfTheWrongKindAreReported) {
  expectRefusedWith1004(eachWith({"getMsgList", "changeMsgStatus", "getMsgListByKeyword", "getMsgById",
                                  "getMsgTypeAndNum", "getMsgListByOnline", "emptyMsgByCondition"},
                                 {Json::array({"ok", "fail"}), Json::array({"ok", "fail", "text"}),
                                  Json::array({"ok", "fail", Json::array({1})})}));
  EXPECT_EQ(run("getPullMsgParam", Json::array(), 1)[0][0], "onCallVmrNativeError");
  EXPECT_EQ(run("getPullMsgParam", Json::array({"ok", "fail"}), 1)[0][0], "ok") << "it needs no parameters";
}

TEST_F(MessageCommandsTest, ParameterErrorsAnswer1001WithoutAsking) {
  struct Case {
    const char* command;
    Json parameters;
    const char* message;
  } cases[] = {
      {"getMsgList", {{"status", ""}, {"businessType", "b"}, {"timestamp", ""}, {"pageNum", 10}}, "html parameter error"},
      {"getMsgList", {{"status", 1}, {"businessType", ""}, {"timestamp", ""}, {"pageNum", 10}}, "html parameter error"},
      {"getMsgList", {{"status", 1}, {"businessType", "b"}, {"timestamp", ""}}, "html parameter error"},
      {"changeMsgStatus", {{"status", 2}}, "html parameter error"},
      {"getMsgListByKeyword", {{"keyword", ""}, {"protectType", "0"}, {"timestamp", ""}, {"pageNum", 5}},
       "getMsgListByKeyword html parameter error"},
      {"getMsgListByKeyword", {{"keyword", "保单"}, {"protectType", "0"}, {"timestamp", ""}, {"pageNum", ""}},
       "getMsgListByKeyword html parameter error"},
      {"getMsgById", {{"pullMessageId", ""}}, "getMsgById html parameter error"},
      {"getMsgTypeAndNum", {{"hostType", ""}}, "getMsgTypeAndNum html parameter error"},
      {"emptyMsgByCondition", {{"hostType", 1}}, "html parameter error"},
  };
  for (const auto& c : cases) {
    const Json got = answer(c.command, c.parameters);
    EXPECT_EQ(got, Json::array({"fail", error1001(c.message)})) << c.command << " " << c.parameters.dump();
  }
}

TEST_F(MessageCommandsTest, APageSizeIsBoundedOrRefusedNeverTheWholeTable) {
  for (int i = 0; i < VmrMessageCommands::kMaxPageSize + 5; ++i)
    save("m" + std::to_string(i), "b1", "1", "", std::to_string(20260101000000LL + i));
  struct Case {
    Json pageNum;
    std::optional<std::size_t> count;  // nothing: the 1001 parameter error
  } cases[] = {
      {-1, std::nullopt},   {0, std::nullopt},      {"abc", std::nullopt},  {"-5", std::nullopt},
      {1.5, std::nullopt},  {Json::array(), std::nullopt}, {nullptr, std::nullopt},
      {1000000000, VmrMessageCommands::kMaxPageSize}, {"1000000000", VmrMessageCommands::kMaxPageSize},
      {1e300, VmrMessageCommands::kMaxPageSize},      {3, 3u}, {"7", 7u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageNum.dump());
    Json got = answer("getMsgList", {{"status", 0}, {"businessType", "b1"}, {"timestamp", ""}, {"pageNum", c.pageNum}});
    if (!c.count) {
      EXPECT_EQ(got, Json::array({"fail", error1001("html parameter error")}));
    } else {
      ASSERT_EQ(got[0], "ok");
      EXPECT_EQ(got[1]["pullMsgList"].size(), *c.count);
    }
    got = answer("getMsgListByKeyword",
                 {{"keyword", "保单"}, {"protectType", "0"}, {"timestamp", ""}, {"pageNum", c.pageNum}});
    if (!c.count) {
      EXPECT_EQ(got, Json::array({"fail", error1001("getMsgListByKeyword html parameter error")}));
    } else {
      ASSERT_EQ(got[0], "ok");
      EXPECT_EQ(got[1]["pullMsgList"].size(), *c.count);
    }
  }
  // The facade itself answers an empty page for a size below 1.
  std::optional<Json> listed;
  VmrMessageCenterManager::getMsgList(Json(""), 0, -1, "b1", "", "", [&](const std::optional<Json>& l) { listed = l; });
  waitFor([&] { return listed.has_value(); });
  EXPECT_EQ(listed.value_or(Json()), Json::array());
}

TEST_F(MessageCommandsTest, ListsSearchesAndFindsTheAgentsMessages) {
  save("m1", "b1", "1", "", "20260101000001");
  save("m2", "b1", "2", "", "20260101000002");
  save("m3", "b2", "1", "", "20260101000003");

  // Without hostType and protectType it still queries; the answer is an object, not a string.
  Json got = answer("getMsgList", {{"status", 0}, {"businessType", "b1"}, {"timestamp", ""}, {"pageNum", 10}});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "ok");
  EXPECT_EQ(ids(got[1]["pullMsgList"]), (std::vector<std::string>{"m2", "m1"}));
  EXPECT_EQ(got[1]["clientNo"], "C-1");
  EXPECT_EQ(got[1]["memberId"], "M-1");

  got = answer("getMsgListByKeyword", {{"keyword", "m3"}, {"protectType", "0"}, {"timestamp", ""}, {"pageNum", 5}});
  EXPECT_EQ(got[1], Json({{"pullMsgList", got[1]["pullMsgList"]}, {"keyword", "m3"}}));
  EXPECT_EQ(ids(got[1]["pullMsgList"]), (std::vector<std::string>{"m3"}));

  got = answer("getMsgById", {{"pullMessageId", "m2"}});
  EXPECT_EQ(got[0], "ok");
  EXPECT_EQ(got[1]["pullMessageId"], "m2");
  EXPECT_EQ(got[1]["msgContent"], "保单 m2");

  got = answer("getMsgById", {{"pullMessageId", "nobody"}});
  EXPECT_EQ(got, Json::array({"fail", {{"code", 1002},
                                       {"message", "html parameter error : {\n    pullMessageId = nobody;\n}"
                                                   " or pullMessageId no exists"}}}));
}

TEST_F(MessageCommandsTest, TypeEntriesCountUnreadMessagesPerBusinessType) {
  // The store gives one message per business type and read flag, read ones first.
  save("m1", "B", "1", "", "20260101000004");
  save("m2", "B", "2", "", "20260101000003");
  save("m3", "A", "1", "", "20260101000002");
  save("m4", "B", "1", "", "20260101000001");
  const Json got = answer("getMsgTypeAndNum", {{"hostType", 1}});
  EXPECT_EQ(got, Json::array({"ok", {{"typeList", Json::array({
                                                      {{"type", "0"}, {"unreadNum", "3"}, {"typeTxt", "全部"}},
                                                      {{"type", "B"}, {"unreadNum", "2"}, {"typeTxt", "text of B"}},
                                                      {{"type", "A"}, {"unreadNum", "1"}, {"typeTxt", "text of A"}},
                                                  })}}}));

  VmrMessageCenterManager::clearMarkMessage("B", 1, "", nullptr);
  VmrMessageCenterManager::clearMarkMessage("A", 1, "", nullptr);
  waitFor([] { return VmrMessageCenterManager::getMessageListCount(false) == 0; });
  EXPECT_EQ(answer("getMsgTypeAndNum", {{"hostType", "1"}}),
            Json::array({"ok", {{"typeList", Json::array({{{"type", "0"}, {"unreadNum", "0"}, {"typeTxt", "全部"}}})}}}));
}

// The store gives one message per business type and read flag with the
// group's count beside it; the page gets only the entries, each with its
// type, the number of its unread messages and its caption.
TEST_F(MessageCommandsTest, TypeEntriesKeepThePagesShapeAndCountMessagesNotGroups) {
  struct Message {
    const char* businessType;
    const char* isReaded;
  };
  struct Case {
    std::vector<Message> messages;
    Json typeList;
  } cases[] = {
      {{{"B", "1"}, {"A", "2"}, {"B", "1"}},
       Json::array({{{"type", "0"}, {"unreadNum", "2"}, {"typeTxt", "全部"}},
                    {{"type", "A"}, {"unreadNum", "0"}, {"typeTxt", "text of A"}},
                    {{"type", "B"}, {"unreadNum", "2"}, {"typeTxt", "text of B"}}})},
      {{}, Json::array({{{"type", "0"}, {"unreadNum", "0"}, {"typeTxt", "全部"}}})},
      {{{"C", "2"}, {"C", "2"}, {"C", "1"}, {"C", "1"}, {"C", "1"}},
       Json::array({{{"type", "0"}, {"unreadNum", "3"}, {"typeTxt", "全部"}},
                    {{"type", "C"}, {"unreadNum", "3"}, {"typeTxt", "text of C"}}})},
  };
  int id = 0;
  for (const Case& c : cases) {
    for (const Message& m : c.messages) save("t" + std::to_string(++id), m.businessType, m.isReaded);
    EXPECT_EQ(answer("getMsgTypeAndNum", {{"hostType", 0}}), Json::array({"ok", {{"typeList", c.typeList}}}))
        << c.typeList.dump();
    VmrMessageCenterManager::clearMarkMessage("", 0, "", nullptr);
    waitFor([] { return VmrMessageCenterManager::getMessageListCount(false) == 0; });
  }
}

TEST_F(MessageCommandsTest, MarksAndDeletes) {
  save("m1", "b1", "1");
  EXPECT_EQ(answer("changeMsgStatus", {{"id", "m1"}, {"status", 2}}), Json::array({"ok", {{"result", "true"}}}));
  EXPECT_EQ(VmrMessageCenterManager::getMessageListCount(true), 0u);

  // Status 3 with an empty id: nothing at all; status 2 with an empty id asks.
  EXPECT_TRUE(run("changeMsgStatus", Json::array({"ok", "fail", {{"id", ""}, {"status", 3}}}), 0).empty());
  EXPECT_EQ(answer("changeMsgStatus", {{"id", ""}, {"status", "2"}}), Json::array({"ok", {{"result", "true"}}}));

  EXPECT_EQ(answer("emptyMsgByCondition", {{"hostType", 1}, {"businessType", "b1"}}),
            Json::array({"ok", {{"emptyState", "1"}}}));
  EXPECT_EQ(VmrMessageCenterManager::getMessageListCount(false), 0u);
}

TEST_F(MessageCommandsTest, PullParametersGiveTheSecretOnlyToTheMessageCenterPage) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setMcSecret("s3cret");
  VmrMessageCenterManager::saveMsgTime("20260101000000", "v-1", false, nullptr);
  const Json times = {{"privatePullMsgTime", VmrMessageCenterSeam::shared()->getPullMsgTime(2)},
                      {"memberPullMsgTime", VmrMessageCenterSeam::shared()->getPullMsgTime(1)},
                      {"protectPullMsgTime", VmrMessageCenterSeam::shared()->getPullMsgTime(3)},
                      {"publicPullMsgTime", VmrMessageCenterSeam::shared()->getPullMsgTime(0)}};
  auto with = [&](Json extra) {
    Json expected = times;
    for (auto& [key, value] : extra.items()) expected[key] = value;
    return Json::array({"ok", expected});
  };

  // Another host than the message center's: the object ends before the secret.
  platform::UserDefaults::standard()->setString("https://msgcenter.example.com/page", "VelmoraMsgCenterUrl");
  EXPECT_EQ(answer("getPullMsgParam", Json::object()), with({{"pushAppId", "app-1"}}));

  platform::UserDefaults::standard()->setString(server->baseUrl() + "/mc/index.html", "VelmoraMsgCenterUrl");
  EXPECT_EQ(answer("getPullMsgParam", Json::object()), with({{"pushAppId", "app-1"}, {"mcSecret", "s3cret"}}));

  state->setMcSecret("");
  EXPECT_EQ(answer("getPullMsgParam", Json::object()), with({{"pushAppId", "app-1"}}));

  vmr::testing::installMainBundle();  // no app id: the object ends before it
  state->setMcSecret("s3cret");
  EXPECT_EQ(answer("getPullMsgParam", Json::object()), with(Json::object()));
}

TEST_F(MessageCommandsTest, OnlinePullNeedsAllNineKeys) {
  standin::MessageCenterServer messages(*server, standin::SdkServer::actionPath("prd", "pullMsg"));
  messages.addUser("ticket", {.clientNo = "C-1", .memberId = "M-1"});
  messages.addPrivate("ticket", {{"pullMessageId", "p1"}, {"msgTime", "20260115000000"}, {"appId", "app-1"}});
  messages.addPublic({{"pullMessageId", "n1"}, {"msgTime", "20260114000000"}, {"appId", "app-1"}});
  Json parameters = {{"model", 3},
                     {"privateStartTime", "20260120000000"},
                     {"privateEndTime", ""},
                     {"publicStartTime", "20260120000000"},
                     {"publicEndTime", ""},
                     {"privatePageNum", 1},
                     {"publicPageNum", 1},
                     {"isTimeLimit", "0"}};
  EXPECT_EQ(answer("getMsgListByOnline", parameters),
            Json::array({"fail", error1001("getMsgListByOnline parameter error")}));
  EXPECT_TRUE(messages.pulls().empty());

  int renewed = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      "VelmoraRenewMessageListNotification", nullptr, [&](const platform::Notification&) { ++renewed; });
  parameters["token"] = "t";
  const Json got = answer("getMsgListByOnline", parameters);
  token.reset();
  ASSERT_EQ(got.size(), 2u) << got.dump();
  EXPECT_EQ(got[0], "ok");
  EXPECT_EQ(ids(got[1]["pullMsgList"]), (std::vector<std::string>{"p1", "n1"}));
  EXPECT_TRUE(got[1]["model"].is_string()) << "the reported model as decimal text";
  EXPECT_EQ(got[1]["clientNo"], "C-1");
  EXPECT_EQ(got[1]["code"], VmrGlobalVar::sharedVmrGlobalVar()->code());
  EXPECT_EQ(messages.pulls().size(), 1u);
  EXPECT_GE(renewed, 1);

  messages.failNext(standin::MessageCenterServer::Failure::ServerError);
  EXPECT_EQ(answer("getMsgListByOnline", parameters),
            Json::array({"fail", error1001("getMsgListByOnline connection fail or rquest code error")}));
}

TEST_F(MessageCommandsTest, ProtectedMessagesAreHiddenOnceTheLoginTimedOut) {
  save("open", "b1", "1", "", "20260101000002");
  save("guarded", "b1", "1", "1", "20260101000001");
  const Json list = {{"status", 0}, {"businessType", "b1"}, {"timestamp", ""}, {"pageNum", 10}, {"protectType", "0"}};
  EXPECT_EQ(ids(answer("getMsgList", list)[1]["pullMsgList"]), (std::vector<std::string>{"open", "guarded"}));

  platform::clock::setWallTime(platform::clock::wallNow() + 900);
  EXPECT_EQ(ids(answer("getMsgList", list)[1]["pullMsgList"]), (std::vector<std::string>{"open"}));
  EXPECT_EQ(ids(answer("getMsgListByKeyword", {{"keyword", "保单"}, {"protectType", "1"}, {"timestamp", ""},
                                               {"pageNum", 5}})[1]["pullMsgList"]),
            (std::vector<std::string>{"open"}));
  EXPECT_EQ(answer("getMsgById", {{"pullMessageId", "guarded"}})[1]["code"], 1002);
  // Deleting "protected only" deletes no protected message now.
  EXPECT_EQ(answer("emptyMsgByCondition", {{"hostType", 1}, {"businessType", "b1"}, {"protectType", "1"}}),
            Json::array({"ok", {{"emptyState", "1"}}}));

  loginNow();
  EXPECT_EQ(ids(answer("getMsgList", list)[1]["pullMsgList"]), (std::vector<std::string>{"guarded"}));
}

}  // namespace
