#include "shell/home/tests/SubHomeTest.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Image.h"

namespace shelltest {
namespace {

using platform::Json;
using platform::ui::Rect;

class SubHomeLayoutTest : public SubHomeTest {};

// Nine items, the third closed by privilege: the icons keep the tags of
// their items' places in the file, and the eighth icon shown leads to the
// ninth item.
TEST_F(SubHomeLayoutTest, IconsKeepTheTagsOfTheirItemsAndFlowInRowsOfFour) {
  Json items = Json::array();
  for (int i = 1; i <= 9; ++i)
    items.push_back(item("code" + std::to_string(i), "菜单" + std::to_string(i), "route/" + std::to_string(i)));
  writeMenu(Json{{SubHomeViewController::groupKey(200), items}});
  home->privileges["code3"] = subhome::kClosedPrivilege;
  home->privileges["code4"] = "1";  // any other answer keeps the item
  auto page = open(200);

  EXPECT_EQ(page->titleLabel()->text(), "客户管理");
  ASSERT_EQ(page->iconArray().size(), 8u);
  auto shown = icons(*page);
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[7]->tag(), 72);
  EXPECT_EQ(shown[7]->captionLabel()->text(), "菜单9");
  // 25, 99, 173, 247 across; the fifth starts the next row, 88 points down.
  const Rect expected[] = {{25, 20, 48, 80}, {99, 20, 48, 80}, {173, 20, 48, 80}, {247, 20, 48, 80},
                           {25, 108, 48, 80}, {99, 108, 48, 80}};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(shown[i]->frame(), expected[i]) << i;
  // The grid: the page's view is moved under the home page's bar.
  EXPECT_EQ(page->view()->frame(), Rect(0, 44, 320, 504));
  EXPECT_EQ(page->scrollView()->frame(), Rect(0, 0, 320, 454));
  EXPECT_EQ(page->scrollView()->contentSize().height, 454);

  shown[7]->touchesEnded({}, nullptr);
  EXPECT_TRUE(home->called("handleMenuSkip:route/9:code9"));
}

TEST_F(SubHomeLayoutTest, AGridTallerThanTheScreenScrolls) {
  Json items = Json::array();
  for (int i = 0; i < 26; ++i) items.push_back(item("c" + std::to_string(i), "项目", "r"));
  writeMenu(Json{{SubHomeViewController::groupKey(300), items}});
  auto page = open(300);
  // Seven rows: the last starts at 20 + 6 x 88 and is 80 high.
  EXPECT_EQ(page->scrollView()->contentSize(), (platform::ui::Size{320, 20 + 6 * 88 + 80}));
}

// Without icons nothing shows and nothing complains: the grid is its own
// height (or 100 when that is larger).
TEST_F(SubHomeLayoutTest, NoMenuShowsNoIconAndNoError) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::int32_t group;
  } cases[] = {
      {"no property list", [&] { std::remove(menuPath().c_str()); }, 200},
      {"not a property list", [&] { platform::FileManager::writeAtomically(menuPath(), std::string("{oops")); }, 200},
      {"group missing", [&] { writeMenu(Json{{"other", Json::array({item("a", "A", "r")})}}); }, 200},
      {"group empty", [&] { writeMenu(Json{{SubHomeViewController::groupKey(500), Json::array()}}); }, 500},
      {"group not an array", [&] { writeMenu(Json{{SubHomeViewController::groupKey(500), "x"}}); }, 500},
      {"code not a group", [&] { writeMenu(Json{{"", Json::array({item("a", "A", "r")})}}); }, 123},
      {"every item filtered", [&] {
         writeMenu(Json{{SubHomeViewController::groupKey(600),
                         Json::array({item("a", "A", "r", "0"), item(subhome::kExcludedCode, "B", "r"), "not an item"})}});
       }, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    auto page = open(c.group);
    EXPECT_TRUE(page->iconArray().empty());
    EXPECT_TRUE(icons(*page).empty());
    EXPECT_EQ(page->scrollView()->contentSize(), (platform::ui::Size{320, 454}));
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(page->titleLabel()->text(), SubHomeViewController::groupTitle(c.group));
  }
  // A page with no group loads nothing at all.
  auto none = open(0);
  EXPECT_FALSE(none->scrollView());
}

TEST_F(SubHomeLayoutTest, GroupEightHundredAndEachHotNewsIconAskForTheCount) {
  writeMenu(Json{{SubHomeViewController::groupKey(800),
                  Json::array({item(subhome::kHotNewsCode, "热门资讯", "news/hot"), item("other", "其他", "x"),
                               item(subhome::kHotNewsCode, "热门资讯二", "news/hot2")})}});
  home->hotNewsCount = 7;
  auto page = open(800);
  // Once for the group, once per hot-news icon.
  EXPECT_EQ(home->count("getZxNumFromServer"), 3);
  auto shown = icons(*page);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0]->badgeLabel()->text(), "7");
  EXPECT_FALSE(shown[0]->badgeLabel()->isHidden());
  EXPECT_TRUE(shown[1]->badgeLabel()->isHidden());
  EXPECT_EQ(shown[2]->badgeLabel()->text(), "7");

  home->hotNewsCount = 120;
  page->refreshRMZXCount();
  EXPECT_EQ(shown[0]->badgeLabel()->text(), "99+");
  EXPECT_EQ(shown[2]->badgeLabel()->text(), "99+");
  EXPECT_EQ(home->count("getZxNumFromServer"), 5);

  // Other groups do not ask.
  home->calls.clear();
  writeMenu(Json{{SubHomeViewController::groupKey(700), Json::array({item("a", "A", "r")})}});
  open(700);
  EXPECT_EQ(home->count("getZxNumFromServer"), 0);
}

TEST_F(SubHomeLayoutTest, ThePageTellsTheHomePageWhenItLoadsAppearsAndLeaves) {
  auto page = SubHomeViewController::create();
  page->setCurrentSelectIcon(400);
  page->setDelegateController(home);
  home->controller->presentViewController(page, false);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(home->called("handleVelmora:1"));
  EXPECT_TRUE(home->called("setFromPageIndex:20"));
  // The bar: red, the back image, the button and the title.
  ASSERT_TRUE(page->backButton());
  EXPECT_EQ(page->backButton()->frame(), Rect(0, 0, 80, 44));
  EXPECT_EQ(page->backButton()->currentTitle().value_or(""), "   返回");
  EXPECT_EQ(page->titleLabel()->frame(), Rect(80, 11, 160, 22));
  EXPECT_EQ(page->contentView()->frame(), Rect(0, 44, 320, 454));

  page->backButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  EXPECT_EQ(home->calls.back(), "handleVelmora:0");
  EXPECT_TRUE(home->called("handleMoveSubHomeView"));
  page->dismissViewControllerAnimated(false);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(home->called("setFromPageIndex:16"));
}

// The shipped menu: every group shows icons, and every picture an item
// names is in the bundle.
TEST_F(SubHomeLayoutTest, TheShippedMenuShowsEveryGroupWithItsPictures) {
  for (std::int32_t group = 200; group <= 900; group += 100) {
    SCOPED_TRACE(group);
    auto page = open(group);
    EXPECT_FALSE(page->iconArray().empty());
    for (const auto& shown : page->iconArray()) {
      EXPECT_TRUE(shown->iconObject.menuImage) << shown->iconObject.menuHint;
      EXPECT_TRUE(shown->iconObject.menuSelImage) << shown->iconObject.menuHint;
    }
  }
  EXPECT_TRUE(platform::ui::Image::imageNamed(subhome::kBackImageName));
}

}  // namespace
}  // namespace shelltest
