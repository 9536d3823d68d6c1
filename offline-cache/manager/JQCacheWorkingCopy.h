#pragma once
// Where the offline web cache keeps the working copy of a web root:
// Documents/<root>. Every path is made here, from a root name that is one
// safe component and a relative path of safe components, so nothing from a
// server or a request URL can reach outside Documents/<root>.
//
// Safe from any thread.
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Types.h"

class JQCacheWorkingCopy {
 public:
  // Whether a root or file name from outside may be used (one path component).
  static bool isSafeName(std::string_view name);
  // Documents/<root>; nothing for an unsafe root.
  static std::optional<std::string> folder(const std::string& rootDirectory);
  // Documents/<root>/<path> ("css/app.css" or "/css/app.css"); nothing when
  // either is unsafe.
  static std::optional<std::string> pathFor(const std::string& rootDirectory, std::string_view path);
  // Writes the file atomically, creating missing folders; false on failure.
  static bool writeFile(const std::string& rootDirectory, std::string_view path, const platform::Data& data);
};
