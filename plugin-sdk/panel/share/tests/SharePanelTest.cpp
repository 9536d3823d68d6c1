// The share panel and its target buttons: the sizes by screen width, the
// targets' states, and shares asked for by a plug-in page through the real
// bridge, answered to that page.
#include <gtest/gtest.h>

#include "platform/device/ShareKits.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/panel/share/VmrShareItemButton.h"
#include "plugin-sdk/panel/share/VmrSharePanelView.h"
#include "plugin-sdk/panel/share/tests/SharePanelTesting.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using platform::ui::Rect;
using vmr::testing::answerOf;

namespace {

// A chat app that is installed and accepts every message, so the chat targets become enabled and
// their shares succeed.
class ChatApp : public platform::kits::WXApi {
 public:
  bool isWXAppInstalled() override { return true; }
  bool sendReq(const platform::kits::WXSendMessageRequest&) override { return true; }
};

// Only the installed flag varies, as the Weibo cases are about whether the button is enabled and
// not about sending.
class WeiboApp : public platform::kits::WeiboSDK {
 public:
  explicit WeiboApp(bool installed) : installed_(installed) {}
  bool isWeiboAppInstalled() override { return installed_; }
  bool sendRequest(const platform::kits::WBMessageObject&) override { return true; }

 private:
  bool installed_;
};

using share_testing::HostShare;
using share_testing::settle;

class SharePanelTest : public vmr::testing::VmrContainerTest {
 protected:
  static std::shared_ptr<ShareInfo> info() { return VelmoraLib::share()->shareInfo(); }
  // Changes the share info the SDK itself reads, so it takes effect for the next panel created and
  // leaves an open one as it is.
  static void targets(std::vector<int> codes) { info()->shareItem = std::move(codes); }
  static std::shared_ptr<VmrSharePanelView> shown() { return share_testing::shownPanel(); }
  // The page asks to share a web page; the panel slides in.
  std::shared_ptr<VmrSharePanelView> openFromPage() {
    // Drops earlier answers, so what a test reads afterwards belongs to this request alone.
    page->clearRecorded();
    // "ok" and "fail" are the callback names of the page; the tests expect a successful share to
    // be answered under "ok".
    page->callnative("shareWebInformation",
                     Json::array({"ok", "fail",
                                  {{"messageType", 4}, {"title", "保单"}, {"url", "https://a.example.com/p"},
                                   {"content", "说明"}}}));
    settle();
    return shown();
  }
  // A real tap at the middle of a view, in window points.
  void tap(const platform::ui::View& view) {
    // The tap is delivered at window coordinates and goes through hit testing, so it also proves
    // that nothing lies over the view.
    const Rect frame = view.convertRectToView(view.bounds(), nullptr);
    standin::TouchDriver(page->window()).tap(frame.center());
    settle();
  }
};

// Checks the sheet for one and two rows on each width class. The last target's frame is the
// telling one, since it depends on column, row, icon size and both gaps.
TEST_F(SharePanelTest, SizesFollowTheScreenWidth) {
  struct Case {
    double screenWidth;
    std::size_t targets;
    double sheetWidth;
    double sheetHeight;
    Rect lastButton;  // the last target's button
  } cases[] = {
      {320, 4, 320, 184, {20 + 3 * 75, 68, 55, 76}},
      {320, 5, 320, 285, {20, 68 + 101, 55, 76}},
      {375, 4, 375, 216, {23 + 3 * 87, 80, 64, 89}},
      {375, 5, 375, 334, {23, 80 + 118, 64, 89}},
      {414, 5, 414, 369, {26, 88 + 130, 71, 98}},
      {1024, 7, 414, 369, {26 + 2 * 97, 88 + 130, 71, 98}},
  };
  for (const auto& c : cases) {
    // The screen must be set before create(), which reads its width and height once.
    useScreen(c.screenWidth, 667);
    std::vector<int> codes;
    // Codes run from 0 upward, so the last code is also the last place: with seven targets index 6
    // is column 2 of the second row, x = 26 + 2 * 97 = 220 and y = 88 + 130 = 218.
    for (std::size_t i = 0; i < c.targets; ++i) codes.push_back(static_cast<int>(i));
    targets(codes);
    auto panel = VmrSharePanelView::create();
    panel->showSharePanel();
    // The panel itself stays at a zero frame; only the cover and the sheet have sizes.
    EXPECT_EQ(panel->frame(), Rect()) << c.screenWidth;
    EXPECT_EQ(panel->panelCoverView()->frame(), Rect(0, 0, c.sheetWidth, 667)) << c.screenWidth;
    EXPECT_EQ(panel->panelBGView()->frame().size, platform::ui::Size(c.sheetWidth, c.sheetHeight))
        << c.screenWidth << " " << c.targets;
    auto last = panel->shareButton(codes.back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->frame(), c.lastButton) << c.screenWidth << " " << c.targets;
  }
  // A height of 400 is under the limit of 480. The panel is not shown here, so the sheet still
  // rests at the bottom of the 736 high area.
  useScreen(320, 400);
  targets({0});
  auto low = VmrSharePanelView::create();
  EXPECT_EQ(low->panelBGView()->frame().origin.y, 736) << "a low screen lays out on 736";
  EXPECT_EQ(low->closeBtn()->frame(), Rect(320 - 20 - 18 - 10, 10, 38, 38));
}

TEST_F(SharePanelTest, TheButtonsLabelByScreenWidth) {
  struct Case {
    double screenWidth;
    double labelHeight;
    double fontSize;
  } cases[] = {{320, 20, 12}, {375, 23, 14}, {414, 26, 16}, {1024, 26, 16}};
  for (const auto& c : cases) {
    // The label's metrics are read while the button is created, so each row sets its screen first.
    useScreen(c.screenWidth, 768);
    // The button is made as high as its width plus the label, the shape its creator has to give
    // it.
    auto button = VmrShareItemButton::initWithFrame(Rect(10, 10, 60, 60 + c.labelHeight), "微信", "ShareWechat",
                                                    "ShareWechat_Disable");
    EXPECT_EQ(button->nameLabel()->frame(), Rect(0, 60, 60, c.labelHeight)) << c.screenWidth;
    EXPECT_EQ(button->nameLabel()->font().size, c.fontSize) << c.screenWidth;
    EXPECT_EQ(button->nameLabel()->text(), "微信");
    EXPECT_EQ(button->imageEdgeInsets().bottom, c.labelHeight);
    button->setEnabled(false);
    EXPECT_EQ(button->nameLabel()->textColor(), platform::ui::Color::black()) << "the title stays black";
  }
  // The icons come from the SDK's bundle; a disabled button shows its own.
  platform::ui::render::installGraphics();
  auto button = VmrShareItemButton::initWithFrame(Rect(0, 0, 71, 97), "QQ空间", "ShareQZone", "ShareQZone_DIsable");
  const auto normal = platform::ui::control_state::kNormal, disabled = platform::ui::control_state::kDisabled;
  // (A state without an image of its own shows the normal one.)
  auto bothLoaded = [&] {
    // Both states must hold different images, since the mere presence of a disabled image could be
    // the normal one standing in.
    return button->imageForState(normal) && button->imageForState(disabled) &&
           button->imageForState(normal) != button->imageForState(disabled);
  };
  platform::RunLoop::main().runUntil(bothLoaded, 5);
  // Asserted again because the wait can also end by its limit without the images.
  ASSERT_TRUE(bothLoaded());
  button->setEnabled(false);
  EXPECT_EQ(button->currentImage(), button->imageForState(disabled));
}

TEST_F(SharePanelTest, WhichTargetsAreEnabled) {
  // Only the chat kit is registered, so codes 0 and 1 are enabled and the QQ targets 2 and 3 are
  // not. Code 5 is left to the table below.
  platform::kits::registerWXKit(std::make_shared<ChatApp>());
  targets({0, 1, 2, 3, 4, 5, 6});
  auto panel = VmrSharePanelView::create();
  panel->showSharePanel();
  const struct {
    int code;
    bool enabled;
  } states[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {6, true}};
  for (const auto& s : states) EXPECT_EQ(panel->shareButton(s.code)->isEnabled(), s.enabled) << s.code;

  // Weibo: with its kit, the kit's answer; without it, the app's scheme and
  // the host performing shares.
  struct Case {
    const char* name;
    int kit;  // 0 none, 1 installed, 2 not installed
    bool scheme;
    bool hostShares;
    bool enabled;
  } cases[] = {
      {"no kit, scheme, host", 0, true, true, true},
      {"no kit, scheme, no host", 0, true, false, false},
      {"no kit, no scheme, host", 0, false, true, false},
      {"kit with app", 1, false, false, true},
      {"kit without app", 2, true, true, false},
  };
  for (const auto& c : cases) {
    // Each row starts with a cleared registry and no installed schemes, so the kit or scheme of an
    // earlier row cannot decide its result.
    platform::ClassRegistry::reset();
    if (c.kit) platform::kits::registerWeiboKit(std::make_shared<WeiboApp>(c.kit == 1));
    auto& application = platform::ui::Application::shared();
    application.setInstalledURLSchemes({});
    if (c.scheme) application.addInstalledURLScheme("sinaweibo");
    info()->isHostHandleShare = c.hostShares;
    targets({5});
    // A new panel is needed per row, because the enabled state is fixed when the buttons are
    // drawn.
    auto weibo = VmrSharePanelView::create();
    weibo->showSharePanel();
    EXPECT_EQ(weibo->shareButton(5)->isEnabled(), c.enabled) << c.name;
  }
}

TEST_F(SharePanelTest, CodesWithoutATargetGetNoButton) {
  // Two unknown codes surround a valid one, one above the range and one below it, to show that
  // neither leaves a gap in the row.
  targets({9, 0, -1, 6});
  auto panel = VmrSharePanelView::create();
  panel->showSharePanel();
  EXPECT_EQ(panel->shareItemArray(), (std::vector<int>{0, 6}));
  EXPECT_FALSE(panel->shareButton(9));
  ASSERT_TRUE(panel->shareButton(6));
  // One border plus one step of border and icon: 23 + (23 + 64) = 110, the second column on a 375
  // point screen.
  EXPECT_EQ(panel->shareButton(6)->frame().origin.x, 23 + 87) << "the second place";
  EXPECT_EQ(info()->shareItem, (std::vector<int>{9, 0, -1, 6})) << "the host's list stays as it was";
  EXPECT_TRUE(VmrSharePanelView::getItemInfoWithItenEnum(9).empty());
  EXPECT_EQ(VmrSharePanelView::getItemInfoWithItenEnum(3),
            (std::vector<std::string>{"QQ空间", "ShareQZone", "ShareQZone_DIsable"}));
  EXPECT_EQ(VmrSharePanelView::talkingDataStatus(9), "error");
}

// Runs the whole path from the page's request to its answer: copy link first, then shares
// performed by the host, then closing by the cover.
TEST_F(SharePanelTest, APageSharesAndHearsTheTarget) {
  ASSERT_TRUE(page->open());
  targets({0, 1, 2, 4, 6});
  auto panel = openFromPage();
  ASSERT_TRUE(panel);
  EXPECT_DOUBLE_EQ(panel->panelCoverView()->alpha(), VmrSharePanelView::kCoverAlpha);
  // Five targets take two rows, so the sheet is 334 high and its top ends at 333.
  EXPECT_EQ(panel->panelBGView()->frame().origin.y, 667 - 334) << "the sheet has slid up";
  EXPECT_TRUE(page->recorded().empty());

  // A disabled target takes no tap; copy link copies and answers.
  tap(*panel->shareButton(4));
  // The panel is still there, so the tap on the disabled button neither shared nor fell through to
  // the cover, which would have closed it.
  EXPECT_EQ(shown(), panel);
  tap(*panel->shareButton(6));
  EXPECT_EQ(platform::ui::Pasteboard::generalPasteboard().string(), "https://a.example.com/p");
  // The whole list is compared, so the disabled tap before must have sent nothing either.
  EXPECT_EQ(page->recorded(), Json::array({answerOf("ok", R"({"shareType":"To:Copy"})")}));
  EXPECT_FALSE(shown()) << "slid away and removed";

  // The host performs shares: its answer decides, copy link stays ours.
  auto host = std::make_shared<HostShare>();
  info()->isHostHandleShare = true;
  // The share info holds the delegate weakly, so the local host pointer has to live through the
  // loop.
  info()->shareDelegate = host;
  // The kit is needed even though the host performs the shares: the chat buttons are enabled by
  // the facade's answer, and a disabled button would never reach the host.
  platform::kits::registerWXKit(std::make_shared<ChatApp>());
  struct Case {
    int code;
    bool hostAnswer;
    const char* answered;  // nullptr: nothing
  } cases[] = {{0, true, "WeChat"}, {1, false, nullptr}, {6, false, "To:Copy"}};
  for (const auto& c : cases) {
    host->asked.clear();
    host->answer = c.hostAnswer;
    // Each tap removes the panel, also after a failed share, so every row opens a fresh one from
    // the page.
    panel = openFromPage();
    ASSERT_TRUE(panel);
    tap(*panel->shareButton(c.code));
    EXPECT_EQ(page->recorded(),
              c.answered ? Json::array({answerOf("ok", Json({{"shareType", c.answered}}).dump())}) : Json::array())
        << c.code;
    // The host is asked exactly once for a chat target and not at all for copy link.
    EXPECT_EQ(host->asked.size(), c.code == 6 ? 0u : 1u) << c.code;
    if (!host->asked.empty()) {
      EXPECT_EQ(host->asked[0].second, c.code);
      // The title given by the page arrives in the dictionary made from the share model.
      EXPECT_EQ(host->asked[0].first["shareTitle"], "保单");
    }
    EXPECT_FALSE(shown()) << c.code;
  }

  // Every point of the window is the panel's: a tap above the sheet lands
  // on the cover and closes without an answer.
  panel = openFromPage();
  ASSERT_TRUE(panel);
  // The point lies well above the sheet's top at 333, so the cover is the view that has to be hit.
  auto hit = page->window()->hitTest({100, 100}, nullptr);
  EXPECT_EQ(hit, panel->panelCoverView());
  standin::TouchDriver(page->window()).tap({100, 100});
  settle();
  EXPECT_FALSE(shown());
  // Cancelling leaves the page without any answer, not even under "fail".
  EXPECT_TRUE(page->recorded().empty());
}

}  // namespace
