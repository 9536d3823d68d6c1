/*
 * Walks through the second-level menu pages of the running home page and reports where each tap
 * leads. Taps are made by calling the page's handlers directly, and their effects are read from
 * the home page's journal, the opened addresses, the alert registry and the pocket server's claim
 * pages. The steps build on each other: a sub-list must be open before its rows are selected, and
 * a journal mark must be taken before the tap it measures.
 */
#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/render/Renderer.h"
#include "shell/home/SubHomeMenuConstants.h"
#include "shell/home/HomeViewController.h"
#include "shell/home/SubHomeViewController.h"
#include "shell/home/screens/PocketClaimViewController.h"
#include "shell/home/UIImageView_Extend.h"
#include "standin/servers/PocketServer.h"

namespace app {
namespace ui = platform::ui;

namespace {

// The condition is never true, so the loop keeps serving its work for the whole time, which a
// plain sleep would not do.
void pause(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }

// The caption must match exactly. Subviews of other types are passed over, and with equal captions
// the first icon is returned.
std::shared_ptr<UIImageView_Extend> iconNamed(SubHomeViewController& page, const std::string& caption) {
  for (const auto& v : page.scrollView()->subviews())
    if (auto icon = std::dynamic_pointer_cast<UIImageView_Extend>(v))
      if (icon->captionLabel()->text() == caption) return icon;
  return nullptr;
}

// Taps the icon with the caption; false when the page shows none.
bool tap(SubHomeViewController& page, const std::string& caption) {
  auto icon = iconNamed(page, caption);
  if (icon) page.handleClick(*icon);
  return icon != nullptr;
}

// A page address without its scheme and host.
std::string pathOf(const std::string& address) {
  const auto host = address.find("://");
  const auto path = host == std::string::npos ? std::string::npos : address.find('/', host + 3);
  return path == std::string::npos ? address : address.substr(path);
}

}  // namespace

void showSubHomeMenu() {
  auto home = applicationHome();
  auto* pocket = applicationPocket();
  if (!home || !pocket) return say("second-level menu: the application's home page is not up");
  showHomeAgain();
  // The sample value holds a slash, a question mark and an at sign, which have a meaning of their
  // own in addresses, so the claim page shows how they come through.
  pocket->setValue("CLM/2026?0042@branch");
  // The claim lookup asks for the agent of the run: a sample agent when nobody logged in.
  auto defaults = platform::UserDefaults::standard();
  // An id that is unset and one that is empty are treated alike, and an agent who has logged in is
  // kept.
  if (defaults->stringForKey(subhome::kUserIdDefaultsKey).value_or("").empty())
    defaults->setString("A1001", subhome::kUserIdDefaultsKey);

  auto performance = home->openGroup(300);
  pause(0.1);
  say("second-level menu " + performance->titleLabel()->text() + ": " + std::to_string(performance->iconArray().size()) +
      " icons (\"业绩排行\" " + (iconNamed(*performance, "业绩排行") ? "open" : "closed") +
      " by the agent's privileges)");

  auto page = home->openGroup(400);
  std::string captions;
  for (const auto& shown : page->iconArray()) captions += (captions.empty() ? "" : "、") + shown->iconObject.menuHint;
  pause(0.1);
  say("second-level menu " + page->titleLabel()->text() + ": " + captions + "; screen " +
      ui::render::writeScreen("sub-home"));

  // An icon with a sub-list, then its rows.
  std::size_t mark = home->journal().size();
  if (!tap(*page, "保全服务")) return say("second-level menu: no icon \"保全服务\"");
  pause(0.4);
  std::string rows;
  for (const auto& row : page->subListArray()) rows += (rows.empty() ? "" : "、") + row.value(subhome::kMenuHintKey, "");
  say("\"保全服务\" opens its sub-list: " + rows + "; screen " + ui::render::writeScreen("sub-home-sublist"));
  auto table = page->subView()->tabView();
  // Rows count from zero, so the indexes 0, 3, 5 and later 2 stand for the first, fourth, sixth
  // and third row.
  page->didSelectRowAtIndexPath(*table, {0, 0});
  say("row \"照片上传\" -> the home page's " + homeJournalSince(mark));
  page->didSelectRowAtIndexPath(*table, {0, 3});
  say("row \"客服热线\" opens " + (ui::Application::shared().openedURLs().empty()
                                       ? std::string("nothing")
                                       : ui::Application::shared().openedURLs().back()));
  page->didSelectRowAtIndexPath(*table, {0, 5});
  auto alert = ui::AlertRegistry::shared().topAlert();
  say("row \"柜面预约\" (a code the page does not know): alert " + std::to_string(alert ? alert->tag() : 0) + " \"" +
      (alert ? alert->title() + "：" + alert->message() : std::string()) + "\"; screen " +
      ui::render::writeScreen("sub-home-alert"));
  // The alert is closed before the next tap, so that the claim page does not come up with it still
  // open.
  if (alert) alert->answer(0);
  tap(*page, "保全服务");
  // Fetched again after the second tap, because the sub-list opened now need not use the table
  // held from before.
  table = page->subView()->tabView();
  page->didSelectRowAtIndexPath(*table, {0, 2});
  auto claim = PocketClaimViewController::shareInstance();
  // Both conditions matter to the report: the claim page must be presented, and the server must
  // have served one for its token to be read. After 10 seconds it goes on regardless.
  platform::RunLoop::main().runUntil(
      [&] { return claim->presentingViewController() && !pocket->claimPages().empty(); }, 10);
  pause(0.5);
  say("row \"理赔进度\": the claim lookup answered \"CLM/2026?0042@branch\", the claim page opened at " +
      pathOf(claim->pageAddress()) + " (the server read token \"" +
      (pocket->claimPages().empty() ? std::string() : pocket->claimPages().back().queryValue("token")) + "\"); screen " +
      ui::render::writeScreen("sub-home-claim"));
  // The claim controller is a shared instance that outlives this step, so it is taken off the
  // screen through whichever controller presented it.
  if (auto presenter = claim->presentingViewController()) presenter->dismissViewControllerAnimated(false);
  pause(0.2);

  // An icon with a route goes to the home page, which routes it.
  mark = home->journal().size();
  tap(*page, "口袋保险");
  pause(0.5);
  say("icon \"口袋保险\": the pocket page presented, then the home page's " + homeJournalSince(mark) +
      " (its second-level page " + (home->subHomePage() ? "still open" : "closed") + ")");
  showHomeAgain();
  auto tools = home->openGroup(500);
  pause(0.1);
  mark = home->journal().size();
  tap(*tools, "计划书");
  say("icon \"计划书\" -> the home page's " + homeJournalSince(mark));
  // Marked again so that the report shows what the back button adds and not the icon tapped before
  // it.
  mark = home->journal().size();
  tools->backBtnTaped();
  say("the back button -> the home page's " + homeJournalSince(mark) + " (its second-level page " +
      (home->subHomePage() ? "still open" : "closed") + ")");
  // Leaves the home page showing, as it was at the start of the walk.
  showHomeAgain();
}

}  // namespace app
