#include "plugin-sdk/core/host/VmrViewInfo.h"

#include "platform/ui/Screen.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"

platform::ui::Rect VmrViewInfo::defaultViewFrame() {
  const platform::ui::Rect screen = platform::ui::Screen::mainScreen().bounds();
  const double width = VmrScreenAdaptation::panelWidth();
  const double height = screen.height() < 480 ? 736 : screen.height();
  // The frame is kept in single precision, as the host's layout gives it.
  return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}
