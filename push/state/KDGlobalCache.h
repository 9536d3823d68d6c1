#pragma once
// The one door to the push client's stored state, in two stores:
//
// the standard user defaults
//   "TokenKey"            device token, lower-case hex
//   "ignoreGPSAuth"       skip the location lookup of the daily report
//   "Frequency"           time of the last usage report (seconds since 1970)
//   "Once"                YES once the one-time device report was started
//   "appLaunchedNumKey"   foreground entries since the last usage report
//   "appQuitNumKey"       background entries since the last usage report
//   "kKDLocDefaultKey"    last location, "longitude,latitude" ("%f,%f")
// the private file of KDPreference
//   "ReadIdKey"           keyed archive of a set of message ids read but not reported
//   "RegisterKey"         registered with the push server (missing reads as NO)
//   "CustomViews"         keyed archive of alias -> view descriptor, as last uploaded
//   "UnuploadCustomViews" the same, still to upload
//   "UserTags"            keyed archive of tag -> "1", as last uploaded
//   "UnuploadUserTags"    keyed archive of tag -> "0", still to upload
//
// Dictionaries are JSON objects of texts; a load answers nothing when the key
// is missing. An archived value that does not decode, or decodes to the
// wrong kind, reads as missing and is logged.
//
// Threads: any. Every method runs under KDPreference::stateLock(), so the
// compound steps (adding a read id, merging or deleting tags, raising a
// counter) are whole even with writers on several threads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

class KDGlobalCache {
 public:
  // ---- user defaults
  // An empty or missing token removes the key.
  static void cacheDeviceToken(const std::optional<std::string>& token);
  static std::optional<std::string> deviceToken();

  static void isIgnoreGPS(bool ignore);
  static bool currentGPSIgnore();

  static void saveFrequencyTime(double secondsSince1970);
  static double frequencyTime();  // 0 when none is stored
  static void saveOnceReported(bool reported);
  static bool onceReported();

  // "+1, and 1 when it was 0 or less".
  static void increaseAppLaunchedNum();
  static void increaseAppQuitNum();
  static std::int64_t appLaunchedNum();
  static std::int64_t appQuitNum();
  // Takes counts that were reported off the stored ones (never below 0),
  // keeping what was counted meanwhile.
  static void subtractUseCounts(std::int64_t launched, std::int64_t quit);

  static void saveLocation(double longitude, double latitude);
  static std::optional<std::string> location();

  // ---- the private file
  // Nothing for no id; an id already in the set leaves it unchanged.
  static void saveReaded(const std::optional<std::string>& msgId);
  // The read set in the order the ids were added; nothing when none is stored.
  static std::optional<std::vector<std::string>> loadReaded();
  static void clearReaded();
  // Takes the given ids out of the read set (ids added meanwhile stay).
  static void removeReaded(const std::vector<std::string>& msgIds);

  static void saveRegisted(bool registered);
  static bool loadRestered();

  // A value that is not an object (null included) is ignored.
  static void saveCustomViews(const platform::Json& views);
  static std::optional<platform::Json> loadCustomViews();
  static void saveUnUploadCustomViews(const platform::Json& views);
  static std::optional<platform::Json> loadUnUploadCustomViews();
  static void removeUnUploadCustomViews();

  // Merges each tag with the value "1" into "UserTags".
  static void cacheUserTags(const std::vector<std::string>& tags);
  // Removes one tag and stores the rest ({} when nothing was stored).
  static void deleteUserTags(const std::string& tag);
  static std::optional<platform::Json> userTags();

  // Merges each tag with the value "0" into "UnuploadUserTags".
  static void cacheUnUploadTags(const std::vector<std::string>& tags);
  static std::optional<platform::Json> unUploadUserTags();
  // Its keys; an empty list when none are stored.
  static std::vector<std::string> loadUnUploadTags();
  static void removeUnUploadUserTags();
  // Takes the given tags out of "UnuploadUserTags" (tags added meanwhile stay).
  static void removeUnUploadTags(const std::vector<std::string>& tags);
};
