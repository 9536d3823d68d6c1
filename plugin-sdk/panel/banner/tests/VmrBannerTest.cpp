// The banner's data against the stand-in routes, and the banner view's
// readiness, play, tap and end.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/banner/VmrBannerModelManager.h"
#include "plugin-sdk/panel/banner/VmrBannerView.h"
#include "standin/servers/panel/PanelServer.h"

namespace {

using platform::Json;
using standin::PanelServer;
using standin::Reply;
using M = VmrBannerModelManager;

// "y-M-d HH:mm:ss" of now plus an offset, as a UTC+8 wall-clock text.
std::string beijing(double offsetSeconds) {
  // The text holds whole seconds, so the fraction is cut first: beijing(0) is the start of the
  // current second and does not lie after now.
  return platform::date::format(std::floor(platform::clock::wallNow()) + offsetSeconds, "yyyy-MM-dd HH:mm:ss", "GMT+8");
}

class VmrBannerTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    // Needs the sdk server that the base SetUp prepares, hence the order.
    panel = std::make_unique<PanelServer>(*sdk);
  }
  // Makes a new manager for each call, so whatever one refresh leaves for the next has to come
  // from user defaults. A throttled call sends nothing, and the wait then ends with no manager in
  // flight.
  void refresh() {
    std::make_shared<M>()->loadData();
    ASSERT_TRUE(waitFor([] { return VmrModelManager::managersInFlight() == 0; }));
  }
  // "-" marks a missing key, which sets a removed version apart from one stored as empty text.
  static std::string value(const char* key) { return platform::UserDefaults::standard()->stringForKey(key).value_or("-"); }
  static std::optional<Json> storedBanner() { return platform::UserDefaults::standard()->dictionaryForKey(M::kBannerDictKey); }
  static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
  // A complete record whose period began a minute ago and runs for another hour, so by its dates
  // it may play. Tests break one part of it at a time.
  Json data(const std::string& name, const std::string& type = "png", const std::string& link = "https://x.test/page") {
    return PanelServer::bannerData(panel->pictureUrl(name, type), type, beijing(-60), beijing(3600), link, "Y");
  }
  // Uses the path rule of the code under test; empty text means that the type gives no path.
  static std::string picturePath(const Json& banner) {
    return VmrTools::imagePathAtDocumentWithUrl(banner["imgUrl"].get<std::string>(), banner["imgType"].get<std::string>())
        .value_or("");
  }
  // The picture arrives on its own after the reply was handled, so refresh returning does not mean
  // the file is there.
  bool waitForFile(const std::string& path) {
    return waitFor([&] { return platform::FileManager::fileExistsAtPath(path); });
  }

  std::unique_ptr<PanelServer> panel;
};

TEST_F(VmrBannerTest, ANewBannerIsStoredAndItsPictureFetched) {
  const Json banner = data("spring");
  panel->setBannerBody(PanelServer::bannerBody("v1", banner));
  refresh();
  EXPECT_EQ(value(M::kRequestStatusKey), "YES");
  EXPECT_EQ(value(M::kDataVersionKey), "v1");
  // The dictionary is kept as received, so it equals what was sent.
  EXPECT_EQ(storedBanner(), banner);
  EXPECT_TRUE(waitForFile(picturePath(banner)));
  EXPECT_EQ(panel->pictureRequests("spring", "png").size(), 1u);

  // The same version renews status and date only.
  advance(600);
  // The data differs while the version stays "v1", which shows that the version alone decides
  // whether a banner is replaced.
  panel->setBannerBody(PanelServer::bannerBody("v1", data("summer")));
  refresh();
  EXPECT_EQ(storedBanner(), banner);
  // The date has moved on although the stored banner did not change; the next wait counts from
  // this reply.
  EXPECT_EQ(platform::UserDefaults::standard()->dateForKey(M::kRequestDataDateKey), platform::clock::wallNow());

  // Another letter case is a new version.
  advance(600);
  const Json summer = data("summer", "gif");
  panel->setBannerBody(PanelServer::bannerBody("V1", summer));
  refresh();
  EXPECT_EQ(value(M::kDataVersionKey), "V1");
  EXPECT_EQ(storedBanner(), summer);
  EXPECT_TRUE(waitForFile(picturePath(summer)));
  EXPECT_TRUE(platform::FileManager::fileExistsAtPath(picturePath(banner))) << "the old picture stays";
}

TEST_F(VmrBannerTest, InvalidRepliesClearTheBannerAndItsPicture) {
  const Json banner = data("spring");
  // Still an object, but without a required field, so it fails when the item is built and not in
  // the check for an object.
  Json noLogin = data("autumn");
  noLogin.erase("loginType");
  struct Case {
    std::string name;
    Json body;
  };
  // The cases reach clearBanner by different ways: an empty or numeric version stops before the
  // data is looked at, a text as data fails the object check, and absent data becomes an empty
  // object that lacks the required fields.
  const std::vector<Case> cases = {
      {"no loginType", PanelServer::bannerBody("v2", noLogin)},
      {"empty version", PanelServer::bannerBody("", data("autumn"))},
      {"version no text", Json{{"dataVersion", 2}, {"data", data("autumn")}}},
      {"data no object", Json{{"dataVersion", "v2"}, {"data", "oops"}}},
      {"data absent", Json{{"dataVersion", "v2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case has just stamped a date; without one, the next refresh asks at once.
    platform::UserDefaults::standard()->removeObjectForKey(M::kRequestDataDateKey);
    panel->setBannerBody(PanelServer::bannerBody("v1", banner));
    // With no stored version "v1" counts as new, so the banner is stored and its picture fetched
    // again.
    platform::UserDefaults::standard()->removeObjectForKey(M::kDataVersionKey);
    refresh();
    // The file has to exist before the bad reply; otherwise the check that it was deleted would
    // prove nothing.
    ASSERT_TRUE(waitForFile(picturePath(banner)));
    // The good reply left "YES", so the full 600 s must pass before the bad one is asked for.
    advance(600);
    panel->setBannerBody(c.body);
    refresh();
    EXPECT_EQ(value(M::kRequestStatusKey), "NO");
    EXPECT_FALSE(storedBanner());
    // The key itself is gone, not just emptied, so the same version can be stored again later.
    EXPECT_EQ(value(M::kDataVersionKey), "-");
    EXPECT_FALSE(platform::FileManager::fileExistsAtPath(picturePath(banner)));
  }
}

// Counts the requests that reached the server: a throttled refresh leaves the number as it was.
TEST_F(VmrBannerTest, TheThrottleWaitsLongerAfterAGoodReply) {
  refresh();  // first start: no status, no date
  ASSERT_EQ(panel->bannerRequests().size(), 1u);
  EXPECT_EQ(value(M::kRequestStatusKey), "NO") << "an empty version with nothing stored";
  EXPECT_FALSE(storedBanner());
  // One second short of the 60 s that follow a "NO".
  advance(59);
  refresh();
  EXPECT_EQ(panel->bannerRequests().size(), 1u);
  // 59 + 2 = 61 s since the first reply, so the second request goes out.
  advance(2);  // 61 s
  panel->setBannerBody(PanelServer::bannerBody("v1", data("spring")));
  refresh();
  ASSERT_EQ(panel->bannerRequests().size(), 2u);
  EXPECT_EQ(value(M::kRequestStatusKey), "YES");
  // The last reply was good, so 599 s is still one short of the limit.
  advance(599);
  refresh();
  EXPECT_EQ(panel->bannerRequests().size(), 2u);
  // Exactly 600 s: the limit itself is enough, as the comparison is "at least".
  advance(1);
  refresh();
  EXPECT_EQ(panel->bannerRequests().size(), 3u);

  // A failed request changes nothing: the throttle counts from the last reply.
  panel->setBannerReply(Reply::statusOnly(500));
  advance(600);
  refresh();
  EXPECT_EQ(value(M::kRequestStatusKey), "YES");
  EXPECT_EQ(value(M::kDataVersionKey), "v1");
  // No time has passed, yet this asks again: the failed reply did not renew the date, so 600 s
  // still lie behind the last good one.
  refresh();
  // One at the start, one at 61 s, one 600 s later, then the two that failed: five.
  EXPECT_EQ(panel->bannerRequests().size(), 5u);
}

// The plug-in center behind its seam, recording what it is asked to open.
class OpenRecorder : public VmrPluginCenterSeam {
 public:
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override {
    // Keeps link and login type as a pair, so a test can compare both at once.
    opened.push_back({item->url, item->needLogin});
    (void)isNeedBackLogin;
  }
  std::vector<std::pair<std::string, std::string>> opened;
};

// The panel as banner delegate, counting what it is told; it turns the
// scrolling of its scroll view back on as the main scroll view does.
class PanelRecorder : public VmrBannerViewDelegate {
 public:
  void showPluginListView() override { ++listShown; }
  void allowScrollAfterBannerShowing() override {
    // The scroll view is held weakly, so the recorder does not prolong its life.
    if (auto panel = scroll.lock()) panel->setScrollEnabled(true);
  }
  void setIsBannerShowing(bool showing) override { bannerShowing = showing; }
  std::weak_ptr<platform::ui::ScrollView> scroll;
  int listShown = 0;
  // Starts as true, the state during a play, so that the change to false is visible.
  bool bannerShowing = true;
};

// Adds to the data fixture what a play touches: a recording opener, a panel with its delegate, and
// counters for the two closing notifications.
class VmrBannerViewTest : public VmrBannerTest {
 protected:
  void SetUp() override {
    VmrBannerTest::SetUp();
    opener = std::make_shared<OpenRecorder>();
    // The seam is shared by the whole process, so TearDown has to take this recorder out again.
    VmrPluginCenterSeam::install(opener);
    auto& center = platform::NotificationCenter::defaultCenter();
    // These callbacks hold a raw pointer to the fixture and have to be removed in TearDown, before
    // the fixture is destroyed.
    center.addObserver(this, VmrBannerView::kShowNewPluginGuideNotification, nullptr, [this](const auto&) { ++guidePosts; });
    center.addObserver(this, VmrBannerView::kRenewMessageListNotification, nullptr, [this](const auto&) { ++renewPosts; });
    scroll = std::make_shared<platform::ui::ScrollView>(platform::ui::Rect(0, 0, 750, 600));
    // Scrolling is off as it is during a play, so finding it on later shows that the delegate was
    // called.
    scroll->setScrollEnabled(false);
    delegate = std::make_shared<PanelRecorder>();
    delegate->scroll = scroll;
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    VmrPluginCenterSeam::install(nullptr);
    VmrBannerTest::TearDown();
  }
  // A banner of the type with its picture stored.
  std::shared_ptr<VmrBannerItem> storedItem(const std::string& type, const std::string& link = "https://x.test/page") {
    // The record is built with the requested type unchanged, so the banner sees "PNG" or "jpeg" as
    // written.
    auto item = VmrBannerItem::getInstanceFromJSONDictionary(data("spring", type, link));
    const auto path = VmrBannerView::imagePath(*item);
    platform::FileManager::createDirectoryAtPath(path->substr(0, path->rfind('/')));
    // For "jpeg" real jpg bytes are written, so a skipped play comes from the type's name and not
    // from a bad picture.
    platform::FileManager::writeAtomically(*path, PanelServer::pictureBytes("spring", type == "jpeg" ? "jpg" : platform::text::toLowerAscii(type)));
    return item;
  }
  std::shared_ptr<VmrBannerView> play(const std::shared_ptr<VmrBannerItem>& item) {
    // x 375 is the second page of a 750 wide panel, so a slide by the banner's own width ends at x
    // 0.
    auto banner = VmrBannerView::initWithFrame(platform::ui::Rect(375, 500, 375, 100));
    // Must come before showBanner, which calls the delegate before it returns.
    banner->setBannerDelegate(delegate);
    scroll->addSubview(banner);
    banner->showBanner(item);
    return banner;
  }

  std::shared_ptr<OpenRecorder> opener;
  std::shared_ptr<platform::ui::ScrollView> scroll;
  std::shared_ptr<PanelRecorder> delegate;
  int guidePosts = 0;
  int renewPosts = 0;
};

TEST_F(VmrBannerViewTest, ThePeriodIsUtcPlusEightOnEveryZone) {
  // The zones lie on both sides of UTC+8, from New York behind it to Kiritimati at UTC+14. Reading
  // the texts in the device's zone would shift the period by hours and fail the checks.
  for (const char* zone : {"Asia/Shanghai", "America/New_York", "UTC", "Pacific/Kiritimati"}) {
    SCOPED_TRACE(zone);
    platform::clock::setDeviceTimeZone(zone);
    VmrBannerItem item;
    item.startTime = beijing(0);
    item.endTime = beijing(60);
    EXPECT_TRUE(VmrBannerView::isBannerEffective(item)) << "a start at the current second plays";
    item.startTime = beijing(-60);
    item.endTime = beijing(-1);
    EXPECT_FALSE(VmrBannerView::isBannerEffective(item)) << "an end one second before does not";
    // The end is included. This needs a clock standing on a whole second, since a quarter of a
    // second more would lie past the end.
    item.endTime = beijing(0);
    EXPECT_TRUE(VmrBannerView::isBannerEffective(item));
    // A text that does not parse gives no date, and a period without both dates is not in effect.
    item.endTime = "not a date";
    EXPECT_FALSE(VmrBannerView::isBannerEffective(item));
  }
}

TEST_F(VmrBannerViewTest, ReadinessNeedsThePeriodAndThePicture) {
  auto item = VmrBannerItem::getInstanceFromJSONDictionary(data("spring"));
  ASSERT_TRUE(item);
  // data() only builds the record; no file was written, so the period is fine and the picture is
  // what fails.
  EXPECT_FALSE(VmrBannerView::isBannerReady(*item)) << "no picture yet";
  item = storedItem("png");
  EXPECT_TRUE(VmrBannerView::isBannerReady(*item));
  item->endTime = beijing(-1);
  EXPECT_FALSE(VmrBannerView::isBannerReady(*item));
  item->imgType = "../x";
  // The period is made valid again, so the bad type is the one thing left that can make this
  // false.
  item->endTime = beijing(60);
  EXPECT_FALSE(VmrBannerView::isBannerReady(*item)) << "a type that names no file";
}

TEST_F(VmrBannerViewTest, APictureShowsThreeSecondsThenSlidesOutOnce) {
  // "PNG" is in the list because types are compared ignoring case, while the path is built from
  // the type as given.
  for (const std::string type : {"png", "PNG", "gif", "jpg"}) {
    SCOPED_TRACE(type);
    // The loop shares one fixture, so the counters return to zero for each type.
    guidePosts = renewPosts = 0;
    delegate->listShown = 0;
    auto banner = play(storedItem(type));
    EXPECT_EQ(delegate->listShown, 1) << "the tile list shows under the banner";
    ASSERT_TRUE(banner->bannerImageView()->image());
    EXPECT_TRUE(banner->doraemonImageView()->image());
    EXPECT_EQ(banner->doraemonImageView()->frame().width(), 125);
    EXPECT_EQ(banner->superview(), scroll);
    // At 3 s the slide begins. The frame already reports its target, 375 - 375 = 0, while the view
    // stays on the panel until the animation completes.
    advance(3);
    EXPECT_EQ(banner->superview(), scroll) << "sliding out";
    EXPECT_EQ(banner->frame().x(), 0);
    EXPECT_EQ(guidePosts, 0);
    // 3 + 1 = 4 s: the animation's completion ends the play.
    advance(1);
    EXPECT_FALSE(banner->superview());
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_FALSE(delegate->bannerShowing);
    EXPECT_EQ(guidePosts, 1);
    EXPECT_EQ(renewPosts, 1);
    // Ten more seconds bring no second end.
    advance(10);
    EXPECT_EQ(guidePosts, 1);
    // The play turned these around; the next type has to start from the state of a running play
    // again.
    scroll->setScrollEnabled(false);
    delegate->bannerShowing = true;
  }
}

TEST_F(VmrBannerViewTest, WithoutAPictureThePlayEndsAtOnce) {
  auto noFile = VmrBannerItem::getInstanceFromJSONDictionary(data("spring", "png"));
  // Two reasons to skip: a type that is not played although its file exists, and a playable type
  // whose file was not written.
  for (const auto& item : {storedItem("jpeg"), noFile}) {
    guidePosts = renewPosts = 0;
    delegate->listShown = 0;
    auto banner = play(item);
    EXPECT_EQ(delegate->listShown, 1);
    // No time was advanced, so the end came within showBanner itself.
    EXPECT_FALSE(banner->superview());
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_EQ(guidePosts, 1);
    EXPECT_EQ(renewPosts, 1);
    // Longer than the 4 s of a full play, which shows that the skipped one left no delayed slide
    // behind.
    advance(5);
    EXPECT_EQ(guidePosts, 1);
  }
}

TEST_F(VmrBannerViewTest, ATapOpensTheLinkWithTheLoginType) {
  struct Case {
    std::string link;
    bool opens;
  };
  // Both web schemes open. An empty link and the two other schemes must leave the banner where it
  // is.
  const std::vector<Case> cases = {{"https://x.test/page", true}, {"http://x.test/p", true}, {"", false},
                                   {"javascript:alert(1)", false}, {"file:///etc/passwd", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    opener->opened.clear();
    guidePosts = 0;
    auto item = storedItem("png", c.link);
    // Replaces the "Y" from data(), so the recorded value must have come from the item and not
    // from a default.
    item->loginType = "H";
    auto banner = play(item);
    std::weak_ptr<VmrBannerView> weak = banner;
    banner->tapButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    if (c.opens) {
      ASSERT_EQ(opener->opened.size(), 1u);
      EXPECT_EQ(opener->opened[0], (std::pair<std::string, std::string>{c.link, "H"}));
      EXPECT_FALSE(banner->superview());
      EXPECT_TRUE(scroll->isScrollEnabled());
      EXPECT_EQ(guidePosts, 0) << "not yet";
    } else {
      EXPECT_TRUE(opener->opened.empty());
      // A refused tap does not end the banner phase: the view stays and the play goes on.
      EXPECT_EQ(banner->superview(), scroll);
    }
    // Drops the test's own reference; from here the delayed call, and the panel while the view is
    // on it, keep the banner alive.
    banner.reset();
    // Exactly the 3 s of display and the 1 s slide, after a tap at time zero.
    advance(4);
    EXPECT_EQ(guidePosts, 1) << "the play still ends once";
    // After the end no callback may still hold the view; a strong capture in the button would show
    // up here.
    EXPECT_TRUE(weak.expired());
    scroll->setScrollEnabled(false);
  }
}

// Going to the background while the banner shows takes the view off the
// panel at once; the play still ends on time and gives the panel its
// scrolling back through the delegate, though the view has no superview.
TEST_F(VmrBannerViewTest, EnteringTheBackgroundRemovesTheBannerAndTheEndStillRestoresScrolling) {
  struct Case {
    const char* name;
    // 1 s falls before the delayed slide has started, 3.5 s halfway through its 1 s animation.
    double background;  // seconds into the play
  } cases[] = {{"while the picture shows", 1}, {"while it slides out", 3.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    guidePosts = renewPosts = 0;
    scroll->setScrollEnabled(false);
    delegate->bannerShowing = true;
    auto banner = play(storedItem("png"));
    advance(c.background);
    platform::NotificationCenter::defaultCenter().post(platform::ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(banner->superview());
    EXPECT_FALSE(scroll->isScrollEnabled()) << "the play has not ended yet";
    // Brings both cases to 4.5 s in total, 1 + 3.5 and 3.5 + 1, just past the end of the play at 4
    // s.
    advance(4.5 - c.background);
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_FALSE(delegate->bannerShowing);
    EXPECT_EQ(guidePosts, 1);
    EXPECT_EQ(renewPosts, 1);
  }
}

TEST_F(VmrBannerViewTest, TheRecordNeedsEveryRequiredField) {
  EXPECT_TRUE(VmrBannerItem::getInstanceFromJSONDictionary(data("spring")));
  for (const char* field : {"imgUrl", "imgType", "effectiveScene", "startTime", "endTime", "loginType"}) {
    // Each required field is tried in three bad forms: the null value stands for leaving the field
    // out, then empty text, then a number.
    for (const Json& bad : {Json(), Json(""), Json(5)}) {
      Json d = data("spring");
      if (bad.is_null())
        d.erase(field);
      else
        d[field] = bad;
      EXPECT_FALSE(VmrBannerItem::getInstanceFromJSONDictionary(d)) << field;
    }
  }
  Json d = data("spring");
  // linkUrl and bannerName are optional: a missing link or a name of the wrong type becomes empty
  // text and does not reject the record.
  d.erase("linkUrl");
  d["bannerName"] = 7;
  auto item = VmrBannerItem::getInstanceFromJSONDictionary(d);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->linkUrl, "");
  EXPECT_EQ(item->bannerName, "");
  // A value that is no object is refused as a whole.
  EXPECT_FALSE(VmrBannerItem::getInstanceFromJSONDictionary(Json::array()));
}

}  // namespace
