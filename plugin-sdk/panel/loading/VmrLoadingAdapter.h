#pragma once
// The layout metrics of the loading view and its tap game, by device class.
// The class comes from the main screen's bounds in points: iPhone 4/4S
// (width at most 735, width 320, height 480), iPhone 5/5C/5S (width at most
// 735, width 320, height 568), iPhone 6 (width at most 735, width 375) and
// iPhone 6 Plus (width above 735, tablets included, or width 414); other
// screens get 1 for each length and (0, 0) sizes. Every metric tests the
// classes in the order 5, 4, 6, 6 Plus; the iPhone 4 value is the iPhone 5
// value times 480/568 (as a float), except the widths of the two sizes,
// getStepCorner, getLeftScreenStickGap and getRatio.
//
// Class operations without state; read the screen each time.
#include "platform/ui/Geometry.h"

class VmrLoadingAdapter {
 public:
  static bool deviceIsIphone4Or4S();
  static bool deviceIsIphone5Or5COr5S();
  static bool deviceIsIphone6();
  static bool deviceIsIphone6Plus();

  static platform::ui::Size getStepSize();
  static float getStepCorner();
  static float getLeadingUpGap();
  static float getLeadingInnerCircleRadius();
  static platform::ui::Size getFirstScaleStepSize();
  static float getLeadingUILeadingBgTextGap();
  static float getLeadingUILoadingTextHeight();
  static float getLeadingUITextGap();
  static float getHitScreenStartTextHeight();
  static float getGameUIUpGap();
  static float getPathwayWidth();
  static float getScoreCircleRadius();
  static float getCirqueGap();
  static float getBlackBallRadius();
  static float getBlackBallGap();
  static float getBlackBallStickGap();
  static float getLeftScreenStickGap();
  static float getDoubleHitTextHeight();
  static float getMaxDoubleHitScreenGap();
  static float getMaxDoubleHitTextHeight();
  static float getLoadingCompleteScreenTopGap();
  static float getLoadingCompleteHeight();
  static float getLoadingCompleteTextHeight();
  static float getLoadingCloseBtnHeight();
  // 71/92 (iPhone 5), 15/23 (iPhone 4), 29/32 (iPhone 6), 1 for all else.
  static float getRatio();
  static float getContentTipsLabelAndChrysanthemumGap();  // getRatio x 81
  static float getContentTipsLabelHeight();               // getRatio x 16
};
