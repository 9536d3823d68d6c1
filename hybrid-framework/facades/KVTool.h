#pragma once
// Sandbox paths and small conversions.
#include <cstdint>
#include <memory>
#include <string>

class KVTool {
 public:
  // False for an empty path; true when a folder is already there; otherwise
  // makes it with any missing parents and tells whether that worked.
  static bool createDirectory(const std::string& path);
  static std::string appPath();
  static std::string docPath();
  // Library/Preference (singular), Library/Caches and Library/tmp.
  static std::string libPrefPath();
  static std::string libCachePath();
  static std::string tmpPath();
  // Makes a folder (with parents) when nothing is at the path; returns the path.
  static std::string touch(const std::string& path);
  // "1023B", "1.0K", "1.5M", "2.0G".
  static std::string number2String(std::int64_t bytes);
  // Seconds of the monotonic clock.
  static double timestamp();
  // A new instance of a registered class; nothing for an empty or unknown name.
  static std::shared_ptr<void> allocByClassName(const std::string& name);
};
