// The breathe bar's operation messages against the stand-in routes, and the
// carousel that cycles them with the newest unread message.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgDatabaseServer.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgManager.h"
#include "plugin-sdk/panel/breathe/VmrCarouselView.h"
#include "standin/servers/panel/PanelServer.h"

namespace {

using platform::Json;
using standin::PanelServer;
using standin::Reply;

// Drives the manager against the panel routes. The tests look at four results of a refresh: the
// requests that arrived, the published list, the user defaults and the number of colour posts.
class VmrCarouseMsgTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    // Built on the base fixture's sdk, so the base SetUp has to come first.
    panel = std::make_unique<PanelServer>(*sdk);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, VmrBreatheView::kBreatheInfoNotification, nullptr, [this](const platform::Notification&) { ++posts; });
  }
  void TearDown() override {
    // The observer's callback captures this fixture; left registered, a later post would call into
    // a destroyed object.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    VmrServerTest::TearDown();
  }

  // One refresh, to the end of its reply.
  void refresh() {
    // The manager pointer is dropped at the end of this statement, so the wait watches the
    // in-flight count instead. A refresh held back by the interval leaves the count at zero and
    // returns at once. A failed ASSERT here leaves only this helper, not the calling test.
    std::make_shared<VmrCarouseMsgManager>()->loadData();
    ASSERT_TRUE(waitFor([] { return VmrModelManager::managersInFlight() == 0; }));
  }
  static std::vector<std::string> published(const char* key) {
    std::vector<std::string> out;
    for (const auto& entry : VmrGlobalVar::sharedVmrGlobalVar()->blueOperationMsgArr())
      out.push_back(entry[key].get<std::string>());
    return out;
  }
  // The "-" tells a key that was not written from one that was written as "".
  static std::string stored(const char* key) { return platform::UserDefaults::standard()->stringForKey(key).value_or("-"); }
  static std::optional<double> requestDate() {
    return platform::UserDefaults::standard()->dateForKey(VmrCarouseMsgDatabaseServer::kRequestDateKey);
  }
  static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

  std::unique_ptr<PanelServer> panel;
  int posts = 0;
};

// Two refreshes in a row both reach the server while it answers 500, because without a stamp there
// is no interval to wait out. The first good reply starts the interval: 599 s later nothing is
// sent, and at exactly 600 s the fourth request goes out.
TEST_F(VmrCarouseMsgTest, OneRequestPer600SecondsStampedByReplies) {
  panel->setCarouselReply(Reply::statusOnly(500));
  refresh();
  refresh();
  EXPECT_EQ(panel->carouselRequests().size(), 2u) << "failures stamp nothing";
  EXPECT_FALSE(requestDate());

  // Removing the fixed reply lets the body set on the next line be served.
  panel->setCarouselReply(std::nullopt);
  // The list is empty, yet the reply counts as good and stamps the date.
  panel->setCarouselBody(PanelServer::carouselBody("v1", Json::array()));
  refresh();
  ASSERT_EQ(panel->carouselRequests().size(), 3u);
  EXPECT_TRUE(panel->carouselRequests().back().form.size() > 0);
  advance(599);
  refresh();
  EXPECT_EQ(panel->carouselRequests().size(), 3u);
  advance(1);
  refresh();
  EXPECT_EQ(panel->carouselRequests().size(), 4u);
}

TEST_F(VmrCarouseMsgTest, TheDataRefreshAsksThroughThePanelSeamOnceRegistered) {
  VmrPanelSeam::shared()->loadCarouselMessages();
  ASSERT_TRUE(waitFor([] { return VmrModelManager::managersInFlight() == 0; }));
  // Without a registered loader the seam's call sends nothing, so the single request further down
  // is due to registerLoader.
  EXPECT_TRUE(panel->carouselRequests().empty());
  VmrCarouseMsgManager::registerLoader();
  VmrPanelSeam::shared()->loadCarouselMessages();
  ASSERT_TRUE(waitFor([] { return VmrModelManager::managersInFlight() == 0; }));
  EXPECT_EQ(panel->carouselRequests().size(), 1u);
  // The loader is static and would outlive this test, so it is taken out again for the tests that
  // follow.
  VmrPanelSeam::setCarouselMessagesLoader(nullptr);
}

TEST_F(VmrCarouseMsgTest, RepliesBuildTheSortedListAndTheColours) {
  // Contrary to its name, this list is out of order: 3, "1", 2. The text "1" must sort as a number
  // along with the others.
  const Json sorted = Json::array({PanelServer::carouselMessage("c", 3, "third", "https://x.test/3", "1,2,3", "4,5,6"),
                                   PanelServer::carouselMessage("a", "1", "first", "https://x.test/1"),
                                   PanelServer::carouselMessage("b", 2, "second", "https://x.test/2")});
  panel->setCarouselBody(PanelServer::carouselBody("v1", sorted));
  refresh();
  EXPECT_EQ(published("message"), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(published("url"), (std::vector<std::string>{"https://x.test/1", "https://x.test/2", "https://x.test/3"}));
  // "First" means first in the reply, not after sorting: "third" has index 3 but comes first in
  // the body, so its colours win.
  EXPECT_EQ(stored(VmrBreatheView::kStartColorKey), "1,2,3") << "the first element's colours";
  EXPECT_EQ(stored(VmrBreatheView::kEndColorKey), "4,5,6");
  EXPECT_EQ(posts, 1);
  const double firstStamp = requestDate().value_or(0);

  // The same version in other letter case: the stored body stays, the date
  // is stamped and the list rebuilt from it.
  advance(600);
  panel->setCarouselBody(PanelServer::carouselBody("V1", Json::array({PanelServer::carouselMessage("z", 1, "new", "")})));
  refresh();
  EXPECT_EQ(published("message"), (std::vector<std::string>{"first", "second", "third"}));
  // Exact equality holds because the clock moves only by advance here. An unchanged version still
  // starts a new interval.
  EXPECT_EQ(requestDate().value_or(0), firstStamp + 600);
  EXPECT_EQ(posts, 2);

  // A colour only on the second element counts for nothing; elements that
  // are no object are skipped; null and missing texts are "".
  advance(600);
  panel->setCarouselBody(PanelServer::carouselBody(
      "v2", Json::array({Json{{"index", 1}, {"content", nullptr}}, "stray",
                         PanelServer::carouselMessage("b", 0, "zero", "u", "9,9,9")})));
  refresh();
  // Index 0 sorts before index 1 although it comes last in the reply. The other entry has a null
  // content and no link, and both end up as "".
  EXPECT_EQ(published("message"), (std::vector<std::string>{"zero", ""}));
  EXPECT_EQ(published("url"), (std::vector<std::string>{"u", ""}));
  // The earlier "1,2,3" is overwritten, not kept, when the first element brings no colour; "9,9,9"
  // sits on a later element and is passed over.
  EXPECT_EQ(stored(VmrBreatheView::kStartColorKey), "");

  // A new empty list: nothing published, "" colours, the post.
  advance(600);
  panel->setCarouselBody(PanelServer::carouselBody("v3", Json::array()));
  refresh();
  EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->blueOperationMsgArr().empty());
  EXPECT_EQ(stored(VmrBreatheView::kStartColorKey), "");
  EXPECT_EQ(stored(VmrBreatheView::kEndColorKey), "");
  // Four good replies, four posts: the unchanged version and the empty list are announced too.
  EXPECT_EQ(posts, 4);
}

TEST_F(VmrCarouseMsgTest, BadRepliesChangeNothing) {
  panel->setCarouselBody(PanelServer::carouselBody("v1", Json::array({PanelServer::carouselMessage("a", 1, "kept", "")})));
  refresh();
  ASSERT_EQ(published("message"), (std::vector<std::string>{"kept"}));
  const auto stamp = requestDate();
  // The bad replies fail at different points: text that is no JSON, a well-formed body under code
  // "1", code "0" with an array as body, and a failing status.
  const std::vector<Reply> bad = {
      Reply::text("no json"),
      Reply::json(R"({"code": "1", "body": {"dataVersion": "v9", "data": []}})"),
      Reply::json(R"({"code": "0", "body": ["not", "an", "object"]})"),
      Reply::statusOnly(404),
  };
  for (const auto& reply : bad) {
    // Puts the refresh past the interval so that it really asks. Without it, "nothing changed"
    // could simply mean that no request was sent.
    advance(600);
    panel->setCarouselReply(reply);
    const int before = posts;
    refresh();
    SCOPED_TRACE(reply.body);
    EXPECT_EQ(published("message"), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(requestDate(), stamp);
    EXPECT_EQ(posts, before);
  }

  // "data" that is no array: stored (a new version), nothing to publish.
  advance(600);
  panel->setCarouselReply(std::nullopt);
  panel->setCarouselBody(Json{{"dataVersion", "v2"}, {"data", "oops"}});
  refresh();
  // The new version replaced the stored "kept" list, so an unusable "data" empties the ticker
  // instead of keeping the old entries.
  EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->blueOperationMsgArr().empty());
}

// The carousel, with the message center's store open for a known user.
class VmrCarouselViewTest : public VmrCarouseMsgTest {
 protected:
  // The message center is installed before the seam is asked to initialise it. The app id and
  // client number set here agree with those saveUnread writes into its messages.
  void SetUp() override {
    VmrCarouseMsgTest::SetUp();
    vmr::testing::installMainBundle({{"KDropAppID", "app-1"}});
    _jq_kv::KVMessageObservable::Init();
    VmrMessageCenterManager::install();
    ASSERT_TRUE(VmrMessageCenterSeam::shared()->Init());
    VmrGlobalVar::sharedVmrGlobalVar()->setClientNo("C-1");
    platform::UserDefaults::standard()->setString("https://msg.test/center", VmrCarouselView::kMsgCenterUrlKey);
  }
  static void saveUnread(const std::string& id, const std::string& content) {
    VmrMsgModel m;
    m.vmr_pullMessageId = id;
    m.vmr_msgTime = 20260101000001;
    m.vmr_appId = "app-1";
    // Messages saved with "1" here are the ones these tests get back as unread.
    m.vmr_isReaded = "1";
    m.vmr_userId = "C-1";
    m.vmr_businessType = "b1";
    m.vmr_msgContent = content;
    VmrMessageCenterManager::saveMsgData(m);
  }
  static std::shared_ptr<VmrCarouselView> makeCarousel() {
    // The height of 30 equals kLabelHeight, so a slide moves the waiting label from y = 30 to
    // exactly 0.
    return VmrCarouselView::initWithFrame(platform::ui::Rect(20, 0, 335, 30));
  }
  static std::vector<std::string> texts(const VmrCarouselView& view) {
    std::vector<std::string> out;
    for (const auto& entry : view.carouseMessageArray()) out.push_back(entry["message"].get<std::string>());
    return out;
  }
};

TEST_F(VmrCarouselViewTest, TheUnreadMessageComesFirstWhenTheSwitchIsY) {
  panel->setCarouselBody(PanelServer::carouselBody(
      "v1", Json::array({PanelServer::carouselMessage("b", 2, "two", "https://x.test/2"),
                         PanelServer::carouselMessage("a", 1, "one", "https://x.test/1")})));
  refresh();
  // Saved once for the whole table: the second case with the switch on finds it again, so building
  // the list does not use the message up.
  saveUnread("m1", "您有一条新消息");
  struct Case {
    std::string msgSwitch;
    std::vector<std::string> list;
    std::string firstUrl;
  };
  // The switch ignores case, and "H" behaves like "N". The reply lists "two" before "one", so the
  // expected order also shows the sorting by index.
  const std::vector<Case> cases = {
      {"y", {"您有一条新消息", "one", "two"}, "https://msg.test/center"},
      {"Y", {"您有一条新消息", "one", "two"}, "https://msg.test/center"},
      {"N", {"one", "two"}, "https://x.test/1"},
      {"H", {"one", "two"}, "https://x.test/1"},
  };
  for (const auto& c : cases) {
    VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter(c.msgSwitch);
    // A new view per case starts at index 0 and publishes the stored operation messages again.
    auto view = makeCarousel();
    view->loadMessage();
    SCOPED_TRACE(c.msgSwitch);
    EXPECT_EQ(texts(*view), c.list);
    EXPECT_EQ(view->currentMessageLabel()->text(), c.list[0]);
    EXPECT_EQ(view->getMessageURL(), c.firstUrl);
  }
}

TEST_F(VmrCarouselViewTest, TurningTheSwitchOffGivesTheFirstEntryItsOwnLink) {
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter("Y");
  saveUnread("m1", "新消息");
  auto view = makeCarousel();
  // Set after makeCarousel, since creating the view publishes the stored messages into the same
  // array.
  VmrGlobalVar::sharedVmrGlobalVar()->setBlueOperationMsgArr(
      Json::array({{{"message", "op"}, {"url", "https://x.test/op"}}}));
  view->loadMessage();
  ASSERT_EQ(view->getMessageURL(), "https://msg.test/center");
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter("N");
  // The same view is rebuilt, with the index still 0. If the unread flag survived from the first
  // load, the address below would still be the message center's.
  view->loadMessage();
  EXPECT_FALSE(view->hasUnReadMsg());
  EXPECT_EQ(view->getMessageURL(), "https://x.test/op");
}

TEST_F(VmrCarouselViewTest, AnEmptyUnreadTextStillLeadsToTheMessageCenter) {
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter("Y");
  saveUnread("m1", "");
  auto view = makeCarousel();
  view->loadMessage();
  // The empty text keeps its place in the list, so the built-in text is not added.
  EXPECT_EQ(texts(*view), (std::vector<std::string>{""}));
  EXPECT_TRUE(view->hasUnReadMsg());
  EXPECT_EQ(view->getMessageURL(), "https://msg.test/center");
}

TEST_F(VmrCarouselViewTest, NothingAtAllShowsTheBuiltInTextAndStopsAtTheFirstTick) {
  auto view = makeCarousel();
  view->loadMessage();
  view->startCarouse();
  EXPECT_EQ(view->carouseState(), VmrCarouselView::CarouseState::Running);
  EXPECT_EQ(view->currentMessageLabel()->text(), VmrCarouselView::kDefaultMessage);
  EXPECT_EQ(view->getMessageURL(), "");
  // The first tick finds a single entry, which is fewer than two: it shows the text again,
  // invalidates the timer and drops it.
  advance(5);
  EXPECT_EQ(view->carouseState(), VmrCarouselView::CarouseState::Stopped);
  EXPECT_FALSE(view->animationTimer());
  EXPECT_EQ(view->currentMessageLabel()->text(), VmrCarouselView::kDefaultMessage);
}

TEST_F(VmrCarouselViewTest, FourEntriesCycleEveryFiveSeconds) {
  Json data = Json::array();
  for (int i = 0; i < 4; ++i)
    data.push_back(PanelServer::carouselMessage(std::to_string(i), i, "m" + std::to_string(i), "https://x.test/" + std::to_string(i)));
  panel->setCarouselBody(PanelServer::carouselBody("v1", data));
  refresh();
  auto view = makeCarousel();
  view->loadMessage();
  view->startCarouse();
  // A second timer would advance the index twice per interval and break the sequence below.
  view->startCarouse();
  auto timer = view->animationTimer();
  advance(5);
  // The rounds begin on the ticks at 5, 10, 15 and 20 s. Each spends 0.3 s on the slide and 4.7 s
  // waiting, which lands on the next tick; after index 3 the list wraps to 0.
  for (std::uint32_t expected : {1u, 2u, 3u, 0u}) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(view->currentMessageIndex(), expected);
    EXPECT_EQ(view->nextMessageLabel()->text(), "m" + std::to_string(expected)) << "sliding in";
    // The frame reads as its target as soon as the slide starts, so y is 0 here; after completion
    // the label is back at 30, waiting.
    EXPECT_EQ(view->nextMessageLabel()->frame().y(), 0);
    advance(0.3);
    EXPECT_EQ(view->currentMessageLabel()->text(), "m" + std::to_string(expected));
    EXPECT_EQ(view->currentMessageLabel()->frame().y(), 0);
    EXPECT_EQ(view->nextMessageLabel()->frame().y(), 30);
    EXPECT_EQ(view->getMessageURL(), "https://x.test/" + std::to_string(expected));
    advance(4.7);
  }
  EXPECT_EQ(view->animationTimer(), timer) << "a second start keeps the timer";

  // A stop during a slide: it completes, no further tick.
  view->stopCarouse();
  // The loop ended on the tick at 25 s, so a slide to index 1 is under way when the stop comes. It
  // still has to put both labels back in their places.
  advance(0.3);
  EXPECT_EQ(view->currentMessageLabel()->frame().y(), 0);
  EXPECT_EQ(view->nextMessageLabel()->frame().y(), 30);
  const auto index = view->currentMessageIndex();
  advance(20);
  EXPECT_EQ(view->currentMessageIndex(), index);
}

TEST_F(VmrCarouselViewTest, AReloadClampsTheIndexToTheLastEntry) {
  VmrGlobalVar::sharedVmrGlobalVar()->setBlueOperationMsgArr(
      Json::array({{{"message", "a"}}, {{"message", "b"}}, {{"message", "c"}}}));
  auto view = makeCarousel();
  // Repeated because creating the view has just published the stored messages into this array, and
  // loadMessage reads it next.
  VmrGlobalVar::sharedVmrGlobalVar()->setBlueOperationMsgArr(
      Json::array({{{"message", "a"}}, {{"message", "b"}}, {{"message", "c"}}}));
  view->loadMessage();
  view->startCarouse();
  // Ticks at 5 and 10 s bring the index to 2, and the extra 0.3 s lets the second slide finish
  // before the list shrinks.
  advance(10.3);
  ASSERT_EQ(view->currentMessageIndex(), 2u);
  VmrGlobalVar::sharedVmrGlobalVar()->setBlueOperationMsgArr(Json::array({{{"message", "a"}}, {{"message", "b"}}}));
  view->loadMessage();
  // Two entries remain, so index 2 is out of range and becomes 1. Starting over at 0 would show
  // "a" instead.
  EXPECT_EQ(view->currentMessageIndex(), 1u);
  EXPECT_EQ(view->currentMessageLabel()->text(), "b");
}

}  // namespace
