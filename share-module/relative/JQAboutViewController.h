#pragma once
// The module's last tab, the help page. Main thread.
#include <memory>

#include "platform/ui/ViewController.h"

class JQAboutViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<JQAboutViewController> create() { return std::make_shared<JQAboutViewController>(); }
};
