/*
 * Keeps the row of tab buttons and reports taps to the delegate by tag. Layout gives each button
 * its tag from its place in buttons_, and buttonCilck passes those tags on.
 */
#include "share-module/main/tabbar/JQTabBar.h"

void JQTabBar::addTabBarButtonWithItem(std::shared_ptr<platform::ui::TabBarItem> item) {
  auto button = JQTabButton::create();
  addSubview(button);
  buttons_.push_back(button);
  button->setItem(std::move(item));
  std::weak_ptr<platform::ui::Responder> weakBar = weak_from_this();
  std::weak_ptr<JQTabButton> weakButton = button;
  button->addTarget(
      this,
      [weakBar, weakButton](platform::ui::Control&) {
        auto bar = std::static_pointer_cast<JQTabBar>(weakBar.lock());
        auto tapped = weakButton.lock();
        if (bar && tapped) bar->buttonCilck(*tapped);
      },
      platform::ui::control_event::kTouchDown);
  // Calls the delegate from inside this method, so whatever its TabBar uses must be ready before
  // the first item is added.
  if (buttons_.size() == 1) buttonCilck(*button);
}

void JQTabBar::buttonCilck(JQTabButton& button) {
  auto previous = selected_.lock();
  // The delegate runs while selected_ still names the old button.
  if (auto delegate = tabDelegate_.lock())
    delegate->TabBar(*this, previous ? static_cast<int>(previous->tag()) : 0, static_cast<int>(button.tag()));
  if (previous) previous->setSelected(false);
  button.setSelected(true);
  selected_ = std::static_pointer_cast<JQTabButton>(button.shared_from_this());
}

void JQTabBar::midButtonCilck() {
  if (auto delegate = midDelegate_.lock()) delegate->DidClickMidButton();
}

void JQTabBar::layoutSubviews() {
  View::layoutSubviews();
  const double width = frame().size.width;
  const double height = frame().size.height;
  const auto n = static_cast<double>(subviews().size());
  if (buttons_.empty() || n == 0) return;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // With five subviews and a width of 375, button 3 gets x = 3 * 375 / 5 = 225 and width 75.
    buttons_[i]->setFrame(platform::ui::Rect(static_cast<double>(i) * width / n, 0, width / n, height));
    buttons_[i]->setTag(static_cast<long>(i));
  }
}
