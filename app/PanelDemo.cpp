// The plug-in SDK's panel on the main road: the loading view over a plug-in
// page in the web container, on a route of the local stand-in that holds the
// page until the step lets it come: the spinner, the guide, the game with a
// ball in flight, the countdown once the page came, and the time-out bar.
#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/LocalServer.h"

namespace app {
namespace {

constexpr const char* kPagePath = "/panel-demo/page.html";

void pump(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }

std::shared_ptr<VmrLoadingGameView> loadingView() { return VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView(); }

const char* stateName(VmrLoadingState state) {
  switch (state) {
    case VmrLoadingState::Spinner: return "spinner (0)";
    case VmrLoadingState::Guide: return "guide (1)";
    case VmrLoadingState::Game: return "game (2)";
  }
  return "?";
}

std::string screen(const std::string& name) {
  const std::string path = platform::ui::render::writeScreen(name);
  return path.empty() ? "not written" : path;
}

// The labels of the loading view's analytics events, in order.
std::string loadingEventLabels() {
  std::string labels;
  for (const auto& event : platform::AnalyticsClient::shared().events()) {
    if (event.name != VmrLoadingGameView::kEvent || !event.label) continue;
    if (!labels.empty()) labels += ", ";
    labels += *event.label;
    if (event.parameters.is_object() && event.parameters.contains("Time"))
      labels += " " + event.parameters["Time"].get<std::string>();
  }
  return labels.empty() ? "none" : labels;
}

// Opens a plug-in page whose reply waits at `gate`.
std::shared_ptr<VmrWebViewController> openHeldPage(standin::LocalServer& server,
                                                    const std::shared_ptr<platform::ui::ViewController>& host,
                                                    const std::string& gate) {
  auto reply = standin::Reply::text(
      "<html><head><meta charset=\"utf-8\"></head><body><h1>保单服务</h1><p>正在为您准备页面</p></body></html>");
  reply.contentType = "text/html; charset=utf-8";
  reply.gate = gate;
  server.route(kPagePath, reply);
  auto item = std::make_shared<VmrPluginListItem>();
  item->pluginUid = "PLG_PANEL_DEMO";
  item->title = "保单服务";
  item->h5Cacheable = "N";
  item->h5BaseUrl = server.baseUrl() + "/panel-demo";
  item->url = server.url(kPagePath);
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(item, host, false);
  platform::RunLoop::main().runUntil([&] { return server.waitingAt(gate) == 1 && loadingView(); }, 5);
  pump(platform::ui::ViewController::kTransitionDuration + 0.1);
  return VmrGlobalVar::sharedVmrGlobalVar()->webViewController();
}

void closePage(const std::shared_ptr<VmrWebViewController>& page) {
  if (page && VmrGlobalVar::sharedVmrGlobalVar()->webViewController() == page)
    page->navigateCloseActionWithType(VmrCloseType::Close);
  pump(0.2);
}

void showLoadingViews(standin::LocalServer& server) {
  VmrPanelServices::install();
  VmrWebContainer::installDefaults();
  VmrPluginCenter::install();
  auto window = platform::ui::Window::create();
  auto host = platform::ui::ViewController::create();
  window->setRootViewController(host);
  window->makeKeyAndVisible();
  VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(host);
  standin::TouchDriver touches(window);
  const platform::ui::Point sheet{20, window->bounds().height() - 40};
  auto tap = [&](platform::ui::Point p) { touches.touchUp(touches.touchDown(p)); };

  detail("loading view: layout width " + std::to_string(static_cast<int>(VmrScreenAdaptation::panelWidth())) +
      ", height " + std::to_string(static_cast<int>(VmrLoadingLayout::layoutHeight())));
  auto page = openHeldPage(server, host, "panel-demo-page");
  auto view = loadingView();
  if (!page || !view) {
    say("loading view: the page did not open");
    return;
  }
  say(std::string("loading view over the held page: ") + stateName(view->loadingState()) + ", " +
      screen("panel-loading-spinner"));
  pump(6.2);
  say(std::string("after 6 s: ") + stateName(view->loadingState()) + " with " + std::to_string(view->balls().size()) +
      " balls, " + screen("panel-loading-guide"));
  tap(sheet);
  pump(0.7);
  tap(sheet);
  pump(0.12);
  say(std::string("first tap entered the game, the second shot: ") + stateName(view->loadingState()) +
      (view->moveBallDisplayLink() ? ", a ball in flight, " : ", ") + screen("panel-loading-game"));
  pump(0.5);

  server.openGate("panel-demo-page");
  platform::RunLoop::main().runUntil([&] { return view->loadingCompleteLabel() != nullptr; }, 5);
  pump(0.7);
  say("the page came while playing: \"" + (view->loadingCompleteLabel() ? view->loadingCompleteLabel()->text() : "") +
      "\", " + screen("panel-loading-countdown"));
  std::string countdown;
  for (int second = 0; second < 5 && loadingView(); ++second) {
    pump(1.0);
    countdown += loadingView() ? " \"" + view->loadingCompleteLabel()->text() + "\"" : " gone";
  }
  say("countdown, second by second:" + countdown);
  closePage(page);

  // The time-out bar as the container shows it on a -1001 failure.
  page = openHeldPage(server, host, "panel-demo-timeout");
  view = loadingView();
  if (page && view) {
    VmrLoadingGameView::showNetworkTimeoutFloatView();
    pump(0.7);
    say("time-out bar \"" + std::string(VmrLoadingGameView::kTimeoutTitle) + "\": " + screen("panel-loading-timeout"));
    server.openGate("panel-demo-timeout");
    view->networkTimeoutButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    platform::RunLoop::main().runUntil([] { return !loadingView(); }, 5);
    say(std::string("its tap reloaded the page under the same view, which then went: ") +
        (loadingView() ? "still shown" : "gone"));
    closePage(page);
  }
  say("loading view events (\"" + std::string(VmrLoadingGameView::kEvent) + "\"): " + loadingEventLabels());
  window->setHidden(true);
}

}  // namespace

void showPanel(standin::LocalServer& server) { showLoadingViews(server); }

}  // namespace app
