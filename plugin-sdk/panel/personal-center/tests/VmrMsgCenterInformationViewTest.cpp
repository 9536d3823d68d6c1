/*
 * Tests the personal-centre header together with its three kinds of subviews, on a stored plug-in
 * list. A test usually stores items, makes a header and then reads frames, texts and hidden flags,
 * or posts the notifications the header reacts to. Opened plug-ins are recorded in the fixture
 * instead of being shown. The picture tests use the views alone, with a local server and the cache
 * folder, and wait on the main run loop because pictures arrive through callbacks. Pictures are
 * told apart by their size.
 */
#include <gtest/gtest.h>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/graphics/ImageData.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterLoginView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterPluginView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterUserInfoView.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterGetRUQUserInfo.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"

namespace {

using platform::Json;
using platform::ui::Point;
using platform::ui::Rect;

// The header's frame in all tests; its centre is at (150, 40).
const Rect kStrip(0, 0, 300, 80);

// A square PNG of one colour. Tests give each source its own side length, so that the width of the
// shown picture tells where it came from.
std::string pngOf(int side, platform::ui::Pixel colour) {
  auto data = platform::ui::ImageData::create(side, side);
  data->fill(colour);
  const platform::Data bytes = platform::ui::ImageCodec::encodePng(*data);
  return std::string(bytes.begin(), bytes.end());
}

class VmrMsgCenterInformationViewTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  void SetUp() override {
    // The base fixture goes first; the table has to exist before storeItems fills it.
    VmrPluginCenterTest::SetUp();
    platform::ui::render::installGraphics();
    VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->createTable();
  }
  // Stores n personal-centre plug-ins P1..Pn (and one of the tile wall, one hidden).
  static void storeItems(int n, Json extra = Json::object()) {
    Json items = Json::array();
    // W1 and H1 are stored ahead of P1, so a header that did not filter them out would show one of
    // them in the first place.
    items.push_back(plugin("W1"));
    items.push_back(plugin("H1", {{"displayScenarios", "P"}, {"isHide", "Y"}}));
    for (int i = 1; i <= n; ++i) {
      Json fields = {{"displayScenarios", "P"}, {"isHide", "N"}, {"title", "项" + std::to_string(i)}};
      // Applied after the defaults, so `extra` can replace any of them, and it does so for every P
      // item alike.
      for (auto it = extra.begin(); it != extra.end(); ++it) fields[it.key()] = it.value();
      items.push_back(plugin("P" + std::to_string(i), fields));
    }
    // A fatal assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->replaceWithItems(items));
  }
  // The header over the stored items, its opener recording what it opens.
  std::shared_ptr<VmrMsgCenterInformationView> makeHeader() {
    auto header = VmrMsgCenterInformationView::initWithFrame(kStrip);
    // Records for example "P1:login" or "P2:open". The lambda keeps the fixture's pointer, so a
    // header must not be used after its test.
    header->setPluginOpener([this](const VmrMsgCenterInformationView::Item& item, bool needLogin) {
      opened.push_back(item->pluginUid + (needLogin ? ":login" : ":open"));
    });
    return header;
  }
  static void drain() { platform::RunLoop::main().runUntilIdle(); }
  static bool hasSubview(platform::ui::View& parent, const std::shared_ptr<platform::ui::View>& child) {
    // Compares by identity: the very same view must be attached, not one like it.
    for (const auto& view : parent.subviews())
      if (view == child) return true;
    return false;
  }
  static std::shared_ptr<VmrScreenAdaptation> metrics() { return VmrScreenAdaptation::sharedVmrScreenAdaptation(); }

  std::vector<std::string> opened;
};

TEST_F(VmrMsgCenterInformationViewTest, TheLayoutFollowsTheNumberOfItems) {
  struct Case {
    int items;
    // The first item goes to the prompt and the next three to the entries, so 3 items show 2
    // entries, and a fifth item shows no more than 4 do.
    int shownEntries;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{5, 3}}) {
    SCOPED_TRACE(c.items);
    storeItems(c.items);
    auto header = makeHeader();
    const auto& f = header->frames();
    const std::shared_ptr<VmrMsgCenterPluginView> entries[] = {header->secondView(), header->thirdView(),
                                                               header->fourthView()};
    // Entries fill from the left: with 3 items, entries 0 and 1 are visible and entry 2 is hidden.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(entries[i]->isHidden(), i >= c.shownEntries) << "entry " << i;
    EXPECT_EQ(header->secondView()->tag(), 20150406);
    EXPECT_EQ(header->fourthView()->tag(), 20150408);
    EXPECT_EQ(header->firstLocationPlugin()->pluginUid, "P1");
    EXPECT_EQ(header->fourthLocationPlugin() != nullptr, c.items >= 4);
    EXPECT_EQ(header->loginView()->tipLabel()->text(), "项1");

    // The rightmost visible entry, which is the one that carries the red point.
    Rect badgeEntry;
    if (c.items == 2) {
      EXPECT_EQ(header->loginView()->frame(), f.loginViewSingleEntryFrame);
      EXPECT_EQ(header->secondView()->frame(), f.pluginViewSingleEntryFrame);
      badgeEntry = f.pluginViewSingleEntryFrame;
    } else if (c.items == 3) {
      EXPECT_EQ(header->loginView()->frame(), f.loginViewDoubleEntryFrame);
      EXPECT_EQ(header->thirdView()->frame(), f.thirdViewDoubleEntryFrame);
      badgeEntry = f.thirdViewDoubleEntryFrame;
    } else if (c.items >= 4) {
      EXPECT_EQ(header->loginView()->frame(), f.loginViewThreeEntryFrame);
      EXPECT_EQ(header->secondView()->frame(), f.secondViewThreeEntryFrame);
      EXPECT_EQ(header->fourthView()->frame(), f.fourthViewThreeEntryFrame);
      badgeEntry = f.fourthViewThreeEntryFrame;
    }
    if (c.items >= 2) {
      // The point lies at the icon's right edge, lowered by half of the height the icon leaves
      // free. For an entry at (200, 10) of height 60 with an icon 40 by 40 that is (240, 20).
      const Point expected{
          badgeEntry.origin.x + metrics()->userCenterPluginImageViewWidth(),
          badgeEntry.origin.y + (badgeEntry.height() - metrics()->userCenterPluginImageViewHeight()) * 0.5};
      EXPECT_EQ(header->msgRedPoint(), expected);
    }
    // Checked for every count, since the frames are worked out for all layouts and not only for
    // the one in use.
    EXPECT_NEAR(f.fourthViewThreeEntryFrame.maxX(),
                kStrip.width() - metrics()->userCenterThreeEntryLastPluginRightOffsetX(), 1e-9);
  }
}

TEST_F(VmrMsgCenterInformationViewTest, OneItemCentresTheShrunkPrompt) {
  storeItems(1);
  auto header = makeHeader();
  const Rect login = header->loginView()->frame();
  // A short title such as "项1" needs less than the full prompt width, so the frame must shrink and
  // still stay centred.
  EXPECT_LT(login.width(), metrics()->userCenterUnloginViewWidth());
  EXPECT_NEAR(login.origin.x + login.width() / 2, kStrip.width() / 2, 1e-9);
  EXPECT_NEAR(login.origin.y + login.height() / 2, kStrip.height() / 2, 1e-9);
  // With no entry to carry it, the red point sits 20 in from the right edge and 20 down from the
  // top of the prompt. A prompt ending at x 200 with its top at 10 gives (180, 30).
  EXPECT_EQ(header->msgRedPoint(), (Point{login.maxX() - 20, login.origin.y + 20}));
}

TEST_F(VmrMsgCenterInformationViewTest, NothingConfiguredKeepsTheCreationFrames) {
  auto header = makeHeader();
  // With no items no layout is applied, and the prompt keeps the two-entry frame it was created
  // with.
  EXPECT_EQ(header->loginView()->frame(), header->frames().loginViewDoubleEntryFrame);
  EXPECT_EQ(header->loginView()->tipLabel()->text(), "我的");
  EXPECT_EQ(header->msgRedPoint(), (Point{0, 0}));
  EXPECT_EQ(header->firstLocationPlugin(), nullptr);
  // A tap without a first plug-in must do nothing.
  header->loginView()->loginViewClicked();
  EXPECT_TRUE(opened.empty());
}

TEST_F(VmrMsgCenterInformationViewTest, AStoredListRebuildsTheLayoutAndAnEmptyOneKeepsIt) {
  storeItems(2);
  auto header = makeHeader();
  storeItems(4);
  // The header reads the list again on this notification; storing alone does not tell it.
  platform::NotificationCenter::defaultCenter().post(VmrPluginListManager::kUserConfigInfoNotification);
  EXPECT_FALSE(header->fourthView()->isHidden());
  // Leaves only W1 and H1 in the table, neither of which belongs in the header, so the header
  // finds nothing and keeps its four-item layout.
  storeItems(0);
  platform::NotificationCenter::defaultCenter().post(VmrPluginListManager::kUserConfigInfoNotification);
  EXPECT_FALSE(header->fourthView()->isHidden());
  EXPECT_EQ(header->loginView()->frame(), header->frames().loginViewThreeEntryFrame);
}

TEST_F(VmrMsgCenterInformationViewTest, TapsOpenWithTheLoginRuleOnlyForY) {
  // "Y" counts in either case. "H", "N" and an empty value all open without the login rule.
  for (const char* needLogin : {"Y", "y", "H", "N", ""}) {
    SCOPED_TRACE(needLogin);
    opened.clear();
    storeItems(2, {{"needLogin", needLogin}});
    auto header = makeHeader();
    header->loginView()->loginViewClicked();
    // The prompt and the user view stand for the same first plug-in, so both taps open P1.
    header->userInfoView()->userInfoClicked();
    header->secondView()->pluginViewClicked();
    const std::string way = std::string(needLogin) == "Y" || std::string(needLogin) == "y" ? ":login" : ":open";
    EXPECT_EQ(opened, (std::vector<std::string>{"P1" + way, "P1" + way, "P2" + way}));
  }
  std::vector<std::string> events;
  for (const auto& event : platform::AnalyticsClient::shared().events())
    if (event.name == "个人中心")
      events.push_back(event.label.value_or("") + " " + event.parameters.value("Login", "") +
                       event.parameters.value("pluginId", ""));
  ASSERT_GE(events.size(), 3u);
  // Events pile up over the rounds, so only the last three, those of the final round, are
  // compared.
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"点击个人信息 N", "点击个人信息 Y", "点击P2 P2"}));
  // Without an address to open, a tap must not reach the opener at all.
  storeItems(2, {{"url", ""}});
  opened.clear();
  makeHeader()->secondView()->pluginViewClicked();
  EXPECT_TRUE(opened.empty());
}

TEST_F(VmrMsgCenterInformationViewTest, UserInfoSwapsThePromptAndLogoutBringsItBack) {
  storeItems(3);
  auto header = makeHeader();
  // Set ahead of the post, in the order postUserInfoNotification uses.
  VmrGlobalVar::sharedVmrGlobalVar()->setIsRUQUser(true);
  platform::NotificationCenter::defaultCenter().post(VmrPersonalCenterGetRUQUserInfo::kUserInfoNotification, nullptr,
                                                     Json{{"name", "王五"}, {"headurl", ""}});
  EXPECT_TRUE(hasSubview(*header, header->userInfoView()));
  // The prompt is removed from the header, not just hidden.
  EXPECT_FALSE(hasSubview(*header, header->loginView()));
  EXPECT_FALSE(header->userInfoView()->isHidden());
  // Three items mean two entries, hence the two-entry frame here as well.
  EXPECT_EQ(header->userInfoView()->frame(), header->frames().userInfoViewDoubleEntryFrame);
  EXPECT_EQ(header->userInfoView()->nameLabel()->text(), "王五");
  EXPECT_EQ(header->userNameStr(), "王五");

  for (int round = 0; round < 2; ++round) {  // also when the flag is already NO
    platform::NotificationCenter::defaultCenter().post(VmrTools::kNotLoginNotification);
    EXPECT_FALSE(hasSubview(*header, header->userInfoView()));
    // The last subview is the topmost, so the prompt must come back in front.
    EXPECT_EQ(header->subviews().back(), header->loginView());
    EXPECT_FALSE(header->loginView()->isHidden());
    EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->isRUQUser());
    // The name must not outlast the logout.
    EXPECT_EQ(header->userInfoView()->nameLabel()->text(), "");
  }
}

TEST_F(VmrMsgCenterInformationViewTest, OneItemFitsTheUserInfoViewToAShortName) {
  storeItems(1);
  auto header = makeHeader();
  // Far wider than the name's limit, so it must be cut.
  const std::string longName(80, 'W');
  // Both names go through the same header, so the second round also shows that a frame fitted to a
  // short name grows again.
  for (const std::string& name : {std::string("王五"), longName}) {
    SCOPED_TRACE(name.size());
    platform::NotificationCenter::defaultCenter().post(VmrPersonalCenterGetRUQUserInfo::kUserInfoNotification, nullptr,
                                                       Json{{"name", name}});
    const Rect info = header->userInfoView()->frame();
    if (name == longName) {
      // A cut name takes the full width of the layout without entries.
      EXPECT_EQ(info.width(), header->frames().userInfoViewNoneEntryFrame.width());
      const std::string shown = header->userInfoView()->nameLabel()->text();
      // Guards the substr calls below and demands at least one letter before the dots.
      ASSERT_GT(shown.size(), 3u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...");
      // rfind from position 0 is a starts-with test: what precedes the dots must be the beginning
      // of the name.
      EXPECT_EQ(longName.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
    } else {
      EXPECT_LT(info.width(), metrics()->userCenterUserInfoViewWidth());
      EXPECT_EQ(header->userInfoView()->nameLabel()->text(), name);
    }
    // Centred for either width.
    EXPECT_NEAR(info.origin.x + info.width() / 2, kStrip.width() / 2, 1e-9);
  }
}

TEST_F(VmrMsgCenterInformationViewTest, ALongTitleIsCutWithoutEllipsis) {
  const std::string title(60, 'M');
  // The title goes to both items, so the prompt and the entry are each given the long text.
  storeItems(2, {{"title", title}});
  auto header = makeHeader();
  for (const std::string& shown :
       {header->loginView()->tipLabel()->text(), header->secondView()->contentLabel()->text()}) {
    // Being shorter proves the cut. Being a prefix proves that no dots were added, since the title
    // holds nothing but the letter M.
    EXPECT_LT(shown.size(), title.size());
    EXPECT_EQ(title.rfind(shown, 0), 0u);
  }
}

TEST_F(VmrMsgCenterInformationViewTest, ThePlaceholderSitsAt707PerCentOfTheCircle) {
  auto view = VmrMsgCenterUserInfoView::initWithFrame(Rect(0, 0, 200, 60));
  // Without a "headurl" no portrait follows, so the placeholder is the final picture.
  platform::Notification notification{
      VmrPersonalCenterGetRUQUserInfo::kUserInfoNotification, nullptr, Json{{"name", "王五"}}, {}};
  view->setPersonalData(notification);
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return view->headerView()->image() != nullptr; }));
  const Rect frame = view->headerView()->frame();
  // The bitmap is made at twice the circle's size, which tells it from the unscaled bundle
  // picture.
  EXPECT_EQ(view->headerView()->image()->size().width, 2 * frame.width());

  // A solid picture shows where the placeholder is drawn.
  auto solid = platform::ui::render::imageFor(
      *platform::ui::BitmapImage::imageWithEncodedData(platform::dataFromString(pngOf(10, {255, 0, 0, 255}))));
  // The solid 10 by 10 picture is stretched over x 14.65 to 85.35 of a bitmap 100 wide.
  auto scaled = VmrMsgCenterUserInfoView::getScaleImage(solid, Rect(0, 0, 50, 50));
  auto bitmap = platform::ui::render::bitmapFor(*scaled);
  ASSERT_TRUE(bitmap);
  const auto& pixels = *bitmap->data();
  ASSERT_EQ(pixels.width(), 100);
  struct Probe {
    int x;
    bool drawn;
  };
  // The probes keep a little over a pixel from either edge, where blending could make alpha
  // partial: 13 and 87 lie outside, 16 and 84 inside.
  for (const Probe& p : {Probe{13, false}, Probe{16, true}, Probe{50, true}, Probe{84, true}, Probe{87, false}})
    EXPECT_EQ(pixels.pixel(p.x, 50).a == 255, p.drawn) << "x " << p.x;
}

TEST_F(VmrMsgCenterInformationViewTest, IconsComeFromTheirCacheOrOneDownload) {
  server->route("/icons/new.png", standin::Reply::bytes(pngOf(12, {0, 255, 0, 255}), "image/png"));
  // The server could deliver this icon too, so an unwanted download would succeed and show up both
  // in the picture's size and in the request count.
  server->route("/icons/cached.png", standin::Reply::bytes(pngOf(12, {0, 255, 0, 255}), "image/png"));
  const std::string cachedUrl = server->url("/icons/cached.png");
  const std::string cachedPath = *VmrTools::imagePathAtDocumentWithUrl(cachedUrl, "png");
  platform::FileManager::createDirectoryAtPath(VmrTools::baseFolderPath() + "/imageResource");
  // The stored copy is 7 wide while the server's is 12, so the width tells the cache from the
  // download.
  platform::FileManager::writeAtomically(cachedPath, pngOf(7, {0, 0, 255, 255}));

  for (const std::string& url : {cachedUrl, server->url("/icons/new.png")}) {
    SCOPED_TRACE(url);
    auto view = VmrMsgCenterPluginView::initWithFrame(Rect(0, 0, 60, 60));
    VmrPluginListItem item;
    item.title = "资产";
    item.iconImg = url;
    view->setUserInfoData(item, "leftView_MessageMyProperty");
    const double expectedSide = url == cachedUrl ? 7 : 12;
    // Waits for the size and not just for a picture, because the placeholder comes first.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] {
      auto image = view->headerView()->image();
      return image && image->size().width == expectedSide;
    }));
    EXPECT_EQ(view->contentLabel()->text(), "资产");
  }
  // The stored file must spare the request altogether, and a new icon costs exactly one.
  EXPECT_TRUE(server->requestsTo("/icons/cached.png").empty());
  EXPECT_EQ(server->requestsTo("/icons/new.png").size(), 1u);
  // The file can be read at once, as the download writes it before it hands over the picture.
  auto stored = platform::FileManager::contentsAtPath(
      *VmrTools::imagePathAtDocumentWithUrl(server->url("/icons/new.png"), "png"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(platform::ui::ImageCodec::sniff(*stored), platform::ui::ImageFormat::Png);
}

TEST_F(VmrMsgCenterInformationViewTest, ThePortraitReplacesThePlaceholderOnlyForWebAddresses) {
  server->route("/portrait.png", standin::Reply::bytes(pngOf(30, {9, 9, 9, 255}), "image/png"));
  auto view = VmrMsgCenterUserInfoView::initWithFrame(Rect(0, 0, 200, 60));
  platform::Notification notification{VmrPersonalCenterGetRUQUserInfo::kUserInfoNotification,
                                      nullptr,
                                      Json{{"name", "王五"}, {"headurl", server->url("/portrait.png")}},
                                      {}};
  view->setPersonalData(notification);
  // The portrait is set unscaled, so its own width of 30 marks its arrival after the placeholder.
  EXPECT_TRUE(platform::RunLoop::main().runUntil([&] {
    auto image = view->headerView()->image();
    return image && image->size().width == 30;
  }));

  const std::string local = VmrTools::baseFolderPath() + "/secret.png";
  // A real, readable picture, so only the address check can keep it from being shown.
  platform::FileManager::writeAtomically(local, pngOf(5, {9, 9, 9, 255}));
  auto other = VmrMsgCenterUserInfoView::initWithFrame(Rect(0, 0, 200, 60));
  other->setPersonalData(
      {VmrPersonalCenterGetRUQUserInfo::kUserInfoNotification, nullptr, Json{{"headurl", "file://" + local}}, {}});
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return other->headerView()->image() != nullptr; }));
  // Lets any block still queued on the main loop run, so a late replacement would be seen.
  drain();
  // Still the scaled placeholder, not the local picture of width 5.
  EXPECT_EQ(other->headerView()->image()->size().width, 2 * other->headerView()->frame().width());
}

}  // namespace
