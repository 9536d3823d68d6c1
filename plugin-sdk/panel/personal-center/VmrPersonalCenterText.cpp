/*
 * Shortens a text to the space it has.
 */
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterText.h"

#include "plugin-sdk/core/typeset/VmrTypeSet.h"
#include "plugin-sdk/plugin-center/tiles/VmrTextCut.h"

std::string VmrPersonalCenterText::fitted(const std::string& text, platform::ui::Size size, double fontSize,
                                          const std::string& ellipsis) {
  if (VmrTypeSet::isCanShowWholeString(text, size, fontSize)) return text;
  // Counts what fits without the ellipsis, so the dots come on top of the measured width: a cut to
  // "abc" gives "abc...".
  const int visible = VmrTypeSet::getLengthOfVisibleString(text, size, fontSize);
  return VmrTextCut::prefix(text, static_cast<std::size_t>(visible)) + ellipsis;
}
