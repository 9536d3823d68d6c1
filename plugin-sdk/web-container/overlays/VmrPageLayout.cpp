/*
 * Turns the screen size, the system version and a page's percentages into frames and positions.
 * Nothing is cached: the values are read again on each call, so a caller that needs a steady
 * result must keep it.
 */
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"

#include <cstdio>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"

using platform::ui::Rect;

namespace {
bool systemFromVersion7() { return platform::DeviceProfile::current().systemVersionNumber() >= 7.0; }
}  // namespace

Rect VmrPageLayout::standardFrameForSelfView(const Rect& currentFrame) {
  const Rect screen = platform::ui::Screen::mainScreen().bounds();
  const double h = screen.height();
  const double w = screen.width();
  const bool narrow = w <= 735;
  // The order of the rows matters: a height below 480 takes this one whatever the width is.
  if (h < 480 || h == 736) return Rect(0, 0, 414, 736);
  if (h == 667 || (w == 667 && narrow)) return Rect(0, 0, 375, 667);
  if (h == 568 || (w == 568 && narrow)) return Rect(0, 0, 320, 568);
  if (h == 480 || (w == 480 && narrow)) return Rect(0, 0, 320, 480);
  // A 768 x 1024 screen matches no row and keeps the caller's frame.
  return currentFrame;
}

double VmrPageLayout::pageTopOffset() { return systemFromVersion7() ? 20 : 0; }

Rect VmrPageLayout::closeButtonDefaultFrame(double viewWidth) {
  // A view 375 wide puts the button at x = 375 - 44 - 5 = 326.
  return Rect(viewWidth - kCloseButtonSide - kCloseButtonRightInset, systemFromVersion7() ? 23 : 3,
              kCloseButtonSide, kCloseButtonSide);
}

std::string VmrPageLayout::absolutePositionByDirection(const std::string& direction,
                                                       const std::optional<std::string>& relativePosition,
                                                       double viewWidth) {
  if (!relativePosition || relativePosition->empty()) return "";
  // The relative position is a percentage of the panel width, not of viewWidth. With both at 375,
  // "20" gives a share of 75: "75" for left, and 331 - 75 = "256" for right.
  const double share = VmrScreenAdaptation::panelWidth() * platform::value::doubleValue(*relativePosition) / 100;
  double position;
  if (platform::text::equalsIgnoreCase(direction, "left")) {
    position = share;
  } else if (platform::text::equalsIgnoreCase(direction, "right")) {
    position = (viewWidth - kCloseButtonSide) - share;
  } else {
    return "";
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", position);
  return text;
}
