#pragma once
// The round share button in the middle of the module's tab bar: a tab button
// whose image fills the content less 2.5 points on every side. Main thread.
#include <memory>

#include "share-module/main/tabbar/JQTabButton.h"

class JQmideButton : public JQTabButton {
 public:
  using JQTabButton::JQTabButton;
  static std::shared_ptr<JQmideButton> buttonWithType(platform::ui::ButtonType type);
  platform::ui::Rect imageRectForContentRect(const platform::ui::Rect& contentRect) const override;
};
