#include "shell/home/testing/ShellResources.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"

namespace shelltest {

std::string resourcesDir() { return SHELL_RESOURCES_DIR; }

bool installShellResources(const std::string& bundleFolder) {
  using platform::FileManager;
  FileManager::createDirectoryAtPath(bundleFolder);
  const std::string source = resourcesDir() + "/app";
  bool ok = true;
  for (const auto& name : FileManager::contentsOfDirectoryAtPath(source).value_or(std::vector<std::string>{})) {
    if (FileManager::fileExistsAtPath(bundleFolder + "/" + name)) continue;
    ok = FileManager::copyItemAtPath(source + "/" + name, bundleFolder + "/" + name).ok && ok;
  }
  platform::Bundle::setMainBundlePath(bundleFolder);
  return ok;
}

}  // namespace shelltest
