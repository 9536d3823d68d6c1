/*
 * Shows a tab bar item as a button and keeps it current by observing the item. setItem registers
 * the observers and copies the first values, refresh copies them again on each change, and the
 * destructor unregisters.
 */
#include "share-module/main/tabbar/JQTabButton.h"

using platform::ui::Rect;

namespace {
constexpr const char* kObservedKeys[] = {"title", "image", "selectedImage"};
}

std::shared_ptr<JQTabButton> JQTabButton::initWithFrame(const Rect& frame) {
  auto button = std::make_shared<JQTabButton>(frame);
  button->applyAppearance();
  return button;
}

void JQTabButton::applyAppearance() {
  imageView()->setContentMode(platform::ui::ContentMode::Center);
  titleLabel()->setTextAlignment(platform::ui::TextAlignment::Center);
  titleLabel()->setFont(platform::ui::Font::systemFontOfSize(12));
  setTitleColor(platform::ui::Color::colorWithRed(0.648, 0.648, 0.648, 1), platform::ui::control_state::kNormal);
  setTitleColor(platform::ui::Color::colorWithRed(1, 81.0 / 255, 14.0 / 255, 1), platform::ui::control_state::kSelected);
}

// The item is shared and can outlive the button, so the observers registered under this pointer
// are removed here.
JQTabButton::~JQTabButton() {
  if (item_) item_->removeObserver(this);
}

void JQTabButton::setItem(std::shared_ptr<platform::ui::TabBarItem> item) {
  // A second item is ignored, so the observers belong to one item for the button's whole life.
  if (item_ || !item) return;
  item_ = std::move(item);
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  for (const char* key : kObservedKeys) {
    item_->addObserver(
        this, key,
        [weak](const platform::ui::KeyValueChange&) {
          if (auto self = std::static_pointer_cast<JQTabButton>(weak.lock())) self->refresh();
        },
        0, weak);
  }
  refresh();
}

// Needs item_ set; setItem assigns it before any call.
void JQTabButton::refresh() {
  setTitle(item_->title(), platform::ui::control_state::kNormal);
  setImage(item_->image(), platform::ui::control_state::kNormal);
  setImage(item_->selectedImage(), platform::ui::control_state::kSelected);
}

Rect JQTabButton::imageRectForContentRect(const Rect& contentRect) const {
  // For a content height of 49 the image spans 3 to 32.4 and the title 29.4 to 49, overlapping by
  // 3 points.
  return Rect(0, 3, contentRect.size.width, contentRect.size.height * 0.6);
}

Rect JQTabButton::titleRectForContentRect(const Rect& contentRect) const {
  return Rect(0, contentRect.size.height * 0.6, contentRect.size.width, contentRect.size.height * 0.4);
}
