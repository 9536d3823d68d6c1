/*
 * Makes the button in two steps, construction then applyAppearance(), and ignores the requested
 * type; a content 51.2 wide gives an image 46.2 wide.
 */
#include "share-module/main/tabbar/JQmideButton.h"

std::shared_ptr<JQmideButton> JQmideButton::buttonWithType(platform::ui::ButtonType) {
  auto button = std::make_shared<JQmideButton>();
  button->applyAppearance();
  return button;
}

platform::ui::Rect JQmideButton::imageRectForContentRect(const platform::ui::Rect& contentRect) const {
  return platform::ui::Rect(2.5, 2.5, contentRect.size.width - 5, contentRect.size.height - 5);
}
