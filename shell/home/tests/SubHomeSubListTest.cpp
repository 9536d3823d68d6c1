/*
 * Checks the sub-list, the overlay that opens when the tapped icon has rows of its own.
 * openSubList builds a page with one such icon and clicks it; selectRow then hands a row to the
 * page, which opens a link, calls the home page, presents a screen or shows an alert. A row with
 * an unknown code gets an alert, where an icon with one opens the activities. Alerts, opened links
 * and recorded calls outlive a page, so the table test resets or measures them before it selects a
 * row.
 */
#include "shell/home/tests/SubHomeTest.h"

#include "platform/ui/Application.h"
#include "shell/home/screens/AllActivitiesViewController.h"
#include "shell/home/screens/CustomNavigation.h"
#include "shell/home/screens/PocketClaimViewController.h"
#include "shell/home/SubHomeSettings.h"
#include "shell/home/SubIconCell.h"

namespace shelltest {
namespace {

using platform::Json;
using platform::ui::IndexPath;

class SubHomeSubListTest : public SubHomeTest {
 protected:
  // The fourth argument is the fallback route here but the show flag in item(), so hiding a row
  // takes an explicit empty fallback before the "0". The fallback overwrites the empty string that
  // item() leaves under kTestRouterKey.
  static Json row(const std::string& code, const std::string& hint, const std::string& router = "",
                  const std::string& fallback = "", const std::string& show = "1") {
    Json r = item(code, hint, router, show);
    r[subhome::kTestRouterKey] = fallback;
    return r;
  }
  // A page of group 900 whose only icon opens a sub-list of `rows`, tapped.
  void openSubList(const Json& rows) {
    Json holder = item("finance", "金融服务");
    holder[subhome::kSubListKey] = rows;
    writeMenu(Json{{SubHomeViewController::groupKey(900), Json::array({holder})}});
    page = open(900);
    auto shown = icons(*page);
    ASSERT_EQ(shown.size(), 1u);
    page->handleClick(*shown[0]);
    ASSERT_TRUE(page->subView());
  }
  void selectRow(long index) {
    auto table = page->subView()->tabView();
    // The table is given a selection before the page's handler is called by hand; without it, the
    // later check that no row stays selected would prove nothing.
    table->selectRowAtIndexPath(IndexPath{0, index}, false, platform::ui::TableView::ScrollPosition::None);
    page->didSelectRowAtIndexPath(*table, IndexPath{0, index});
  }
  std::shared_ptr<SubHomeViewController> page;
};

TEST_F(SubHomeSubListTest, TheOverlayListsTheOpenRows) {
  home->privileges.emplace("closedRow", std::string(subhome::kClosedPrivilege));
  // Two of the five entries are kept: "a" at index 0 and the excluded code at index 1. "b" has the
  // show flag "0", closedRow is closed by the privilege above, and the last entry is not a
  // dictionary.
  openSubList(Json::array({row("a", "第一项", "r/a"), row("b", "不显示", "r/b", "", "0"), row("closedRow", "关闭", "r/c"),
                           row(subhome::kExcludedCode, "不排除", "r/d"), "not an item"}));
  auto overlay = page->subView();
  EXPECT_EQ(overlay->titleLabel()->text(), "金融服务");
  EXPECT_EQ(overlay->frame(), page->view()->frame());
  EXPECT_EQ(overlay->superview(), page->view());
  EXPECT_EQ(overlay->delegateController(), page);
  // Rows are not held against the excluded code.
  ASSERT_EQ(page->subListArray().size(), 2u);
  auto table = overlay->tabView();
  table->layoutIfNeeded();
  auto cell = table->cellForRowAtIndexPath(IndexPath{0, 1});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), subhome::kRowReuseIdentifier);
  EXPECT_EQ(cell->selectionStyle(), platform::ui::TableViewCell::SelectionStyle::Gray);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::ui::Label>(cell->viewWithTag(SubIconCell::kLabelTag))->text(), "不排除");
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::ui::ImageView>(cell->viewWithTag(SubIconCell::kImageTag))->image());
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 58);
  EXPECT_EQ(page->canEditRowAtIndexPath(*table, IndexPath{0, 0}), false);

  // Another tap replaces the overlay; its back button closes it.
  auto first = overlay;
  page->handleClick(*icons(*page)[0]);
  // The old overlay is still owned here, so the new one cannot sit at the same address, and the
  // old one can be asked for its superview.
  EXPECT_NE(page->subView(), first);
  EXPECT_FALSE(first->superview());
  auto second = page->subView();
  second->backbtn()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  EXPECT_FALSE(page->subView());
  EXPECT_FALSE(second->superview());
}

TEST_F(SubHomeSubListTest, EachRowBranchDoesItsOneThing) {
  platform::ui::Application::shared().addInstalledURLScheme("bankapp");
  struct Case {
    const char* name;
    Json row;
    std::vector<std::string> calls;
    std::vector<std::string> opened = {};  // URLs handed to the system
    const char* alertTitle = "";
    const char* alertButton = "";
    // Zero means that no alert may show; the other alert fields are then not read.
    long alertTag = 0;
  } cases[] = {
      {"a link that opens", row(subhome::kExternalLinkCode, "银行", "bankapp://open", "finance/bank"), {}, {"bankapp://open"}},
      {"a link that cannot open: its fallback", row(subhome::kExternalLinkCode, "基金", "fundapp://open", "finance/fund"),
       {"handleLeftMenuSkip:finance/fund"}},
      {"a link that cannot open, no fallback", row(subhome::kExternalLinkCode, "基金", "fundapp://open"), {}, {}, "", "确定",
       SubHomeViewController::kLeavePageAlertTag},
      {"no link: the fallback", row(subhome::kExternalLinkCode, "网点", "", "finance/branch"),
       {"handleLeftMenuSkip:finance/branch"}},
      {"no link, no fallback", row(subhome::kExternalLinkCode, "网点"), {}, {}, "", "关闭",
       SubHomeViewController::kLeavePageAlertTag},
      {"a route", row("policyAnalysis", "保单分析", "client/policyAnalysis"), {"handleLeftMenuSkip:client/policyAnalysis"}},
      {"the photo upload", row(subhome::kPhotoUploadCode, "照片上传"), {"handlePhotoUpload"}},
      {"a code the page does not know", row("counter", "柜面预约"), {}, {}, "温馨提示", "确定",
       SubHomeViewController::kCloseSubListAlertTag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::AlertRegistry::shared().reset();
    // The list of opened links grows through the loop, so each case compares its own tail: the
    // first case adds one link, and the second starts counting after it.
    const std::size_t openedBefore = platform::ui::Application::shared().openedURLs().size();
    openSubList(Json::array({c.row}));
    home->calls.clear();
    selectRow(0);
    EXPECT_EQ(home->calls, c.calls);
    std::vector<std::string> opened(platform::ui::Application::shared().openedURLs().begin() + openedBefore,
                                    platform::ui::Application::shared().openedURLs().end());
    EXPECT_EQ(opened, c.opened);
    EXPECT_FALSE(page->subView()->tabView()->indexPathForSelectedRow());
    auto alert = topAlert();
    if (c.alertTag == 0) {
      EXPECT_FALSE(alert);
    } else {
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->tag(), c.alertTag);
      EXPECT_EQ(alert->title(), c.alertTitle);
      EXPECT_EQ(alert->message(), "您所在机构暂未开放此权限");
      EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{std::string(c.alertButton)});
      ASSERT_TRUE(alert->answer(0));
      // The alert cases expect no calls before the answer, so the list now holds just what the
      // button did. One tag leaves the page and keeps its overlay; the other closes the overlay
      // and tells the home page nothing.
      if (c.alertTag == SubHomeViewController::kLeavePageAlertTag) {
        // The whole page is left.
        EXPECT_EQ(home->calls, (std::vector<std::string>{"handleMoveSubHomeView", "handleVelmora:0"}));
        EXPECT_TRUE(page->subView());
      } else {
        EXPECT_FALSE(page->subView());
        EXPECT_TRUE(home->calls.empty());
      }
    }
    page->view()->removeFromSuperview();
  }
}

TEST_F(SubHomeSubListTest, TheClaimAndActivityRowsPresentTheirScreens) {
  openSubList(Json::array({row(subhome::kClaimCode, "理赔报案"), row(subhome::kActivitiesCode, "理财活动")}));
  selectRow(0);
  platform::RunLoop::main().advance(1);
  auto claim = PocketClaimViewController::shareInstance();
  EXPECT_EQ(home->navigation->presentedViewController(), claim);
  EXPECT_EQ(claim->pageAddress(), SubHomeSettings::current().pocketBaseAddress + subhome::kClaimEntryPath);
  // The claim screen has to be gone before the next row is selected, or the presented screen read
  // below could still be the claim.
  home->controller->dismissViewControllerAnimated(false);
  platform::RunLoop::main().advance(1);

  selectRow(1);
  platform::RunLoop::main().advance(1);
  auto nav = std::dynamic_pointer_cast<CustomNavigation>(home->navigation->presentedViewController());
  ASSERT_TRUE(nav);
  EXPECT_TRUE(std::dynamic_pointer_cast<AllActivitiesViewController>(nav->topViewController()));
}

}  // namespace
}  // namespace shelltest
