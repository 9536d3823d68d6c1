#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/hostapi/VelmoraPullMessage.h"
#include "plugin-sdk/core/hostapi/VelmoraPushMessage.h"
#include "plugin-sdk/core/hostapi/VmrkDrop.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;

// Stands in for the message center: it keeps what it was asked, in order, and gives fixed answers,
// so a test can compare the translated arguments.
class RecordingMessageCenter : public VmrMessageCenterSeam {
 public:
  // Two different counts show whether the unread flag was passed on: 3 for true, 7 for false.
  std::uint64_t getMessageListCount(bool unreadOnly) override { return unreadOnly ? 3 : 7; }
  std::optional<Json> getMessageList(bool unreadOnly, std::uint64_t offset, std::uint64_t limit) override {
    pages.push_back({unreadOnly, offset, limit});
    return Json::array();
  }
  void updateMsgStatus(const std::string& id, int status, StateResult result) override {
    marked.push_back(id + ":" + std::to_string(status));
    result(true);
  }
  void updateMsgStatusBeforeDateStr(const std::string& date, StateResult on) override {
    dates.push_back(date);
    // The answer comes later on the main queue, so a caller must run the loop to see it; the
    // success flag is copied now, and changing datesSucceed afterwards does not alter a queued
    // answer.
    platform::DispatchQueue::main()->async([on, ok = datesSucceed] { on(ok); });
  }
  struct Page {
    bool unreadOnly;
    std::uint64_t offset, limit;
    bool operator==(const Page&) const = default;
  };
  std::vector<Page> pages;
  std::vector<std::string> marked, dates;
  bool datesSucceed = true;
};

class VelmoraHostMessageTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    VmrMessageCenterSeam::install(center);
  }
  // Setting a client number is enough to give the calls under test a user; the tests that skip
  // this run without one.
  static void logIn() { VmrGlobalVar::sharedVmrGlobalVar()->setClientNo("C-1"); }
  struct Answer {
    bool called = false, success = false;
    std::optional<std::string> error;
  };
  // Turns the completion into a plain result: it starts the marking, runs the main loop until
  // nothing is left, and returns a copy of what was recorded. When called stays false, the
  // completion never ran.
  static Answer markBefore(const std::string& date) {
    // Shared with the completion, which holds its own reference and may therefore run after this
    // function has returned.
    auto answer = std::make_shared<Answer>();
    VelmoraPullMessage::tranformMessageListStateWithDateStr(date,
                                                            [answer](bool ok, const std::optional<std::string>& e) {
                                                              answer->called = true;
                                                              answer->success = ok;
                                                              answer->error = e;
                                                            });
    platform::RunLoop::main().runUntilIdle();
    return *answer;
  }

  std::shared_ptr<RecordingMessageCenter> center = std::make_shared<RecordingMessageCenter>();
};

TEST_F(VelmoraHostMessageTest, WithoutAUserNothingIsReadOrChanged) {
  EXPECT_EQ(VelmoraPullMessage::getMessageListCount(false), 0u);
  EXPECT_FALSE(VelmoraPullMessage::getMessageList(true, 20, 2));
  VelmoraPullMessage::tranformMessageListStateWithId({"m-1"});
  // The date itself is valid, so the refusal can only come from the missing user.
  const Answer answer = markBefore("20260101120000");
  EXPECT_TRUE(answer.called);
  EXPECT_FALSE(answer.success);
  // The center must not be reached at all; a refusal after asking it would leave an entry here.
  EXPECT_TRUE(center->pages.empty() && center->marked.empty() && center->dates.empty());
}

TEST_F(VelmoraHostMessageTest, PagesCountsAndMarksOfTheUser) {
  logIn();
  EXPECT_EQ(VelmoraPullMessage::getMessageListCount(true), 3u);
  EXPECT_TRUE(VelmoraPullMessage::getMessageList(false, 20, 2));
  EXPECT_TRUE(VelmoraPullMessage::getMessageList(true, 10, 0));
  // Page size and zero-based index become offset and limit: size 20 at index 2 gives offset 40,
  // limit 20; size 10 at index 0 gives offset 0, limit 10.
  EXPECT_EQ(center->pages, (std::vector<RecordingMessageCenter::Page>{{false, 40, 20}, {true, 0, 10}}));
  VelmoraPullMessage::tranformMessageListStateWithId({"m-1", "m-2"});
  EXPECT_EQ(center->marked, (std::vector<std::string>{"m-1:2", "m-2:2"}));
}

TEST_F(VelmoraHostMessageTest, MarkingBeforeADateNeedsARealDate) {
  logIn();
  // The refused texts each break one thing: 13 characters instead of 14, month 13, separators in a
  // 16-character text, and 30 February, which has the right length and digits but is no calendar
  // day.
  struct Case {
    std::string date;
    bool passed;
  } cases[] = {{"20260101120000", true},
               {"2026010112000", false},
               {"20261301120000", false},
               {"2026-01-01 12:00", false},
               {"20260230120000", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Emptied for each case so that the size below counts this case's calls alone.
    center->dates.clear();
    const Answer answer = markBefore(c.date);
    EXPECT_TRUE(answer.called);
    EXPECT_EQ(answer.success, c.passed);
    // Neither a success nor a refused date carries an error text; only a failure of the center
    // does, as checked after the loop.
    EXPECT_FALSE(answer.error);
    EXPECT_EQ(center->dates.size(), c.passed ? 1u : 0u);
  }
  center->datesSucceed = false;
  const Answer failed = markBefore("20260101120000");
  EXPECT_FALSE(failed.success);
  EXPECT_TRUE(failed.error);
}

TEST_F(VelmoraHostMessageTest, TheAnalyticsLabelFollowsTheData) {
  logIn();
  // The key is the one parameter expected in the event, none when absent. A "Loc" that is present
  // decides even when empty: with "Loc" empty and "Msgid" set, the label is empty and neither key
  // is sent.
  struct Case {
    std::optional<Json> data;
    std::string label;
    std::optional<std::string> key;
  } cases[] = {
      {std::nullopt, "消息中心插件", std::nullopt},
      {Json{{"Loc", "home"}}, "消息中心接口", "Loc"},
      {Json{{"Loc", ""}, {"Msgid", "m-1"}}, "", std::nullopt},
      {Json{{"Msgid", "m-1"}}, "单条消息", "Msgid"},
      {Json{{"Msgid", ""}}, "", std::nullopt},
      {Json{{"other", 1}}, "", std::nullopt},
  };
  for (const auto& c : cases) {
    VelmoraPullMessage::messageCenterTalkingDataTrackWithData(c.data);
    // The newest event belongs to the call just made, as events add up over the loop.
    const auto event = platform::AnalyticsClient::shared().events().back();
    EXPECT_EQ(event.name, "消息中心");
    // A missing label and an empty one count as the same here.
    EXPECT_EQ(event.label.value_or(""), c.label);
    for (const char* key : {"Loc", "Msgid"})
      EXPECT_EQ(event.parameters.contains(key), c.key && *c.key == key) << c.label << " " << key;
  }
}

// The registry makes a new object for each forwarded call, so the record lives in a Calls object
// that all instances share.
class FakePushClient : public VmrkDrop {
 public:
  struct Calls {
    std::vector<std::string> names;
    std::shared_ptr<void> delegate;
    Json gps, webView;
    std::shared_ptr<VmrkDrop> shared;  // the client's shared instance
  };
  explicit FakePushClient(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  std::shared_ptr<VmrkDrop> share() override {
    // Made at the first request and kept in the record, so later clients answer with the same
    // instance.
    if (!calls_->shared) calls_->shared = std::make_shared<FakePushClient>(calls_);
    return calls_->shared;
  }
  void startPushServicePushDelegate(const std::shared_ptr<VmrkDrop>& push,
                                    const std::shared_ptr<VmrkDrop>& token) override {
    // The longer text is recorded only when both arguments are the same non-null object and that
    // object is the shared instance.
    calls_->names.push_back(push && push == token && push == calls_->shared ? "start with shared" : "start");
  }
  void setDelegate(const std::shared_ptr<void>& delegate) override {
    calls_->names.push_back("delegate");
    calls_->delegate = delegate;
  }
  void ignoreGPS(const Json& ignore) override { calls_->gps = ignore; }
  void setRemoteNotificationActionIMPInSDK(const Json& inSdk) override { calls_->webView = inSdk; }
  void setDisplayViews(const std::shared_ptr<void>&) override { calls_->names.push_back("views"); }

 private:
  std::shared_ptr<Calls> calls_;
};

TEST_F(VelmoraHostMessageTest, PushForwardsReachARegisteredClientOnly) {
  auto host = std::make_shared<int>(1);
  VelmoraPushMessage::startPushServiceWithDelegate(host);  // no client: nothing happens
  VelmoraPushMessage::isOpenGpsOfkDrop(true);
  VelmoraPushMessage::setDisplayViews(nullptr);

  auto calls = std::make_shared<FakePushClient::Calls>();
  // The factory captures the record, so each client it creates writes to the same one.
  platform::ClassRegistry::registerClass<VmrkDrop>(
      VmrkDrop::kClassName,
      std::function<std::shared_ptr<VmrkDrop>()>([calls] { return std::make_shared<FakePushClient>(calls); }));
  VelmoraPushMessage::startPushServiceWithDelegate(host);
  VelmoraPushMessage::isOpenGpsOfkDrop(true);
  VelmoraPushMessage::isUseWebViewOfkDrop(true);
  VelmoraPushMessage::setDisplayViews(host);
  // The order matters: the start comes before the delegate. The two flag calls add no name; their
  // values are checked below.
  EXPECT_EQ(calls->names, (std::vector<std::string>{"start with shared", "delegate", "views"}));
  EXPECT_EQ(calls->delegate, host);
  // isOpenGpsOfkDrop(true) arrives as "ignore: false", while the web view flag arrives unchanged.
  EXPECT_EQ(calls->gps, false);
  EXPECT_EQ(calls->webView, true);
  calls->shared.reset();  // the shared instance holds the calls
}

}  // namespace
