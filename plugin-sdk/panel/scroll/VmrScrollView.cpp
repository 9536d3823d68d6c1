/*
 * Answers true for whatever view is passed, null included.
 */
#include "plugin-sdk/panel/scroll/VmrScrollView.h"

bool VmrScrollView::touchesShouldCancelInContentView(platform::ui::View* view) {
  (void)view;
  return true;
}
