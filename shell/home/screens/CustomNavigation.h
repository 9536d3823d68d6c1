#pragma once
// The shell's navigation controller for screens it presents. Main thread.
#include <memory>

#include "platform/ui/NavigationController.h"

class CustomNavigation : public platform::ui::NavigationController {
 public:
  static std::shared_ptr<CustomNavigation> initWithRootViewController(std::shared_ptr<platform::ui::ViewController> root);
};
