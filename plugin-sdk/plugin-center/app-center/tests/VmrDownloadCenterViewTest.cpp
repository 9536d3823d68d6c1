/*
 * These tests place the app centre in a small copy of the panel and check its layout, its refresh,
 * its way under the cover and back, and the installed split behind it. The usual order is store,
 * build, load: the catalogue is written first, the views are made, and the posted notification
 * makes the centre read the apps. The panel can grow from the top or from the bottom, and several
 * tests run both ways because positions are mirrored. Animated steps are checked by advancing the
 * run loop past their durations. The last tests use the manager and the host facade without
 * building any views.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterView.h"
#include "plugin-sdk/plugin-center/app-center/tests/VmrAppCenterTestSupport.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"

namespace {

using platform::Json;
using namespace platform::ui;

class VmrDownloadCenterTest : public VmrAppCenterTest {
 protected:
  // The panel as the left screen holds the centre: the main scroll view, the
  // left view on its first page with the header U and the message list.
  void build(bool fromTop = false) {
    auto info = std::make_shared<VmrViewInfo>();
    info->isFromTop = fromTop;
    // The direction reaches the centre through this shared view info, since its initializer is
    // given only the frames; it has to be set before the centre is made.
    VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
    const Rect v = info->viewframe;
    main = VmrMainScrollView::initWithFrame(v);
    left = View::initWithFrame(Rect(0, 0, VmrScreenAdaptation::panelWidth(), v.height()));
    main->addSubview(left);
    // From the top the header spans 20 to 120; from the bottom it starts 120 above the lower edge,
    // which leaves 20 free below it.
    header = fromTop ? Rect(0, 20, left->frame().width(), 100) : Rect(0, v.height() - 120, left->frame().width(), 100);
    auto headerView = View::initWithFrame(header);
    left->addSubview(headerView);
    list = View::initWithFrame(Rect(0, 0, left->frame().width(), 50));
    // The centre finds the message list by this tag, to place its clear button directly below it.
    list->setTag(VmrDownloadCenterView::kMessageListTag);
    left->addSubview(list);
    centre = VmrDownloadCenterView::initWithFrame(left->bounds(), header);
    left->insertSubviewBelow(centre, headerView);
    // The two callbacks count how often the centre asks for the message list to fold and for the
    // guide.
    centre->setLeftView({left, [this] { ++folds; }, [this] { ++guides; }});
  }
  // Storing apps changes nothing on screen until this notification is posted.
  void load() { platform::NotificationCenter::defaultCenter().post(VmrAppListManager::kGetAppListNotification); }
  // Offset zero is the left page. With an unchanged number of apps, a load is ignored until this
  // page is shown.
  void showLeftScreen() { main->setContentOffset(Point{0, 0}); }
  static Json apps(int count, const std::string& prefix = "a") {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back(app(prefix + std::to_string(i)));
    return list;
  }
  static std::shared_ptr<VmrScreenAdaptation> m() { return VmrScreenAdaptation::sharedVmrScreenAdaptation(); }
  static double column(int c) {  // the x of column c (1 is the rightmost)
    const int n = m()->downloadCenterNumPerLine();
    // With three columns, column 3 is at x = 0 and column 1 at two steps of gap plus width.
    return (n - c) * (m()->downloadCenterGap() + m()->downloadCenterWidth());
  }

  std::shared_ptr<VmrMainScrollView> main;
  std::shared_ptr<View> left;
  std::shared_ptr<View> list;
  Rect header;
  std::shared_ptr<VmrDownloadCenterView> centre;
  int folds = 0;
  int guides = 0;
};

TEST_F(VmrDownloadCenterTest, CardsFollowThePatternForThreeColumns) {
  ASSERT_EQ(m()->downloadCenterNumPerLine(), 3);
  const double lf = m()->downloadCenterFullLength(), lh = m()->downloadCenterHalfLength(), g = m()->downloadCenterGap();
  struct Card {
    int index;
    int column;
    double y;  // from the top of the content
    double length;
  };
  // Heights follow the tallest column. With four apps, column 2 holds a half card, a gap and a
  // full card: lf + lh + g. The next two cards go under the full ones in columns 1 and 3, which
  // makes the columns level, and the seventh starts again in column 1 at lf + lh + 2 * g, giving 2
  // * lf + lh + 2 * g.
  struct Case {
    int count;
    double height;
    std::vector<Card> cards;
  } cases[] = {
      {1, lf, {{0, 1, 0, lf}}},
      {4, lf + lh + g, {{0, 1, 0, lf}, {1, 2, 0, lh}, {2, 3, 0, lf}, {3, 2, lh + g, lf}}},
      {7, 2 * lf + lh + 2 * g, {{4, 1, lf + g, lh}, {5, 3, lf + g, lh}, {6, 1, lf + g + lh + g, lf}}},
  };
  for (const bool fromTop : {true, false}) {
    for (const auto& c : cases) {
      store(apps(c.count));
      // A new centre for each case, so every load builds its cards from nothing.
      build(fromTop);
      load();
      ASSERT_EQ(centre->appViewArray().size(), static_cast<std::size_t>(c.count));
      EXPECT_FLOAT_EQ(centre->downloadCenterHeight(), c.height) << c.count;
      for (const auto& expected : c.cards) {
        const auto& card = centre->appViewArray()[static_cast<std::size_t>(expected.index)];
        // From the bottom the pattern is turned upside down. With four apps the first card moves
        // from y = 0 to lh + g, and the fourth, a full card at lh + g, moves to 0.
        const double y = fromTop ? expected.y : c.height - expected.y - expected.length;
        EXPECT_FLOAT_EQ(card->frame().x(), column(expected.column)) << c.count << " card " << expected.index;
        EXPECT_FLOAT_EQ(card->frame().y(), y) << c.count << " card " << expected.index << " top " << fromTop;
        EXPECT_FLOAT_EQ(card->frame().height(), expected.length);
        // A full card has dimension 1 and a half card 0, the value that also sets how much
        // description the card shows.
        EXPECT_EQ(card->dimension(), expected.length == lf ? 1 : 0);
        EXPECT_EQ(card->tag(), VmrDownloadCenterView::kFirstCardTag + expected.index);
        // The tracking index counts from one, the tag offset from zero.
        EXPECT_EQ(card->trackIndex(), expected.index + 1);
      }
    }
  }
}

// The app centre is centred in the panel's width, the width of the left
// screen that holds it, also on a tall narrow screen and in landscape.
TEST_F(VmrDownloadCenterTest, CentredInThePanelWidthOnEveryScreen) {
  // In landscape the panel keeps the screen's shorter side: 736 by 414 still gives a panel of 414.
  struct Case {
    double width, height, panel;
  } cases[] = {{375, 667, 375}, {375, 812, 375}, {414, 736, 414}, {736, 414, 414}};
  const int n = m()->downloadCenterNumPerLine();
  // Taken before the loop changes the screen, so the centre's width is expected to be the same in
  // all four cases and only the margins differ.
  const double width = n * m()->downloadCenterWidth() + (n - 1) * m()->downloadCenterGap();
  store(apps(4));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The screen must be set before `build`, which takes the panel width and the view frame from
    // it.
    useScreen(c.width, c.height);
    build(false);
    load();
    EXPECT_DOUBLE_EQ(left->frame().width(), c.panel);
    EXPECT_FLOAT_EQ(centre->frame().x(), (c.panel - width) / 2);
    EXPECT_LE(centre->frame().maxX(), c.panel);
  }
}

TEST_F(VmrDownloadCenterTest, TheFrameSitsByTheHeader) {
  const double gu = m()->downloadCenterUserCenterGap();
  const int n = m()->downloadCenterNumPerLine();
  const double width = n * m()->downloadCenterWidth() + (n - 1) * m()->downloadCenterGap();
  store(apps(4));
  build(false);
  load();
  const Rect f = centre->frame();
  EXPECT_FLOAT_EQ(f.x(), (VmrScreenAdaptation::panelWidth() - width) / 2);
  EXPECT_FLOAT_EQ(f.width(), width);
  // The lower edge is the fixed one here, so a taller centre grows upwards, away from the header.
  EXPECT_FLOAT_EQ(f.maxY(), header.y() - gu);  // the bottom edge stays above the header
  EXPECT_FLOAT_EQ(f.height(), centre->downloadCenterHeight());
  EXPECT_EQ(centre->downloadCenterDefaultFrame(), f);
  // The reported height includes the gap to the header, which the frame does not.
  EXPECT_FLOAT_EQ(centre->getDownloadCenterHeight(), f.height() + gu);
  EXPECT_EQ(centre->contentSize(), Size(f.width(), centre->downloadCenterHeight()));

  build(true);
  load();
  // From the top the upper edge is fixed instead, one gap below the header.
  EXPECT_FLOAT_EQ(centre->frame().y(), header.maxY() + gu);
  EXPECT_EQ(centre->accessibilityLabel(), "downloadCenter");
  EXPECT_FALSE(centre->scrollsToTop());
}

// A Plus at standard zoom, set before the metrics are first made.
class VmrDownloadCenterPlusTest : public VmrDownloadCenterTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, and the Plus profile is then laid over what it prepared.
    VmrDownloadCenterTest::SetUp();
    useScreen(414, 736);
    auto profile = platform::DeviceProfile::current();
    profile.machine = "iPhone7,1";
    platform::DeviceProfile::setCurrent(profile);
  }
};

TEST_F(VmrDownloadCenterPlusTest, FourColumnsOnAPlusAtStandardZoom) {
  ASSERT_EQ(m()->downloadCenterNumPerLine(), 4);
  store(apps(8));
  build(true);
  load();
  // The first four cards fill the columns from right to left; the next four go to columns 2 and 4
  // before 1 and 3.
  const int columns[] = {1, 2, 3, 4, 2, 4, 1, 3};
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(centre->appViewArray()[k]->frame().x(), column(columns[k])) << k;
  const double lf = m()->downloadCenterFullLength(), lh = m()->downloadCenterHalfLength(), g = m()->downloadCenterGap();
  EXPECT_FLOAT_EQ(centre->downloadCenterHeight(), lf + lh + g);
  // A start at lh + g means that the card above it in column 4 is a half card.
  EXPECT_FLOAT_EQ(centre->appViewArray()[5]->frame().y(), lh + g);  // column 4 below card 3
}

TEST_F(VmrDownloadCenterTest, TheSameCountRedrawsOnlyTheChangedCards) {
  store(apps(3));
  build();
  load();
  // A copy of the list, so the old cards stay reachable after the centre has replaced its own.
  const auto cards = centre->appViewArray();
  std::vector<std::shared_ptr<View>> faces;
  // A redraw makes new face views, so comparing these pointers tells which cards were redrawn.
  for (const auto& card : cards) faces.push_back(card->foreGroundView());

  store(Json::array({app("a0"), app("x"), app("a2")}));
  load();  // the left screen is not shown: nothing changes
  // The count is still three, so the change waits for the left page; a different count is not held
  // back, as the first load shows.
  EXPECT_EQ(cards[1]->appListItem()->appId, "a1");
  showLeftScreen();
  load();
  ASSERT_EQ(centre->appViewArray(), cards);  // the same cards
  EXPECT_EQ(cards[1]->appListItem()->appId, "x");
  EXPECT_NE(cards[1]->foreGroundView(), faces[1]);
  EXPECT_EQ(cards[0]->foreGroundView(), faces[0]);
  EXPECT_EQ(cards[2]->foreGroundView(), faces[2]);
  EXPECT_EQ(cards[1]->unInstallAppNameLabel()->text(), "App x");

  // An installed app's card flips; a count change rebuilds every card.
  install("pkga2");
  // `install` has already recomputed the lists, so this load finds "a2" installed while its card
  // still shows the front face.
  load();
  EXPECT_EQ(transitions(cards[2].get()), 1);
  EXPECT_EQ(transitions(cards[0].get()), 0);
  store(apps(4));
  load();
  EXPECT_NE(centre->appViewArray()[0], cards[0]);
  // Replaced cards must also leave the view tree, or they would stay visible under the new ones.
  EXPECT_FALSE(cards[0]->superview());
}

TEST_F(VmrDownloadCenterTest, NewMessagesPutTheCentreUnderTheCoverOnce) {
  store(apps(4));
  build();
  load();
  const Rect before = centre->frame();
  // The room made for the messages is a design length scaled by the screen's ratio.
  const double shift = m()->downloadCenterPrepareUpOrDownGap() * m()->downloadAdaptRatio();
  centre->onRecvNewMsg(true);
  // The second message arrives before the hide has started and must not take the height away
  // twice.
  centre->onRecvNewMsg(true);
  EXPECT_FLOAT_EQ(centre->frame().height(), before.height() - shift);
  EXPECT_FLOAT_EQ(centre->frame().y(), before.y());  // from the bottom the top stays
  advance(0.31);  // the 0.5 s hide runs, with an overlay on every card
  for (const auto& card : centre->appViewArray()) ASSERT_TRUE(card->viewWithTag(VmrDownloadCenterView::kOverlayTag));
  // The flag changes when the hide has ended, not when it starts.
  EXPECT_FALSE(centre->isUnderCover());
  advance(0.5);
  EXPECT_TRUE(centre->isUnderCover());
  EXPECT_EQ(centre->transform(), AffineTransform::makeScale(0.9, 0.9));
  for (const auto& card : centre->appViewArray()) EXPECT_FALSE(card->viewWithTag(VmrDownloadCenterView::kOverlayTag));
  // under the cover in the main scroll view, the clear button below the message list
  auto cover = centre->downloadCenterCover();
  ASSERT_TRUE(cover);
  // The centre has moved from the left view to the main scroll view, behind the cover. Touches can
  // no longer be expected to reach it there, so a clear button in the left view takes its place.
  EXPECT_EQ(main->subviews()[0], centre);
  EXPECT_EQ(main->subviews()[1], cover);
  auto button = centre->transBtn();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->superview(), left);
  const auto& in = left->subviews();
  auto at = std::find(in.begin(), in.end(), button);
  // Must be fatal, because the next line reads the element after this one.
  ASSERT_NE(at, in.end());
  EXPECT_EQ(*(at + 1), list);
  // The button matches the frame after scaling, so the tappable area is the one the user sees.
  EXPECT_EQ(button->frame(), centre->frame());
  EXPECT_TRUE(button->isUserInteractionEnabled());
  // a second message before a reset changes nothing
  centre->onRecvNewMsg(true);
  advance(1);
  // The frame includes the 0.9 scale, unlike the check made before the hide, so the height is the
  // shortened one times 0.9.
  EXPECT_FLOAT_EQ(centre->frame().height(), (before.height() - shift) * 0.9);

  // A tap on the covered centre brings it back and folds the message list.
  button->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_EQ(folds, 1);
  // The state and the place in the view tree are restored at once, while the scale returns over
  // 0.5 s and the guide is asked for at the end.
  EXPECT_FALSE(centre->isUnderCover());
  EXPECT_EQ(left->subviews()[0], centre);
  EXPECT_EQ(button->frame(), Rect());
  // An empty frame and no interaction keep the clear button from taking taps meant for the cards.
  EXPECT_FALSE(button->isUserInteractionEnabled());
  EXPECT_EQ(guides, 0);
  advance(0.51);
  EXPECT_EQ(guides, 1);
  EXPECT_EQ(centre->transform(), AffineTransform::identity());

  centre->resetDownloadCenterView();
  EXPECT_EQ(centre->frame(), before);
  // Clearing this flag is what allows the next message to shorten the frame again.
  EXPECT_FALSE(centre->origAdjusted());
  // False asks for no animation, so the scaled height can be read without advancing time.
  centre->onRecvNewMsg(false);  // after a reset it makes room again, at once
  EXPECT_FLOAT_EQ(centre->frame().height(), (before.height() - shift) * 0.9);
}

TEST_F(VmrDownloadCenterTest, TheCoverAndItsGradient) {
  store(apps(2));
  build();
  load();
  auto cover = centre->downloadCenterCover();
  ASSERT_TRUE(cover);
  // The cover is made with the cards, before any message; it is first here because the centre is
  // still in the left view.
  EXPECT_EQ(main->subviews()[0], cover);
  const double p = VmrScreenAdaptation::panelWidth();
  EXPECT_FLOAT_EQ(cover->frame().x(), -p);
  // On a panel 375 wide the cover runs from -375 to 375, one panel width beyond the left edge.
  EXPECT_FLOAT_EQ(cover->frame().width(), 2 * p);
  const double e = m()->downloadCenterCoverExtentHeight();
  EXPECT_FLOAT_EQ(cover->frame().y(), centre->frame().y() - e);
  EXPECT_FLOAT_EQ(cover->frame().maxY(), VmrDownloadCenterView::hostViewFrame().height());
  auto gradient = centre->coverGradientLayer();
  ASSERT_TRUE(gradient);
  EXPECT_EQ(cover->layer().sublayers()[0], gradient);
  EXPECT_EQ(gradient->frame(), cover->bounds());
  // The cover fades in from clear at one end and stays at 0.7 for the rest.
  const double alphas[] = {0, 0.1, 0.7, 0.7, 0.7};
  ASSERT_EQ(gradient->colors().size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(gradient->colors()[i].a, alphas[i]);

  build(true);  // from the top the cover runs from the header to past the centre
  load();
  // `build` made another centre, so the cover has to be fetched again.
  cover = centre->downloadCenterCover();
  EXPECT_FLOAT_EQ(cover->frame().y(), header.y());
  EXPECT_FLOAT_EQ(cover->frame().maxY(), centre->frame().maxY() + e);
}

TEST_F(VmrDownloadCenterTest, WithoutAppsTheCentreHidesAndComesBackWithThem) {
  store(apps(3));
  build();
  load();
  // no apps or a zero-height frame: transforming changes nothing
  store(Json::array());
  load();
  EXPECT_TRUE(centre->isHidden());
  EXPECT_TRUE(centre->appViewArray().empty());
  EXPECT_FALSE(centre->downloadCenterCover());
  // The empty centre is hidden but stays in the left view, so a later load can bring it back.
  EXPECT_EQ(centre->superview(), left);
  centre->transformDownloadCenter(true, false);
  centre->onRecvNewMsg(false);
  EXPECT_EQ(centre->transform(), AffineTransform::identity());
  // With no cards the message does not start the hide, so there is no clear button to make.
  EXPECT_FALSE(centre->transBtn());

  store(apps(3));
  load();
  EXPECT_FALSE(centre->isHidden());
  EXPECT_EQ(centre->appViewArray().size(), 3u);
  EXPECT_TRUE(centre->downloadCenterCover());

  centre->setFrame(Rect(centre->frame().x(), centre->frame().y(), centre->frame().width(), 0));
  // The cards are there this time, so it is the zero height alone that stops the transform.
  centre->transformDownloadCenter(true, false);
  EXPECT_EQ(centre->transform(), AffineTransform::identity());
}

TEST_F(VmrDownloadCenterTest, OneDownloadButtonAtATime) {
  store(apps(2));
  build();
  load();
  auto first = centre->appViewArray()[0], second = centre->appViewArray()[1];
  first->clickAppView();
  // A card joins this list when it is tapped, before its button has fully appeared.
  EXPECT_EQ(centre->appAnimationArr().size(), 1u);
  advance(0.31);
  ASSERT_TRUE(first->isShowDownloadBtn());
  second->clickAppView();
  EXPECT_EQ(centre->appAnimationArr().size(), 2u);
  advance(0.31);  // the second button is up: the first one starts to go
  EXPECT_TRUE(second->isShowDownloadBtn());
  // Only 0.62 s have passed since the first tap, so it is the second button's arrival and not the
  // 3 s timer that sends the first one away.
  EXPECT_TRUE(first->isBtnOnAnimation());
  EXPECT_EQ(first->downloadButton()->transform(), AffineTransform::makeScale(1.2, 1.2));
  // Enough for both leaving stages, 0.1 s and 0.2 s, after which the first card drops out of the
  // list.
  advance(0.31);
  EXPECT_FALSE(first->downloadButton());
  EXPECT_TRUE(second->isShowDownloadBtn());
  ASSERT_EQ(centre->appAnimationArr().size(), 1u);
  EXPECT_EQ(centre->appAnimationArr()[0], second);
}

TEST_F(VmrDownloadCenterTest, TheInstalledSplit) {
  // A package in mixed case, one that stays uninstalled, and an empty one that belongs in neither
  // list.
  store(Json::array({app("a", {{"iosPkg", "AppA"}}), app("b"), app("c", {{"iosPkg", ""}})}));
  VmrDownloadCenterViewManager manager;
  EXPECT_FALSE(VmrDownloadCenterViewManager::isAppInstall("AppA"));  // nothing computed yet
  // Going from no lists to two uninstalled apps is a change; asking again with the same state is
  // not.
  EXPECT_TRUE(manager.isAppListRenew());  // the first split
  EXPECT_FALSE(manager.isAppListRenew());
  platform::ui::Application::shared().addInstalledURLScheme("appa");
  // The scheme was added in lower case for the package "AppA", so the counts go from 0 and 2 to 1
  // and 1.
  EXPECT_TRUE(manager.isAppListRenew());
  EXPECT_FALSE(manager.isAppListRenew());
  struct Case {
    std::string package;
    bool installed;
  } cases[] = {{"AppA", true}, {"appa", true}, {"APPA", true}, {"pkgb", false}, {"", false}, {"App", false}};
  // "App" is a mere prefix of an installed package and must not match, nor must the empty name,
  // although the catalogue holds an app with an empty package.
  for (const auto& c : cases) EXPECT_EQ(VmrDownloadCenterViewManager::isAppInstall(c.package), c.installed) << c.package;
  // an app without a scheme is in neither list
  ASSERT_EQ(VmrDownloadCenterViewManager::installedAppList().size(), 1u);
  ASSERT_EQ(VmrDownloadCenterViewManager::unInstalledAppList().size(), 1u);
  EXPECT_EQ(VmrDownloadCenterViewManager::unInstalledAppList()[0]->appId, "b");
  // the same split with another app in a place counts as a change
  store(Json::array({app("a", {{"iosPkg", "AppA"}}), app("d")}));
  // Both counts stay at 1, so it is the id in the uninstalled list, "b" before and "d" now, that
  // shows the change.
  EXPECT_TRUE(manager.isAppListRenew());
  VmrDownloadCenterViewManager::clearAppListArr();
  EXPECT_FALSE(VmrDownloadCenterViewManager::isAppInstall("AppA"));
}

TEST_F(VmrDownloadCenterTest, TheHostFacadeAnnouncesAChangedSplit) {
  store(Json::array({app("a")}));
  // Counting starts before the first call, so the announcement of the first split is included.
  auto announced = countNotifications(VmrAppListManager::kGetAppListNotification);
  VelmoraLib::share()->renewAppList();  // the first split
  EXPECT_EQ(*announced, 1);
  VelmoraLib::share()->renewAppList();
  // An unchanged split is not announced, which spares the centre a needless load.
  EXPECT_EQ(*announced, 1);
  platform::ui::Application::shared().addInstalledURLScheme("pkga");
  VelmoraLib::share()->renewAppList();
  EXPECT_EQ(*announced, 2);
  EXPECT_TRUE(VmrDownloadCenterViewManager::isAppInstall("pkga"));
  // The seam clears the same process-wide lists that the manager answers from.
  VmrPluginCenterSeam::shared()->clearAppListArr();
  EXPECT_FALSE(VmrDownloadCenterViewManager::isAppInstall("pkga"));
}

}  // namespace
