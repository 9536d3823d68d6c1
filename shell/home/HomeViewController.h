#pragma once
// The shell's home screen, for now only as the controller the web plug-ins
// present their screens from: the one the application shows (set by the
// shell, or the key window's root controller). Main thread.
#include <memory>

#include "platform/ui/ViewController.h"

class HomeViewController : public platform::ui::ViewController {
 public:
  // The home controller set with setShareHomeController, else the key window's root.
  static std::shared_ptr<platform::ui::ViewController> shareHomeController();
  static void setShareHomeController(std::weak_ptr<platform::ui::ViewController> controller);
};
