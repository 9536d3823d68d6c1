#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "share-module/data/JQLoadDataFromNetWork.h"
#include "share-module/data/JQShareSettings.h"
#include "share-module/main/JQTabBarController.h"
#include "testing/server/LocalServer.h"
#include "testing/server/ShareCatalogueServer.h"

namespace app {
namespace ui = platform::ui;
using platform::Json;
using platform::testing::ShareCatalogueServer;

namespace {

class DemoAnalytics : public DataTalkingDelegate {
 public:
  void DataTrackWith(const std::string& event, const std::string& label, const Json& parameters) override {
    said = "analytics event \"" + event + "\" (" + label + ") " + parameters.dump();
  }
  std::string said;
};

std::string namesOf(const JQappModerList& records) {
  std::string out;
  for (const auto& r : records) out += (out.empty() ? "" : "、") + r->appName;
  return out;
}

void pause(double seconds) {
  platform::RunLoop::main().runUntil([] { return false; }, seconds);
}

std::shared_ptr<JQTabBarController> openModule(const std::shared_ptr<ui::ViewController>& host,
                                               const std::shared_ptr<DemoAnalytics>& analytics) {
  auto module = JQTabBarController::create();
  module->setDataTalkingDelegate(analytics);
  host->presentViewController(module, false);
  pause(0.1);
  return module;
}

void closeModule(const std::shared_ptr<ui::ViewController>& host) {
  host->dismissViewControllerAnimated(false);
  pause(0.1);
}

}  // namespace

void showRecommendation(platform::testing::LocalServer& server) {
  ShareCatalogueServer catalogue(server);
  catalogue.setCatalogue("2026.01", Json::array({
      ShareCatalogueServer::app("r1", "安心理财", "金融", "恒信保险", "稳健理财，随时查看收益。"),
      ShareCatalogueServer::app("r2", "保单管家", "金融", "恒信保险", "家庭保单统一管理。"),
      ShareCatalogueServer::app("r3", "健康管家", "医", "康泰健康", "预约挂号、体检报告。"),
      ShareCatalogueServer::app("r4", "出行助手", "行", "乐行科技", "公交、地铁与打车。"),
  }));
  JQShareSettings::shared()->setServerAddress(server.baseUrl());
  JQHostIdentity identity;
  identity.deviceType = "iOS";
  identity.appVersion = "1.0.0";
  identity.appId = "agent-app";
  JQShareSettings::shared()->setHostIdentity(identity);

  auto window = ui::Window::create();
  auto host = ui::ViewController::create();
  host->setTitle("更多");
  window->setRootViewController(ui::NavigationController::initWithRootViewController(host));
  window->makeKeyAndVisible();
  auto analytics = std::make_shared<DemoAnalytics>();

  // First opening: the shipped list; the request goes out meanwhile.
  auto module = openModule(host, analytics);
  say("recommendation module, first opening: " + std::to_string(module->dataArray().size()) + " apps from the resource list (" +
      namesOf(module->dataArray()) + ")");
  platform::RunLoop::main().runUntil([] { return !JQLoadDataFromNetWork::Manger()->isLoading(); }, 10);
  auto seen = catalogue.requests();
  if (!seen.empty()) {
    std::string fields;
    for (const auto& [name, value] : seen.back().form) fields += (fields.empty() ? "" : ", ") + name;
    say("the catalogue server saw POST " + std::string(ShareCatalogueServer::kPath) + " with " + fields +
        " (dataVersion \"" + seen.back().formValue("dataVersion") + "\")");
  }
  closeModule(host);

  // Second opening: the stored catalogue.
  module = openModule(host, analytics);
  say("second opening: the stored catalogue, version " +
      platform::UserDefaults::standard()->stringForKey("dataVersion").value_or("(none)") + ": " +
      namesOf(module->dataArray()));
  std::string modulePng = ui::render::writeScreen("share-module");

  auto& bar = *module->CustomTabBar();
  bar.TabBarButtonArray()[1]->sendActionsForControlEvents(ui::control_event::kTouchDown);
  pause(0.6);
  JQcatergoryView::sharedManager()->FinanceButton()->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  pause(0.4);
  say("category \"金融\" chosen: " + namesOf(module->recommendCtl()->DataArray()));

  bar.TabBarButtonArray()[3]->sendActionsForControlEvents(ui::control_event::kTouchDown);
  pause(0.6);
  auto companies = JQcompanyView::sharedManager();
  std::string overlayPng = ui::render::writeScreen("share-company");
  std::string company = companies->companyArray().empty() ? "" : companies->companyArray().back();
  companies->tableview()->layoutIfNeeded();
  companies->tableview()->userSelectedRow(ui::IndexPath{0, static_cast<long>(companies->companyArray().size()) - 1});
  pause(0.6);
  say("company \"" + company + "\" chosen: " + namesOf(module->recommendCtl()->DataArray()));

  bar.TabBarButtonArray()[0]->sendActionsForControlEvents(ui::control_event::kTouchDown);
  auto chosen = module->recommendCtl()->DataArray().front();
  module->recommendCtl()->selectedItem(chosen->iosUrl, chosen);
  module->startShare();
  auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(module->presentedViewController());
  say("shared \"" + chosen->appName + "\": " + analytics->said + "; the share sheet " +
      (sheet ? "offers " + std::get<std::string>(sheet->activityItems()[0].value) + " with " +
                   std::to_string(sheet->excludedActivityTypes().size()) + " activity types left out"
             : std::string("did not open")) +
      "; badge \"" + module->bagedButton()->titleForState(ui::control_state::kNormal).value_or("") + "\"; screens " +
      modulePng + ", " + overlayPng);
  if (sheet) {
    pause(0.4);
    sheet->choose("");
    pause(0.4);
  }
  closeModule(host);
}

}  // namespace app
