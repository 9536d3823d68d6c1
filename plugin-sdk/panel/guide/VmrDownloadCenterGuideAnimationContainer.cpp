/*
 * Refuses every touch, first posting the stop notification when the base test finds the point
 * inside the view.
 */
#include "plugin-sdk/panel/guide/VmrDownloadCenterGuideAnimationContainer.h"

#include "platform/foundation/NotificationCenter.h"

bool VmrDownloadCenterGuideAnimationContainer::pointInside(platform::ui::Point point, const platform::ui::Event* event) {
  if (View::pointInside(point, event)) platform::NotificationCenter::defaultCenter().post("StopCurrentGuideAnimationName");
  return false;
}
