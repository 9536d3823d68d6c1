#pragma once
// The share tab: it acts as a button (the root shares the selected app); its
// controller only owns the tab item (which carries the badge) and is never shown.
#include <memory>

#include "platform/ui/ViewController.h"

class JQShareViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<JQShareViewController> create() { return std::make_shared<JQShareViewController>(); }
};
