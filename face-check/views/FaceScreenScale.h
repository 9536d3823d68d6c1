#pragma once
// The face check's screen measures, from the main screen's size as
// fractions of a 320 x 568-point design: horizontal measures and font sizes
// scale by the width / 320; vertical ones keep their design value on a
// 480-point-high screen and otherwise scale by the height / 568.
#include "platform/ui/Screen.h"

struct FaceScreenScale {
  double width = platform::ui::Screen::mainScreen().bounds().size.width;
  double height = platform::ui::Screen::mainScreen().bounds().size.height;
  double w(double v) const { return v * width / 320; }
  double h(double v) const { return height == 480 ? v : v * height / 568; }
};
