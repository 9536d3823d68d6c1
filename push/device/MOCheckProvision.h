#pragma once
// The provisioning profile the application was signed with, and what it says
// about the push environment.
//
// The profile is the main bundle's resource "embedded" of type
// "mobileprovision": a signed envelope around an XML property list. The text
// from "<plist" to "</plist>" is taken out (bytes kept as they are, as an
// ISO Latin-1 reading does) and parsed with libplist, which expands no entity
// and loads nothing from outside. A build without the resource (a store
// build) has the empty dictionary. The result is kept for the process once it
// is found; a profile that cannot be read or parsed is logged and answers
// nothing, and is tried again at the next call. Any thread.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

// Numbered as the push server knows them.
enum class KDReleaseMode {
  Unknown = 0,       // the profile could not be read
  Development = 2,   // devices listed, get-task-allow YES
  AdHoc = 3,         // devices listed, get-task-allow NO
  AppStore = 4,      // no profile, or none of the other marks
  Enterprise = 5,    // ProvisionsAllDevices YES
};

class MOCheckProvision {
 public:
  // The profile's dictionary (dates as seconds since 1970, data as base64
  // text), the empty dictionary without a profile, or nothing.
  static std::optional<platform::Json> getMobileProvision();
  static KDReleaseMode releaseMode();
  // "1" for AdHoc, AppStore and Enterprise (the production push environment), else "0".
  static std::string getProdParam();

  // The profile of given bytes (steps after finding the resource); nothing,
  // with a log line, when it holds no sound property list.
  static std::optional<platform::Json> parseProvision(const platform::Data& bytes);
  static KDReleaseMode releaseModeOf(const std::optional<platform::Json>& profile);

  // Forgets the kept profile: the next question reads the bundle's again
  // (after the bundle changed; a start-over of the process does it too).
  static void forgetProfile();
};
