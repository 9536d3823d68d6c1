#pragma once
// Which guide animations are still due: their broadcast status is a boolean
// user default per guide (missing = not yet shown). The centre page's due
// types, in order: 0 (the right-side guide) while "kRightGuideAnimationBroadcastStatus"
// is NO; 1 (the new-message tip) while "kTipsNewMessageGuideBroadcastStatus"
// is NO, unread messages not yet shown exist and the message center is on
// (its switch neither "N" nor "H"), which also marks the left guide as shown;
// else 2 (the left-side guide) while "kLeftGuideAnimationBroadcastStatus" is
// NO. The left view's: 3 (app centre) and 4 (message list) while their keys
// are NO. Class operations; main thread.
#include <optional>
#include <string>
#include <vector>

class VmrGuideAnimationServer {
 public:
  static constexpr const char* kRightKey = "kRightGuideAnimationBroadcastStatus";
  static constexpr const char* kTipsNewMessageKey = "kTipsNewMessageGuideBroadcastStatus";
  static constexpr const char* kLeftKey = "kLeftGuideAnimationBroadcastStatus";
  static constexpr const char* kAppCenterKey = "kAppCenterGuideAnimationBroadcastStatus";
  static constexpr const char* kMessageKey = "kMessageGuideAnimationBroadcastStatus";

  // The status key of a centre-page guide type (0 to 2), else null.
  static const char* statusKeyOfCentrePageType(int type);
  // NO when the message center switch is "N" or "H" (any case), also YES when unset.
  static bool isMsgCenterOpen();
  static void updateGuideAnimationBroadcastStatus(bool shown, const std::string& key);
  static bool queryGuideAnimationBroadcastStatusForKey(const std::string& key);
  // Nothing when none is due.
  static std::optional<std::vector<int>> getCenterPageyGuideAnimationTypes();
  static std::optional<std::vector<int>> getLeftViewGuideAnimationTypes();
};
