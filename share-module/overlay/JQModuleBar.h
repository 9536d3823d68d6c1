#pragma once
// The navigation bar of the module's screens (the list and the help page):
// an orange band over the bar with the back button "返回" (the module's
// pictures "sharejqsdk_appshare_head_back" and "_on") and the screen's title
// in the middle; the system back button is hidden behind an empty left item
// and the bar's background is the module picture "bg". Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

class JQModuleBar {
 public:
  struct Parts {
    std::shared_ptr<platform::ui::View> barView;
    std::shared_ptr<platform::ui::Button> backButton;
    std::shared_ptr<platform::ui::Button> titleButton;
  };
  // Builds the bar for the controller (inside its navigation controller);
  // `back` runs on the back button's touch up inside.
  static Parts setupBarItem(platform::ui::ViewController& controller, const std::string& title, std::function<void()> back);
};
