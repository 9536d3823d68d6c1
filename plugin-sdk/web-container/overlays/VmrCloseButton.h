#pragma once
// The square close button that the web container and its protocol page draw
// in the top right corner: accessibility label "closeButton", image insets of
// 6 points, the image "htmlbackhome" of the SDK's resource bundle (loaded in
// the background and set for the normal and highlighted states when it
// arrives, as image or as background image) and one action on touch up
// inside. Main thread.
#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"

namespace platform::ui {
class Button;
}

class VmrCloseButton {
 public:
  static constexpr const char* kImageName = "htmlbackhome";
  static std::shared_ptr<platform::ui::Button> create(const platform::ui::Rect& frame, bool imageAsBackground,
                                                      std::function<void()> action);
};
