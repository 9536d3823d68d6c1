/*
 * Shows a tab item's badge value as a small round label that hides itself when there is nothing to
 * count. setTabItem binds one item, and its observer calls refresh on each change.
 */
#include "share-module/main/tabbar/JQbagedButton.h"

#include "platform/foundation/Value.h"

using platform::ui::Rect;

std::shared_ptr<JQbagedButton> JQbagedButton::initWithFrame(const Rect& frame) {
  auto badge = std::make_shared<JQbagedButton>(frame);
  // Touches pass through to the view beneath, so the badge does not block the button it overlaps.
  badge->setUserInteractionEnabled(false);
  badge->setBackgroundImage(platform::ui::Image::imageNamed("main_badge"), platform::ui::control_state::kNormal);
  badge->setBackgroundColor(platform::ui::Color::red());
  badge->titleLabel()->setTextAlignment(platform::ui::TextAlignment::Center);
  badge->titleLabel()->setFont(platform::ui::Font::systemFontOfSize(11));
  badge->setHidden(true);
  return badge;
}

JQbagedButton::~JQbagedButton() {
  if (item_) item_->removeObserver(this);
}

void JQbagedButton::setTabItem(std::shared_ptr<platform::ui::TabBarItem> item) {
  if (item_ || !item) return;
  item_ = std::move(item);
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  item_->addObserver(
      this, "badgeValue",
      [weak](const platform::ui::KeyValueChange&) {
        if (auto self = std::static_pointer_cast<JQbagedButton>(weak.lock())) self->refresh();
      },
      0, weak);
  // Observers hear only later changes, so the present value is taken here.
  refresh();
}

void JQbagedButton::refresh() {
  const auto& badge = item_->badgeValue();
  // "1" is shown as it stands; "0" or no value hides the badge.
  if (badge && platform::value::integerValue(*badge) >= 1) {
    setTitle(*badge, platform::ui::control_state::kNormal);
    setHidden(false);
  } else {
    setHidden(true);
  }
}

Rect JQbagedButton::titleRectForContentRect(const Rect& contentRect) const { return contentRect; }
