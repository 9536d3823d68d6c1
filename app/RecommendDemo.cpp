#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "share-module/data/JQLoadDataFromNetWork.h"
#include "share-module/data/JQShareSettings.h"
#include "share-module/main/JQTabBarController.h"
#include "share-module/recommend/JQTableViewCell.h"
#include "share-module/recommend/popup/JQtwoDimenCodeView.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/ShareCatalogueServer.h"

namespace app {
namespace ui = platform::ui;
using platform::Json;
using standin::ShareCatalogueServer;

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

void showRecommendation(standin::LocalServer& server) {
  ShareCatalogueServer catalogue(server);
  catalogue.setCatalogue("2026.01", Json::array({
      catalogue.appWithPictures("r1", "安心理财", "金融", "恒信保险", "稳健理财，随时查看收益。"),
      catalogue.appWithPictures("r2", "保单管家", "金融", "恒信保险", "家庭保单统一管理。"),
      catalogue.appWithPictures("r3", "健康管家", "医", "康泰健康", "预约挂号、体检报告。"),
      catalogue.appWithPictures("r4", "出行助手", "行", "乐行科技", "公交、地铁与打车。"),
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
  // The list's pictures come from the catalogue server through the image cache.
  platform::RunLoop::main().runUntil(
      [&] {
        for (const auto& record : module->dataArray())
          for (const auto& picture : record->imgs)
            if (picture.imgType != JQImage::kQRCode && !ui::ImageCache::shared()->cachedImage(picture.imgUrl)) return false;
        return true;
      },
      5);
  pause(0.1);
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

  // Back to the whole list: a tile's upper part shows the app's QR code.
  bar.TabBarButtonArray()[0]->sendActionsForControlEvents(ui::control_event::kTouchDown);
  auto& table = *module->recommendCtl()->tableView();
  table.layoutIfNeeded();
  auto row = std::dynamic_pointer_cast<JQTableViewCell>(table.cellForRowAtIndexPath(ui::IndexPath{0, 0}));
  if (!row || !row->Right()) {
    say("the list shows no full row; the recommendation step ends here");
    closeModule(host);
    return;
  }
  row->imageViewLeft()->TopclearButton()->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  std::shared_ptr<JQtwoDimenCodeView> popup;
  for (const auto& view : window->subviews())
    if (auto shown = std::dynamic_pointer_cast<JQtwoDimenCodeView>(view)) popup = shown;
  if (!popup) {
    say("no QR-code popup came up; the recommendation step ends here");
    closeModule(host);
    return;
  }
  platform::RunLoop::main().runUntil([&] { return popup->qrcode()->image() != nullptr; }, 5);
  pause(0.4);
  std::string popupPng = ui::render::writeScreen("share-popup");
  say("upper part of \"" + row->Left()->appName + "\" tapped: its QR-code popup (" +
      (popup->qrcode()->image() ? std::string("its code from the catalogue server") : std::string("no code")) +
      "), " + popupPng);
  popup->tap();
  pause(0.6);

  // The lower parts of two tiles: one selection at a time, the logo flies to the share button.
  auto flightEnd = [&]() -> std::string {
    auto group = row->calyer() ? std::dynamic_pointer_cast<ui::AnimationGroup>(
                                     row->calyer()->animationForKey(JQTableViewCell::kFlightKey))
                               : nullptr;
    auto move = group && !group->animations().empty()
                    ? std::dynamic_pointer_cast<ui::KeyframeAnimation>(group->animations()[0])
                    : nullptr;
    if (!move || !move->path()) return "no flight";
    ui::Point end = move->path()->currentPoint();
    return "the logo flies to (" + std::to_string(static_cast<int>(end.x)) + ", " +
           std::to_string(static_cast<int>(end.y)) + ")";
  };
  auto badge = [&] { return module->bagedButton()->isHidden() ? std::string("none") : "\"" +
      module->bagedButton()->titleForState(ui::control_state::kNormal).value_or("") + "\""; };
  for (const auto& tile : {row->imageViewLeft(), row->imageViewRight()}) {
    tile->BoderclearButton()->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
    auto selected = module->recommendCtl()->preferSelectedModer();
    say("lower part of \"" + tile->moder()->appName + "\" tapped: selected \"" +
        (selected ? selected->appName : std::string("(none)")) + "\", badge " + badge() + ", " +
        (flightEnd() == "no flight" ? "no flight" : "its logo flies to the share button"));
    detail("  " + flightEnd() + " (the share button's centre)");
    pause(0.8);
  }
  std::string listPng = ui::render::writeScreen("share-list");

  auto chosen = module->recommendCtl()->preferSelectedModer();
  module->startShare();
  auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(module->presentedViewController());
  say("shared \"" + (chosen ? chosen->appName : std::string("(none)")) + "\": " + analytics->said + "; the share sheet " +
      (sheet ? "offers " + std::get<std::string>(sheet->activityItems()[0].value) + " with " +
                   std::to_string(sheet->excludedActivityTypes().size()) + " activity types left out"
             : std::string("did not open")) +
      "; screens " + modulePng + ", " + overlayPng + ", " + listPng);
  if (sheet) {
    pause(0.4);
    sheet->choose("");
    pause(0.4);
  }

  bar.TabBarButtonArray()[4]->sendActionsForControlEvents(ui::control_event::kTouchDown);
  pause(0.1);
  say("help page: its text and pictures, " + ui::render::writeScreen("share-about"));
  detail("help page: " + std::to_string(static_cast<int>(module->aboutCtl()->scrollView()->contentSize().height)) +
         " points high");
  module->aboutCtl()->back();
  say("its back button shows tab " + std::to_string(module->selectedIndex()) + ", the list");
  closeModule(host);
}

}  // namespace app
