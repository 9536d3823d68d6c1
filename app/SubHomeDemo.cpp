#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "shell/home/SubHomeMenuConstants.h"
#include "shell/home/SubHomeSettings.h"
#include "shell/home/SubHomeViewController.h"
#include "shell/home/screens/PocketClaimViewController.h"
#include "shell/home/testing/RecordingHomePage.h"
#include "testing/server/LocalServer.h"
#include "testing/server/PocketServer.h"
#include "testing/server/TestCertificates.h"

namespace app {
namespace ui = platform::ui;

namespace {

void pause(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }

std::shared_ptr<UIImageView_Extend> iconNamed(SubHomeViewController& page, const std::string& caption) {
  for (const auto& v : page.scrollView()->subviews())
    if (auto icon = std::dynamic_pointer_cast<UIImageView_Extend>(v))
      if (icon->captionLabel()->text() == caption) return icon;
  return nullptr;
}

std::string lastCalls(const shelltest::RecordingHomePage& home, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < home.calls.size(); ++i) out += (out.empty() ? "" : ", ") + home.calls[i];
  return out.empty() ? "nothing" : out;
}

}  // namespace

void showSubHomeMenu() {
  // The pocket server's stand-in, over https with the test authority.
  const auto& certificates = platform::testing::TestCertificates::shared();
  platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(platform::sandbox::tmp()));
  auto server = platform::testing::LocalServer::startHttps(certificates.trustedServer());
  if (!server) return say("second-level menu: the pocket server did not start");
  platform::testing::PocketServer pocket(*server);
  pocket.setValue("CLM/2026?0042@branch");
  SubHomeSettings settings;
  settings.pocketBaseAddress = server->baseUrl();
  settings.subscriptionAddressPattern = server->baseUrl() + "/lanshe/index.html?userId=%@&sign=%@";
  SubHomeSettings::setCurrent(settings);
  platform::UserDefaults::standard()->setString("A1001", subhome::kUserIdDefaultsKey);

  // A home page standing in for the application's, which comes with the shell's start-up.
  auto home = shelltest::RecordingHomePage::create();
  home->hotNewsCount = 3;
  home->privileges["ranking"] = subhome::kClosedPrivilege;
  auto window = ui::Window::create();
  window->setRootViewController(home->navigation);
  window->makeKeyAndVisible();
  home->navigation->setNavigationBarHidden(true);
  pause(0.1);

  auto open = [&](std::int32_t group) {
    auto page = SubHomeViewController::create();
    page->setCurrentSelectIcon(group);
    page->setDelegateController(home);
    home->controller->view()->addSubview(page->view());
    return page;
  };
  auto performance = open(300);
  say("second-level menu " + performance->titleLabel()->text() + ": " + std::to_string(performance->iconArray().size()) +
      " icons (\"业绩排行\" closed by privilege)");
  performance->view()->removeFromSuperview();

  auto page = open(400);
  std::string captions;
  for (const auto& shown : page->iconArray()) captions += (captions.empty() ? "" : "、") + shown->iconObject.menuHint;
  pause(0.1);
  say("second-level menu " + page->titleLabel()->text() + ": " + captions + "; screen " +
      ui::render::writeScreen("sub-home"));

  // An icon with a sub-list, then its rows.
  std::size_t mark = home->calls.size();
  page->handleClick(*iconNamed(*page, "保全服务"));
  pause(0.4);
  std::string rows;
  for (const auto& row : page->subListArray()) rows += (rows.empty() ? "" : "、") + row.value(subhome::kMenuHintKey, "");
  say("\"保全服务\" opens its sub-list: " + rows + "; screen " + ui::render::writeScreen("sub-home-sublist"));
  auto table = page->subView()->tabView();
  page->didSelectRowAtIndexPath(*table, {0, 0});
  say("row \"照片上传\" -> the home page's " + lastCalls(*home, mark));
  page->didSelectRowAtIndexPath(*table, {0, 3});
  say("row \"客服热线\" opens " + (ui::Application::shared().openedURLs().empty()
                                       ? std::string("nothing")
                                       : ui::Application::shared().openedURLs().back()));
  page->didSelectRowAtIndexPath(*table, {0, 5});
  auto alert = ui::AlertRegistry::shared().topAlert();
  say("row \"柜面预约\" (a code the page does not know): alert " + std::to_string(alert ? alert->tag() : 0) + " \"" +
      (alert ? alert->title() + "：" + alert->message() : std::string()) + "\"; screen " +
      ui::render::writeScreen("sub-home-alert"));
  if (alert) alert->answer(0);
  page->handleClick(*iconNamed(*page, "保全服务"));
  table = page->subView()->tabView();
  page->didSelectRowAtIndexPath(*table, {0, 2});
  auto claim = PocketClaimViewController::shareInstance();
  platform::RunLoop::main().runUntil(
      [&] { return home->navigation->presentedViewController() == claim && !pocket.claimPages().empty(); }, 10);
  pause(0.5);
  say("row \"理赔进度\": the claim lookup answered \"CLM/2026?0042@branch\", the claim page opened at " +
      claim->pageAddress().substr(server->baseUrl().size()) + " (the server read token \"" +
      (pocket.claimPages().empty() ? std::string() : pocket.claimPages().back().queryValue("token")) + "\"); screen " +
      ui::render::writeScreen("sub-home-claim"));
  home->navigation->dismissViewControllerAnimated(false);
  pause(0.2);

  // An icon with a route goes to the routing delegate.
  mark = home->calls.size();
  page->handleClick(*iconNamed(*page, "口袋保险"));
  pause(0.5);
  say("icon \"口袋保险\": the pocket page presented, then the home page's " + lastCalls(*home, mark));
  home->navigation->dismissViewControllerAnimated(false);
  pause(0.2);
  page->view()->removeFromSuperview();
  auto tools = open(500);
  mark = home->calls.size();
  tools->handleClick(*iconNamed(*tools, "计划书"));
  say("icon \"计划书\" -> " + lastCalls(*home, mark));
  mark = home->calls.size();
  tools->backBtnTaped();
  say("the back button -> " + lastCalls(*home, mark));

  server->stop();
  platform::net::settings::setTrustedCertificatesFile("");
  window->setHidden(true);
}

}  // namespace app
