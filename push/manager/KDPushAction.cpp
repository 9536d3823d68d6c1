/*
 * Opens what a pushed message's action asks for: a web page for type 3, a registered custom view
 * for type 1. KDPushActionFromMessageType picks the branch, and each branch builds its controller
 * at once but shows it on the main queue after the delay. The place to show it is looked up only
 * then, by appRootViewController, which walks from the key window down to the controller on top.
 * Input that fails a check is logged and dropped, so callers get no result back.
 */
#include "push/manager/KDPushAction.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebBrowserViewController.h"
#include "push/log/KDLog.h"
#include "push/manager/KDPushViewController.h"
#include "push/state/KDGlobalCache.h"

using platform::ui::NavigationController;
using platform::ui::ViewController;

namespace {

// Empty parts are kept: n separators give n + 1 parts. "News.n1.show." becomes "News", "n1",
// "show" and "", and openCustomView relies on that empty fourth part to fall back to presenting.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    auto at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The lambda's copy of the navigation controller keeps it alive through the delay. The root is
// read inside the lambda because the screen may have changed since the call.
void presentLater(std::shared_ptr<ViewController> controller, double delay) {
  auto navigation = NavigationController::initWithRootViewController(std::move(controller));
  platform::dispatchAfterOnMain(delay, [navigation] {
    auto root = appRootViewController();
    if (!root) {
      KD_WARN("no root view controller to present from");
      return;
    }
    root->presentViewController(navigation, true);
  });
}

void openURL(const std::string& value, double delay) {
  auto url = platform::Url::parse(value);
  std::string scheme = url ? platform::text::toLowerAscii(url->scheme()) : "";
  if (scheme != "http" && scheme != "https") {
    KD_WARN("a pushed link that is not http or https was not opened");
    return;
  }
  presentLater(platform::web::WebBrowserViewController::initWithURLString(value), delay);
}

void openCustomView(const std::string& alias, const platform::Json& extention, double delay) {
  auto views = KDGlobalCache::loadCustomViews();
  // The descriptor points into views, so views must outlive its use.
  const platform::Json* descriptor = views ? platform::value::find(*views, alias) : nullptr;
  if (!descriptor || !descriptor->is_string()) {
    KD_WARN("no custom view under the pushed alias");
    return;
  }
  auto parts = split(descriptor->get<std::string>(), '.');
  if (parts.size() != 4 || parts[1] != alias) {
    KD_WARN("a custom view descriptor that does not fit its alias was ignored");
    return;
  }
  auto controller = platform::ClassRegistry::create<KDPushViewController>(parts[0]);
  if (!controller) {
    KD_WARN("a custom view names a class that is not registered: " + parts[0]);
    return;
  }
  // The method runs at once, before the delay and before the mode is looked at. Its effects
  // therefore remain even when the mode is unknown or no navigation controller is found later.
  if (!controller->performMethod(parts[2], extention)) {
    KD_WARN("a custom view names a method its class does not expose: " + parts[2]);
    return;
  }
  std::string mode = platform::text::toLowerAscii(parts[3].empty() ? "PRESENT" : parts[3]);
  if (mode == "push") {
    std::shared_ptr<ViewController> shown = controller;
    platform::dispatchAfterOnMain(delay, [shown] {
      auto root = appRootViewController();
      auto navigation = root ? root->navigationController() : nullptr;
      if (!navigation) {
        KD_WARN("no navigation controller to push the custom view on");
        return;
      }
      navigation->pushViewController(shown, true);
    });
  } else if (mode == "present") {
    presentLater(controller, delay);
  }
}

}  // namespace

void KDPushActionFromMessageType(long type, const std::string& value, const platform::Json& extention, double delay) {
  if (type == 3) openURL(value, delay);
  if (type == 1) openCustomView(value, extention, delay);
}

// Recurses until nothing lies on top. A tab bar whose selected navigation controller shows a list
// that presents a sheet yields the sheet; a container with nothing selected or visible yields
// itself.
std::shared_ptr<ViewController> topViewControllerWithRootViewController(const std::shared_ptr<ViewController>& root) {
  if (!root) return nullptr;
  if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root)) {
    if (auto selected = tabs->selectedViewController()) return topViewControllerWithRootViewController(selected);
    return root;
  }
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(root)) {
    if (auto visible = navigation->visibleViewController()) return topViewControllerWithRootViewController(visible);
    return root;
  }
  if (auto presented = root->presentedViewController()) return topViewControllerWithRootViewController(presented);
  return root;
}

std::shared_ptr<ViewController> appRootViewController() {
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? topViewControllerWithRootViewController(window->rootViewController()) : nullptr;
}
