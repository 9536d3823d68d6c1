/*
 * Checks the tab bar, its buttons and the badge without a controller around them. A recording
 * delegate notes the bar's state during the callback, so the tests can tell whether the selection
 * had already changed. The button and badge tests change a tab bar item and read the result
 * straight back from the control that observes it.
 */
#include "share-module/main/tabbar/JQTabBar.h"

#include <gtest/gtest.h>

#include "share-module/main/tabbar/JQbagedButton.h"
#include "share-module/main/tabbar/JQmideButton.h"
#include "share-module/testing/ShareModuleTest.h"

namespace {

using platform::ui::Rect;
using platform::ui::TabBarItem;

class Selections : public JQTabDelegate {
 public:
  void TabBar(JQTabBar& bar, int from, int to) override {
    // Read inside the callback: the tag is the selection still in force at that moment, and -1
    // stands for no selected button.
    auto selected = bar.selectedButton();
    calls.push_back({from, to, selected ? static_cast<int>(selected->tag()) : -1});
  }
  struct Call {
    int from, to, selectedDuringCall;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
};

class JQTabBarTest : public sharetest::ShareModuleTest {
 protected:
  std::shared_ptr<TabBarItem> item(const std::string& title) {
    return TabBarItem::initWithTitle(title, platform::ui::Image::imageNamed("main_badge"), 0);
  }
};

TEST_F(JQTabBarTest, ButtonsShareTheWidthAndTheFirstIsSelectedAtOnce) {
  auto bar = JQTabBar::initWithFrame(Rect(0, 0, 320, 49));
  auto delegate = std::make_shared<Selections>();
  bar->setTabBarDelegate(delegate);
  bar->addTabBarButtonWithItem(item("推荐"));
  // Adding the first button selects it at once and reports 0 to 0, while nothing is selected yet,
  // hence -1.
  EXPECT_EQ(delegate->calls, (std::vector<Selections::Call>{{0, 0, -1}}));
  EXPECT_EQ(bar->selectedButton(), bar->TabBarButtonArray()[0]);
  for (const char* title : {"类别", "分享", "公司", "相关"}) bar->addTabBarButtonWithItem(item(title));
  bar->layoutIfNeeded();
  ASSERT_EQ(bar->TabBarButtonArray().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // Five buttons share 320 points, so each is 64 wide and button 3 starts at 192.
    EXPECT_EQ(bar->TabBarButtonArray()[i]->frame(), Rect(64.0 * i, 0, 64, 49)) << i;
    EXPECT_EQ(bar->TabBarButtonArray()[i]->tag(), i);
  }

  // A touch down selects, telling the delegate before the selection changes.
  bar->TabBarButtonArray()[3]->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  bar->TabBarButtonArray()[3]->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  // The second touch hits the button already selected and is still reported, as 3 to 3. The share
  // tab relies on this to work twice in a row.
  EXPECT_EQ(delegate->calls.back(), (Selections::Call{3, 3, 3}));
  EXPECT_EQ(delegate->calls[1], (Selections::Call{0, 3, 0}));
  EXPECT_TRUE(bar->TabBarButtonArray()[3]->isSelected());
  EXPECT_FALSE(bar->TabBarButtonArray()[0]->isSelected());
}

TEST_F(JQTabBarTest, AButtonFollowsItsItem) {
  auto tab = item("推荐");
  auto button = JQTabButton::create();
  button->setItem(tab);
  EXPECT_EQ(button->titleForState(platform::ui::control_state::kNormal), "推荐");
  tab->setTitle("全部");
  auto picture = platform::ui::Image::imageNamed("sharejqsdk_cancel");
  tab->setSelectedImage(picture);
  EXPECT_EQ(button->titleForState(platform::ui::control_state::kNormal), "全部");
  EXPECT_EQ(button->imageForState(platform::ui::control_state::kSelected), picture);
  tab->setImage(nullptr);
  EXPECT_EQ(button->imageForState(platform::ui::control_state::kNormal), nullptr);

  // The image takes 60% of the height from 3 points down (29.4 of 49); the title takes the other
  // 40%, starting at 29.4. The title ignores the content's origin, so (5, 5) gives x = 0.
  EXPECT_EQ(button->imageRectForContentRect(Rect(0, 0, 64, 49)), Rect(0, 3, 64, 49 * 0.6));
  EXPECT_EQ(button->titleRectForContentRect(Rect(5, 5, 64, 49)), Rect(0, 49 * 0.6, 64, 49 * 0.4));
  auto mid = JQmideButton::buttonWithType(platform::ui::ButtonType::Custom);
  EXPECT_EQ(mid->imageRectForContentRect(Rect(0, 0, 51.2, 51.2)), Rect(2.5, 2.5, 46.2, 46.2));

  // The item outlives the button here, so the button has to give up its observation when it is
  // destroyed.
  button.reset();
  EXPECT_EQ(tab->observerCount("title"), 0u);
}

TEST_F(JQTabBarTest, TheBadgeShowsWholeNumbersFromOne) {
  auto tab = item("分享");
  auto badge = JQbagedButton::create();
  badge->setTabItem(tab);
  EXPECT_TRUE(badge->isHidden());
  EXPECT_FALSE(badge->isUserInteractionEnabled());
  // The cases run in order on one badge, so a hidden state has to follow a shown one and the
  // reverse: "1" shows it, "0" hides it, "12" brings it back.
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"1", true}, {"0", false}, {"12", true}, {"", false}, {"abc", false}, {std::nullopt, false}};
  for (const auto& [value, shown] : cases) {
    tab->setBadgeValue(value);
    EXPECT_EQ(!badge->isHidden(), shown) << value.value_or("(none)");
    if (shown) {
      EXPECT_EQ(badge->titleForState(platform::ui::control_state::kNormal), value);
    }
  }
  EXPECT_EQ(badge->titleRectForContentRect(Rect(1, 2, 18, 18)), Rect(1, 2, 18, 18));
}

}  // namespace
