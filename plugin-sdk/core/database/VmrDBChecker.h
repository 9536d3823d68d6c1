#pragma once
// Run once at the SDK's start, right after its database is made: when the
// stored clean-up marker ("VelmoraDelImgSRCVersionKey") is not "2.0.0", the
// cached images are removed and the plug-in and app lists are marked to be
// loaded again (seed flags NO, data versions empty), then the marker is
// stored. Failures are only logged; the start goes on.
#include <string>

class VmrDBChecker {
 public:
  static constexpr const char* kCleanUpMarker = "2.0.0";

  static void checkVersionUpdate();
  static void clearPluginAndAppVersion();
  // Removes the item with its contents when one is there.
  static void removeFileAtPath(const std::string& path);
};
