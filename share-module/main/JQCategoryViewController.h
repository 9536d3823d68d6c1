#pragma once
// The category tab: it acts as a button (the root lays the category overlay
// over the screen); its controller only owns the tab item and is never shown.
#include <memory>

#include "platform/ui/ViewController.h"

class JQCategoryViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<JQCategoryViewController> create() { return std::make_shared<JQCategoryViewController>(); }
};
