// The panel's first-use guides on the main road, as on a fresh install: the
// centre page's due types of a first and a second start, the right-edge
// guide mid-swipe, the left-edge guide, the new-message tip, a new tile
// mid-shake under its picture, and the left screen's app-centre and
// message-list guides, written as PNG screens.
#include <functional>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewContainer.h"
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewController.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/guide/VmrLeftViewGuideAnimationManager.h"
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationView.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/message-center/views/VmrMessageListView.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "standin/servers/LocalServer.h"

namespace app {
namespace {

using G = VmrGuideAnimationServer;
namespace ui = platform::ui;

void pump(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }
void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }

std::string typesText(const std::optional<std::vector<int>>& types) {
  std::string text = "[";
  for (int type : types.value_or(std::vector<int>{})) text += (text.size() > 1 ? ", " : "") + std::to_string(type);
  return text + "]";
}

// The guide on show in the centre page's queue, or -1.
int showing(const VmrMainScrollView& main) {
  auto container = main.centerPageGuideAnimationViewContainer();
  auto queue = container ? container->centerPageGuideAnimationViewController() : nullptr;
  return queue && queue->currentGuideAnimationView() ? queue->currentGuideAnimationView()->guideAnimationType() : -1;
}

// The first tile of the wall that sits in a view tree.
std::shared_ptr<VmrPluginView> firstTile(const std::shared_ptr<ui::View>& root) {
  for (const auto& child : root->subviews()) {
    if (auto tile = std::dynamic_pointer_cast<VmrPluginView>(child); tile && tile->pluginListItem()) return tile;
    if (auto found = firstTile(child)) return found;
  }
  return nullptr;
}

std::shared_ptr<ui::View> leftGuide(VmrLeftView& left) {
  auto queue = left.guideAnimationManager()->leftGuideAnimationViewController();
  return queue ? queue->currentGuideAnimationView() : nullptr;
}

}  // namespace

void showGuides(standin::LocalServer&) {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {G::kRightKey, G::kTipsNewMessageKey, G::kLeftKey, G::kAppCenterKey, G::kMessageKey})
    defaults->removeObjectForKey(key);
  defaults->synchronize();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setViewInfo(std::make_shared<VmrViewInfo>());
  say("guides: due on a first start " + typesText(G::getCenterPageyGuideAnimationTypes()) + " (0 right edge, 1 tip, "
      "2 left edge), on the left screen " + typesText(G::getLeftViewGuideAnimationTypes()));

  auto window = demoWindow();
  auto main = VmrMainScrollView::initWithFrame(window->bounds());
  window->addSubview(main);
  main->scrollToVelmoraHomePage();
  std::string screens;
  auto shot = [&](const char* name) { screens += (screens.empty() ? "" : ", ") + ui::render::writeScreen(name); };

  pump(2.0);
  say("guides: on show " + std::to_string(showing(*main)) + ", right edge marked " +
      (G::queryGuideAnimationBroadcastStatusForKey(G::kRightKey) ? "YES" : "NO"));
  shot("guides-right-mid-swipe");
  // A drag stops the guide on show; the panel settling shows the next one:
  // with unread messages the new-message tip, else the left-edge guide.
  post("StopCurrentGuideAnimationName");
  post("ShowGuideAnimationName");
  pump(2.5);
  const int second = showing(*main);
  say("guides: after a stop and a show, on show " + std::to_string(second));
  shot(second == 2 ? "guides-left-edge" : "guides-new-message-tip");
  if (second == 2) {
    // A new message asks for the tip; the next stop and show bring it.
    if (auto container = main->centerPageGuideAnimationViewContainer()) container->addGuideAnimationType(1);
    post("StopCurrentGuideAnimationName");
    post("ShowGuideAnimationName");
    pump(0.7);
    say("guides: a new message's tip, on show " + std::to_string(showing(*main)));
    shot("guides-new-message-tip");
  }
  post("StopCurrentGuideAnimationName");
  pump(0.1);
  say(std::string("guides: the queue done, its container ") +
      (main->centerPageGuideAnimationViewContainer() ? "still there" : "removed"));
  if (second != 2) {
    // The next start, the tip seen: the left-edge guide is due.
    defaults->removeObjectForKey(G::kLeftKey);
    G::updateGuideAnimationBroadcastStatus(true, G::kTipsNewMessageKey);
    main->removeFromSuperview();
    main = VmrMainScrollView::initWithFrame(window->bounds());
    window->addSubview(main);
    main->scrollToVelmoraHomePage();
    pump(2.0);
    say("guides: the next start, the tip seen: on show " + std::to_string(showing(*main)));
    shot("guides-left-edge");
    post("StopCurrentGuideAnimationName");
    pump(0.1);
  }

  // A new tile's hint, as its tile answers the manager's notification: a
  // tile of the wall, or one of the catalogue's first plug-in in a row of its own.
  std::shared_ptr<ui::View> row;
  auto tile = firstTile(main->pluginListView());
  if (auto items = VmrPluginListManager::getPluginList(); !tile && !items.empty()) {
    const double side = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
    row = std::make_shared<ui::View>(ui::Rect(0, window->bounds().height() - side - 20, window->bounds().width(), side));
    auto holder = std::make_shared<ui::View>(ui::Rect(40, 0, side, side));
    row->addSubview(holder);
    tile = VmrPluginView::initWithPluginListItem(items.front(), 10003, 0);
    tile->setFrame(ui::Rect(0, 0, side, side));
    holder->addSubview(tile);
    window->addSubview(row);
    pump(0.2);
  }
  if (tile) {
    VmrNewPluginGuideAnimationView::doGuideAnimationWithPluginView(tile);
    pump(0.3);
    say("guides: tile " + tile->pluginListItem()->pluginUid + " rocks under \"" +
        VmrNewPluginGuideAnimationView::kShakeAnimationKey + "\"");
    shot("guides-new-tile-shake");
    post("StopCurrentGuideAnimationName");
    pump(0.1);
  } else {
    say("guides: NO plug-in for a tile");
  }
  if (row) row->removeFromSuperview();

  // The left screen: the app centre's guide, then the message list's.
  main->setContentOffset(ui::Point{0, 0});
  auto left = main->leftView();
  state->setMsgCount(0);
  left->leftViewEnterAnimation();  // the app centre refreshed, its cards laid out
  pump(0.5);
  left->createAppGuideAnimation();
  pump(1.2);
  say(std::string("guides: left screen, app-centre guide ") + (leftGuide(*left) ? "on show" : "NOT shown"));
  shot("guides-app-centre");
  post("StopCurrentGuideAnimationName");  // as a touch on the left screen
  pump(0.1);
  // The left screen entered with the unread messages: their list, and its guide on it.
  state->setMsgCount(static_cast<int>(VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageListsCount()));
  left->leftViewEnterAnimation();
  pump(1.0);
  if (left->messageListView()) {
    auto manager = left->guideAnimationManager();
    manager->addMessageListGuideAnimationWithMessageListTargetFrame(left->messageListView()->frame());
    manager->createViewContainerAndStartAnimation();
    pump(1.0);
    say(std::string("guides: message-list guide ") + (leftGuide(*left) ? "on show" : "NOT shown") + " over " +
        std::to_string(left->messageListView()->displayModelArray().size()) + " message row(s)");
  } else {
    say("guides: NO message list on the left screen (no unread message)");
  }
  shot("guides-message-list");
  left->leftviewBackAnimation();

  defaults->synchronize();
  defaults->reloadFromDisk();
  say("guides: due on a second start " + typesText(G::getCenterPageyGuideAnimationTypes()) + ", on the left screen " +
      typesText(G::getLeftViewGuideAnimationTypes()));
  say("guides: screens " + screens);
  window->setHidden(true);
}

}  // namespace app
