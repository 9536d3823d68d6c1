#pragma once
// The navigation controller each tab of the module is wrapped in; its bar is opaque.
#include <memory>

#include "platform/ui/NavigationController.h"

class JQNavgationController : public platform::ui::NavigationController {
 public:
  static std::shared_ptr<JQNavgationController> initWithRootViewController(
      std::shared_ptr<platform::ui::ViewController> root);
};
