#include "shell/home/HomeViewController.h"

#include "platform/foundation/TestReset.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {
std::weak_ptr<platform::ui::ViewController>& home() {
  static auto* h = [] {
    auto* made = new std::weak_ptr<platform::ui::ViewController>();
    platform::registerTestReset([made] { made->reset(); });
    return made;
  }();
  return *h;
}
}  // namespace

std::shared_ptr<platform::ui::ViewController> HomeViewController::shareHomeController() {
  if (auto h = home().lock()) return h;
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

void HomeViewController::setShareHomeController(std::weak_ptr<platform::ui::ViewController> controller) {
  home() = std::move(controller);
}
