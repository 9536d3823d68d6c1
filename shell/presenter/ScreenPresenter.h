#pragma once
// Presents the shell's screens (the face check, the pickers, the signature,
// the procedure task) from a host controller that may still be busy: a screen
// that just closed can be on its way out, and the platform refuses a
// presentation while its host presents or transitions. Main thread only.
#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

class ScreenPresenter {
 public:
  // Presents `controller` from `host` as soon as the host presents nothing
  // else and no transition of its runs: at once when free, else on a later
  // turn of the run loop (tried for about five seconds, then presented
  // anyway, which the platform refuses with its warning). Holds the host
  // weakly; the completion runs once the presentation ended.
  static void presentWhenFree(const std::shared_ptr<platform::ui::ViewController>& host,
                              const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
                              std::function<void()> completion = nullptr);
};
