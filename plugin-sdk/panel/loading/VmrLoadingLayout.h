#pragma once
// The layout rules of the loading view and its game, from the main screen
// and the VmrLoadingAdapter metrics:
// - W, the layout width: 414 when the screen is wider than 735 points, else
//   the screen's width (the panel's width rule; on every preset screen it
//   equals the rule by height, and a 375 x 812 screen stays 375 wide); cx = W / 2.
// - H, the layout height: 736 when the screen is less than 480 points high,
//   else the screen's height. A view is full height when its frame is H high;
//   otherwise it starts below the status bar and the formulas marked (-20)
//   lose 20 points.
// - cy, the ring's centre line: game top gap + pathway + ring gap + disc
//   radius (-20).
// - The game's ring: bar radius R = ring gap + disc radius + (pathway - bar
//   height) / 2; the bottom bar's inner and outer ends Y_in = cy + disc radius
//   + ring gap + (pathway - bar height) / 2 and Y_out = Y_in + bar height; the
//   three ball slots below it; the track's radius.
// Stateless; reads the screen each time. Main thread.
#include "platform/ui/Geometry.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"

class VmrLoadingLayout {
 public:
  static double layoutHeight();
  static double centerX() { return VmrScreenAdaptation::panelWidth() / 2; }
  static bool isFullHeight(double viewHeight) { return viewHeight == layoutHeight(); }
  // 0 for a full-height view, else 20.
  static double statusGap(double viewHeight) { return isFullHeight(viewHeight) ? 0 : 20; }
  static double centerY(double viewHeight);

  static double ringBarRadius();
  static double innerBarY(double viewHeight);
  static double outerBarY(double viewHeight);
  // Slot 0 is the top one, 2 the bottom one.
  static platform::ui::Rect ballSlot(int index, double viewHeight);
  static double trackRadius();

  // System version 7 or later (the spring animations).
  static bool systemIsAtLeast7();
};
