/*
 * Reads the stored state anew on each question, so a change counts at once, and announces changes
 * to observers.
 */
#include "plugin-sdk/core/switch/VmrSwitchManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/switch/VmrSwitchDatabaseServer.h"

bool VmrSwitchManager::isVelmoraOpen() {
  auto state = VmrSwitchDatabaseServer::getVelmoraSwitchState();
  // The whole text is compared: "n" is off, while "no" and an empty text stay on.
  const bool off = state && !state->empty() && platform::text::equalsIgnoreCase(*state, "N");
  if (off) VMR_LOG("维莫拉开关状态是:NO");
  return !off;
}

void VmrSwitchManager::postSwitchNotification() {
  platform::Notification notification;
  notification.name = kSwitchNotification;
  platform::NotificationCenter::defaultCenter().postAsyncOnMain(std::move(notification));
}
