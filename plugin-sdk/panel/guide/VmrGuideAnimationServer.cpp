/*
 * Keeps one boolean per guide in the user defaults and works out from these flags which guide
 * types are still to be played. The list methods read the flags through the query method, and
 * guide views set them through the update method when they start, so a guide once started stays
 * out of later lists.
 */
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"

namespace {

// A list that is present holds at least one type, so callers need to test only the optional.
std::optional<std::vector<int>> orNothing(std::vector<int> types) {
  return types.empty() ? std::nullopt : std::optional(std::move(types));
}

}  // namespace

bool VmrGuideAnimationServer::isMsgCenterOpen() {
  const std::string& state = VmrGlobalVar::sharedVmrGlobalVar()->isOpenMsgCenter();
  return !platform::text::equalsIgnoreCase(state, "N") && !platform::text::equalsIgnoreCase(state, "H");
}

const char* VmrGuideAnimationServer::statusKeyOfCentrePageType(int type) {
  switch (type) {
    case 0:
      return kRightKey;
    case 1:
      return kTipsNewMessageKey;
    case 2:
      return kLeftKey;
    default:
      return nullptr;
  }
}

void VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(bool shown, const std::string& key) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(shown, key);
  defaults->synchronize();
}

bool VmrGuideAnimationServer::queryGuideAnimationBroadcastStatusForKey(const std::string& key) {
  return platform::UserDefaults::standard()->boolForKey(key);
}

std::optional<std::vector<int>> VmrGuideAnimationServer::getCenterPageyGuideAnimationTypes() {
  std::vector<int> types;
  if (!queryGuideAnimationBroadcastStatusForKey(kRightKey)) types.push_back(0);
  // The tip and the left guide exclude each other. With no flag set, unread messages and the
  // center on, the result is {0, 1}; without unread messages it is {0, 2}.
  if (!queryGuideAnimationBroadcastStatusForKey(kTipsNewMessageKey) &&
      VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageListsCount() > 0 && isMsgCenterOpen()) {
    types.push_back(1);
    // Asking for the list already writes this flag, so a later call leaves out 2 even if the tip
    // was never played.
    updateGuideAnimationBroadcastStatus(true, kLeftKey);
  } else if (!queryGuideAnimationBroadcastStatusForKey(kLeftKey)) {
    types.push_back(2);
  }
  return orNothing(std::move(types));
}

std::optional<std::vector<int>> VmrGuideAnimationServer::getLeftViewGuideAnimationTypes() {
  std::vector<int> types;
  if (!queryGuideAnimationBroadcastStatusForKey(kAppCenterKey)) types.push_back(3);
  if (!queryGuideAnimationBroadcastStatusForKey(kMessageKey)) types.push_back(4);
  return orNothing(std::move(types));
}
