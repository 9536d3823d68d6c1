#pragma once
// The company tab: it acts as a button (the root lays the company overlay
// over the screen); its controller only owns the tab item and is never shown.
#include <memory>

#include "platform/ui/ViewController.h"

class JQCompanyViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<JQCompanyViewController> create() { return std::make_shared<JQCompanyViewController>(); }
};
