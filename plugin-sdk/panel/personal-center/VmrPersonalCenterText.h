#pragma once
// The header's one-line texts: a text that fits the size's width at the font
// size is kept whole; a longer one is cut at a whole character to the
// longest prefix that fits (VmrTypeSet), followed by `ellipsis` (the user's
// name gets "...", titles nothing). Any thread.
#include <string>

#include "platform/ui/Geometry.h"

class VmrPersonalCenterText {
 public:
  static std::string fitted(const std::string& text, platform::ui::Size size, double fontSize,
                            const std::string& ellipsis);
};
