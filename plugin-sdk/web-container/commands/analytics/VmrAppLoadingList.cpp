#include "plugin-sdk/web-container/commands/analytics/VmrAppLoadingList.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/tools/VmrTools.h"

using platform::Json;

std::string VmrAppLoadingList::filePath() { return VmrTools::baseFolderPath() + "/imageResource/" + kFileName; }

std::optional<Json> VmrAppLoadingList::read() {
  std::optional<std::string> path = filePath();
  if (!platform::FileManager::fileExistsAtPath(*path)) path = VmrTools::bundlePathForFileName(kFileName);
  if (!path) return std::nullopt;
  auto text = platform::FileManager::stringWithContentsOfFile(*path);
  return text ? platform::value::parseJsonArray(*text) : std::nullopt;
}

bool VmrAppLoadingList::write(const std::string& text) {
  const std::string path = filePath();
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!platform::FileManager::createDirectoryAtPath(folder).ok) return false;
  return platform::FileManager::writeAtomically(path, text).ok;
}

std::string VmrAppLoadingList::schemeURL(const std::string& iosPkg) { return iosPkg + "://"; }

bool VmrAppLoadingList::canOpen(const std::string& iosPkg) {
  return platform::ui::Application::shared().canOpenURL(schemeURL(iosPkg));
}
