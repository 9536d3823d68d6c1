/*
 * Fills a bundle folder with the resources it doesn't hold yet, leaving files already there
 * untouched, and then switches the main bundle to it.
 */
#include "share-module/testing/ShareResources.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"

namespace sharetest {

std::string resourcesDir() { return SHARE_JQ_RESOURCES_DIR; }

bool installShareBundle(const std::string& bundleFolder) {
  using platform::FileManager;
  FileManager::createDirectoryAtPath(bundleFolder);
  const std::string source = resourcesDir();
  bool ok = true;
  if (!FileManager::fileExistsAtPath(bundleFolder + "/ShareJQ.bundle"))
    ok = FileManager::copyItemAtPath(source + "/ShareJQ.bundle", bundleFolder + "/ShareJQ.bundle").ok;
  auto pictures = FileManager::contentsOfDirectoryAtPath(source + "/app");
  for (const auto& name : pictures.value_or(std::vector<std::string>{})) {
    if (FileManager::fileExistsAtPath(bundleFolder + "/" + name)) continue;
    // The copy stands left of && so that it still runs after an earlier failure; the result stays
    // false from then on.
    ok = FileManager::copyItemAtPath(source + "/app/" + name, bundleFolder + "/" + name).ok && ok;
  }
  platform::Bundle::setMainBundlePath(bundleFolder);
  return ok;
}

}  // namespace sharetest
