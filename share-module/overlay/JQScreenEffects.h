#pragma once
// The blurred screen behind the module's overlays: a picture of the whole
// screen (every window, the status bar included, at the main screen's size),
// encoded as JPEG at a quality and decoded again, then box-blurred by an
// amount from 0 to 1. Main thread.
#include <memory>

#include "platform/ui/Image.h"

class JQScreenEffects {
 public:
  // Nothing when there is no window to draw.
  static std::shared_ptr<platform::ui::Image> blurredScreen(double jpegQuality, double blurAmount);
};
