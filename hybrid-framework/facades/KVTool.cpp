#include "hybrid-framework/facades/KVTool.h"

#include <cstdio>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

using platform::FileManager;

bool KVTool::createDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (FileManager::isDirectoryAtPath(path)) return true;
  return FileManager::createDirectoryAtPath(path, true).ok;
}

std::string KVTool::appPath() { return platform::sandbox::home() + "/Applications"; }
std::string KVTool::docPath() { return platform::sandbox::documents(); }
std::string KVTool::libPrefPath() { return platform::sandbox::library() + "/Preference"; }
std::string KVTool::libCachePath() { return platform::sandbox::library() + "/Caches"; }
std::string KVTool::tmpPath() { return platform::sandbox::library() + "/tmp"; }

std::string KVTool::touch(const std::string& path) {
  if (!path.empty() && !FileManager::fileExistsAtPath(path)) FileManager::createDirectoryAtPath(path, true);
  return path;
}

std::string KVTool::number2String(std::int64_t bytes) {
  char text[64];
  if (bytes < 0) bytes = 0;
  const auto n = static_cast<unsigned long long>(bytes);
  if (n < 1024ULL) {
    std::snprintf(text, sizeof text, "%lluB", n);
  } else if (n <= 1048575ULL) {
    std::snprintf(text, sizeof text, "%.1fK", static_cast<double>(static_cast<float>(n) / 1024.0f));
  } else if (n <= 1073741823ULL) {
    std::snprintf(text, sizeof text, "%.1fM", static_cast<double>(static_cast<float>(n) / 1048576.0f));
  } else {
    std::snprintf(text, sizeof text, "%.1fG", static_cast<double>(static_cast<float>(n) / 1073741824.0f));
  }
  return text;
}

double KVTool::timestamp() { return platform::RunLoop::main().now(); }

std::shared_ptr<void> KVTool::allocByClassName(const std::string& name) {
  if (name.empty()) return nullptr;
  return platform::ClassRegistry::createInstance(name);
}
