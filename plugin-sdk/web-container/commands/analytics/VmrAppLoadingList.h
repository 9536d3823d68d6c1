#pragma once
// The list of the maker's apps that the app-list and opening commands read:
// the JSON array "appList.json" in the folder "imageResource" of the SDK's
// storage folder, or, while that file does not exist, the copy in the SDK's
// resource bundle. Entries are app catalogue entries; the commands use their
// "iosPkg" (the app's URL scheme name) and "isInstalled" ("Y" or "N").
//
// Thread-safe (files only).
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrAppLoadingList {
 public:
  static constexpr const char* kFileName = "appList.json";

  // <storage folder>/imageResource/appList.json.
  static std::string filePath();
  // The list (the file, else the bundle copy), or nothing when neither reads
  // as a JSON array.
  static std::optional<platform::Json> read();
  // Replaces the file with the list's JSON text; false on a failure.
  static bool write(const std::string& text);
  // The URL "<scheme>://" of an entry's "iosPkg".
  static std::string schemeURL(const std::string& iosPkg);
  // Whether the platform can open "<scheme>://".
  static bool canOpen(const std::string& iosPkg);
};
