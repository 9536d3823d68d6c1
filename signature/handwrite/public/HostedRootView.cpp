/*
 * Drives the controller's appearance from window changes; a begin and end pair takes it through
 * the whole transition at once, without animation.
 */
#include "signature/handwrite/public/HostedRootView.h"

#include "platform/ui/Window.h"

void HostedRootView::didMoveToWindow() {
  auto controller = controller_.lock();
  if (!controller || controller->presentingViewController() || controller->parentViewController()) return;
  using State = platform::ui::ViewController::AppearanceState;
  if (window()) {
    // Moving straight to another window finds the controller already appeared, so it is not told a
    // second time.
    if (controller->appearanceState() == State::Appeared || controller->appearanceState() == State::Appearing) return;
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
  } else if (controller->appearanceState() == State::Appeared) {
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
  }
}
