#pragma once
// The screen-size rules that the plug-in web container and its overlays share:
// the layout width (the main screen's width, counted as 414 when it is above
// 735 points), the frame of the container's view by screen size, the close
// button's default frame and its page-given positions. Stateless; reads the
// main screen and the system version. Main thread.
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

class VmrPageLayout {
 public:
  static constexpr double kCloseButtonSide = 44;
  static constexpr double kCloseButtonRightInset = 5;

  // The frame of the container's view from the main screen's size (first
  // matching row: H below 480 or 736, then 667, 568 and 480, by height or by
  // a width of at most 735), else `currentFrame`.
  static platform::ui::Rect standardFrameForSelfView(const platform::ui::Rect& currentFrame);
  // How far a page view sits below the top of its controller's view: 20 on
  // system version 7 and later (under the status bar), 0 before.
  static double pageTopOffset();
  // x = view width - 44 - 5; y = 23 on system version 7 and later, 3 before; 44 x 44.
  static platform::ui::Rect closeButtonDefaultFrame(double viewWidth);
  // The page's horizontal position of the close button, written "%.0f": for
  // "left" (any case) layout width x relative / 100, for "right" (any case)
  // (view width - 44) - layout width x relative / 100; "" for a missing or
  // empty relative position and any other direction.
  static std::string absolutePositionByDirection(const std::string& direction,
                                                 const std::optional<std::string>& relativePosition,
                                                 double viewWidth);
};
