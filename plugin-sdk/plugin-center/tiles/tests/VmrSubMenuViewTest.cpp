/*
 * Follows a tap on a parent tile through its sub-menu to the opening of a child. The tiles sit in
 * holders inside scroll views on the main scroll view, from which the menu takes its anchor, and
 * the one current menu is read from VmrGlobalVar. Opened plug-ins are caught by a controller maker
 * that notes their ids instead of building real pages. After each tap the run loop must be
 * advanced, since showing, hiding and choosing finish later.
 */
#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"
#include "plugin-sdk/plugin-center/tiles/tests/VmrTileTestSupport.h"

namespace {

using platform::Json;
using namespace platform::ui;

class VmrSubMenuViewTest : public VmrTileTest {
 protected:
  // The base set-up comes first because it installs the services used here. The host controller
  // must be known to VmrGlobalVar and the catalogue stored before a tile is tapped.
  void SetUp() override {
    VmrTileTest::SetUp();
    window = Window::create();
    host = std::make_shared<ViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(host);
    VmrOpenPluginViewTool::setPluginControllerMaker([this](const VmrOpenPluginViewTool::Item& item) {
      opened.push_back(item->pluginUid);
      return std::make_shared<ViewController>();
    });
    store(Json::array({
        plugin("g1", {{"pluginSet", Json::array({plugin("a", {{"alias", "一二三四五六七八"}}), plugin("b", {{"alias", "短名"}}),
                                                 plugin("c", {{"alias", "六个字的名"}})})}}),
        plugin("g2", {{"pluginSet", Json::array({plugin("d", {{"alias", "d"}})})}}),
        plugin("plain"),
    }));
    main = VmrMainScrollView::initWithFrame(Rect(0, 0, 375, 400));
    window->addSubview(main);
  }
  void TearDown() override {
    // The maker captures this fixture, so it is removed before the fixture is destroyed; a later
    // opening would otherwise call into a dead object.
    VmrOpenPluginViewTool::setPluginControllerMaker(nullptr);
    VmrTileTest::TearDown();
  }
  // A tile in a holder of a scroll view scrolled to `offset`, as the layouts hold them.
  std::shared_ptr<VmrPluginView> held(const std::string& id, double holderX, double offset) {
    auto scroll = ScrollView::initWithFrame(Rect(0, 0, 375, side()));
    scroll->setContentSize(Size{2000, side()});
    auto view = tile(id);
    auto holder = View::initWithFrame(Rect(holderX, 0, view->frame().width(), view->frame().height()));
    holder->addSubview(view);
    scroll->addSubview(holder);
    scroll->setContentOffset(Point{offset, 0});
    main->addSubview(scroll);
    keep.push_back(scroll);
    return view;
  }
  static std::shared_ptr<VmrSubMenuView> menu() { return VmrGlobalVar::sharedVmrGlobalVar()->menuView(); }
  // Long enough for the menu's animations and delayed steps in these tests to end.
  static void settle() { platform::RunLoop::main().advance(0.6); }

  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> host;
  std::shared_ptr<VmrMainScrollView> main;
  std::vector<std::shared_ptr<View>> keep;
  std::vector<std::string> opened;
};

TEST_F(VmrSubMenuViewTest, EntriesAndAnchorOnA667PointScreen) {
  // The tile's place on screen is the holder's x less the scroll offset: 0 - 10 = -10.
  auto parent = held("g1", 0, 10);  // m = -10
  parent->clickPluginView();
  settle();
  auto shown = menu();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->superview(), main);
  EXPECT_EQ(shown->directionType(), 0);
  EXPECT_DOUBLE_EQ(shown->position().x, 375);  // the page's left edge
  // Three rows of 45 with 2 above and 2 below: 2 + 3 * 45 + 2 = 139. The rows therefore start at
  // 2, 47 and 92.
  EXPECT_DOUBLE_EQ(shown->gaussianImageViewEndFrameBaseMenuSuperView().height(), 139);
  EXPECT_DOUBLE_EQ(shown->gaussianImageViewEndFrameBaseMenuSuperView().width(), gap() + 2 * side());
  auto entries = shown->entryButtons();
  ASSERT_EQ(entries.size(), 3u);
  const double ys[] = {2, 47, 92};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(entries[i]->frame().y(), ys[i]);
    EXPECT_DOUBLE_EQ(entries[i]->frame().x(), 33);
    EXPECT_DOUBLE_EQ(entries[i]->frame().height(), 45);
    EXPECT_DOUBLE_EQ(entries[i]->titleLabel()->font().size, 19);
  }
  // Names are cut to six characters: the eight of the first alias lose two, the shorter ones stay
  // whole.
  EXPECT_EQ(shown->menuArray(), (std::vector<std::string>{"一二三四五六", "短名", "六个字的名"}));
  EXPECT_DOUBLE_EQ(shown->alpha(), 1);
}

// At x 340 of 375 the tile lies in the right half, so the menu is aligned to the right: the page
// spans 375 to 750, and the menu starts at 750 less its own width.
TEST_F(VmrSubMenuViewTest, ATileInTheRightHalfEndsAtThePagesEdge) {
  auto parent = held("g1", 340, 0);
  parent->clickPluginView();
  settle();
  EXPECT_EQ(menu()->directionType(), 1);
  EXPECT_DOUBLE_EQ(menu()->position().x, 2 * 375 - (gap() + 2 * side()));
}

// One run through the states: open, closed by the same tile, opened again, moved to another
// parent, closed by a plain tile. Only the plain tile may add to the opened list.
TEST_F(VmrSubMenuViewTest, TapsOpenCloseAndMoveTheMenuAndAPlainTileOpens) {
  auto first = held("g1", 0, 0);
  auto second = held("g2", 100, 0);
  auto plain = held("plain", 200, 0);
  first->clickPluginView();
  settle();
  ASSERT_TRUE(menu());
  EXPECT_EQ(menu()->pluginView(), first);
  first->clickPluginView();  // its own menu: closed and destroyed
  settle();
  EXPECT_FALSE(menu());
  first->clickPluginView();
  settle();
  second->clickPluginView();  // another parent: the menu moves
  settle();
  ASSERT_TRUE(menu());
  EXPECT_EQ(menu()->pluginView(), second);
  EXPECT_DOUBLE_EQ(menu()->alpha(), 1);
  EXPECT_TRUE(opened.empty());
  plain->clickPluginView();  // closes the menu and opens the plug-in
  settle();
  EXPECT_FALSE(menu());
  EXPECT_EQ(opened, std::vector<std::string>{"plain"});
}

// A parent tile outside any holder has no anchor of its own: the menu opens
// nowhere, neither at an earlier tile's anchor nor at the origin.
TEST_F(VmrSubMenuViewTest, ATileWithoutHolderOpensNoMenu) {
  struct Case {
    const char* name;
    bool earlierMenu;
  } cases[] = {{"after another tile's menu was hidden", true}, {"as the first menu", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case or test left, so that the second case really starts without a
    // menu.
    VmrGlobalVar::sharedVmrGlobalVar()->setMenuView(nullptr);
    if (c.earlierMenu) {
      auto anchored = held("g1", 200, 0);
      anchored->clickPluginView();
      settle();
      ASSERT_TRUE(menu());
      VmrSubMenuView::menuViewExitAndDestory(false);  // hidden at once, kept
      ASSERT_DOUBLE_EQ(menu()->alpha(), 0);
    }
    auto loose = tile("g2");
    loose->clickPluginView();
    settle();
    auto shown = menu();
    // Having no menu at all is a valid result; a menu kept from before must be transparent,
    // detached and tied to no tile.
    if (!shown) continue;
    EXPECT_DOUBLE_EQ(shown->alpha(), 0);
    EXPECT_FALSE(shown->superview());
    EXPECT_FALSE(shown->pluginView());
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(VmrSubMenuViewTest, AChoiceHighlightsHidesAndOpensTheChild) {
  auto parent = held("g1", 0, 0);
  parent->clickPluginView();
  settle();
  auto shown = menu();
  auto entries = shown->entryButtons();
  shown->nameBtnClick(*entries[1]);
  EXPECT_EQ(shown->gaussianImageView()->subviews().back()->tag(), entries[1]->tag());  // the highlight
  // The two steps enclose the delay after a choice: at 0.09 s nothing has happened, and at 0.11 s
  // the menu is hidden and the child opened.
  platform::RunLoop::main().advance(0.09);
  EXPECT_DOUBLE_EQ(shown->alpha(), 1);
  EXPECT_TRUE(opened.empty());
  platform::RunLoop::main().advance(0.02);
  EXPECT_DOUBLE_EQ(shown->alpha(), 0);  // hidden at once, not destroyed
  EXPECT_EQ(menu(), shown);
  EXPECT_EQ(opened, std::vector<std::string>{"b"});
}

TEST_F(VmrSubMenuViewTest, ATileGoneBeforeTheChoiceGetsNoCall) {
  auto parent = held("g1", 0, 0);
  parent->clickPluginView();
  settle();
  auto shown = menu();
  shown->nameBtnClick(*shown->entryButtons()[0]);
  // Every owner has to let go: the list, the scroll view through its holder, and the local
  // pointer. The choice is still pending then and must find no tile to call.
  keep.clear();
  parent->superview()->removeFromSuperview();
  parent.reset();
  platform::RunLoop::main().advance(0.2);
  EXPECT_TRUE(opened.empty());
}

TEST_F(VmrSubMenuViewTest, CountsOfTheChildren) {
  auto parent = held("g1", 0, 0);
  parent->clickPluginView();
  settle();
  setContent({{"b", content("b", "t", "3")}, {"c", content("c", "t", "0")}});
  // The menu is already open, so the notification is what makes it read the new content.
  platform::NotificationCenter::defaultCenter().post("VelmoraRenewPluginContentNotification");
  // Returns "none" when an entry has no count label, so the empty texts expected below also prove
  // that the label exists.
  auto count = [&](std::size_t i) {
    for (const auto& view : menu()->entryButtons()[i]->subviews())
      if (auto label = std::dynamic_pointer_cast<Label>(view); label && label->tag() == VmrSubMenuView::kEntryTag)
        return label->text();
    return std::string("none");
  };
  // No content and a count of "0" both give an empty label; "3" is shown in brackets.
  EXPECT_EQ(count(0), "");
  EXPECT_EQ(count(1), "( 3 )");
  EXPECT_EQ(count(2), "");
}

}  // namespace
