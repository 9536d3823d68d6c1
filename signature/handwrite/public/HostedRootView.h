#pragma once
// The root view of a component screen whose view the host embeds directly
// (the facade hands out views, not controllers): entering a window makes its
// controller appear (viewWillAppear and viewDidAppear), leaving it makes it
// disappear, as when the screen is presented. A controller that is presented
// or contained gets its appearance from the platform instead, once.
#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class HostedRootView : public platform::ui::View {
 public:
  HostedRootView(const platform::ui::Rect& frame, std::weak_ptr<platform::ui::ViewController> controller)
      : View(frame), controller_(std::move(controller)) {}

  void didMoveToWindow() override;

 private:
  std::weak_ptr<platform::ui::ViewController> controller_;
};
