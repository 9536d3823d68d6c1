#include "plugin-sdk/web-container/overlays/VmrCloseButton.h"

#include "platform/ui/Button.h"
#include "plugin-sdk/core/tools/VmrTools.h"

std::shared_ptr<platform::ui::Button> VmrCloseButton::create(const platform::ui::Rect& frame, bool imageAsBackground,
                                                             std::function<void()> action) {
  auto button = platform::ui::Button::initWithFrame(frame);
  button->setAccessibilityLabel("closeButton");
  button->setImageEdgeInsets({6, 6, 6, 6});
  std::weak_ptr<platform::ui::Button> weak = button;
  VmrTools::imageFromBundle(kImageName, [weak, imageAsBackground](std::shared_ptr<platform::ui::Image> image) {
    auto strong = weak.lock();
    if (!strong || !image) return;
    for (unsigned state : {platform::ui::control_state::kNormal, platform::ui::control_state::kHighlighted}) {
      if (imageAsBackground)
        strong->setBackgroundImage(image, state);
      else
        strong->setImage(image, state);
    }
  });
  if (action)
    button->addTarget(button.get(), [action = std::move(action)](platform::ui::Control&) { action(); },
                      platform::ui::control_event::kTouchUpInside);
  return button;
}
