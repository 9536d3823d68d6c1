/*
 * Lays out a throwaway host application on disk and makes it the main bundle once its files are in
 * place.
 */
#include "plugin-sdk/core/testing/VmrTestBundle.h"

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"

namespace vmr::testing {

std::string installMainBundle(const platform::Json& info, bool withSdkBundle) {
  const std::string app = platform::sandbox::tmp() + "/Host.app";
  const std::string sdk = app + "/VelmoraSDKBundle.bundle";
  std::error_code ec;
  // An earlier bundle is removed first, so files a test changed or added do not survive into the
  // next one.
  std::filesystem::remove_all(app, ec);
  platform::FileManager::createDirectoryAtPath(app);
  platform::plist::writeFile(app + "/Info.plist", info);
  if (withSdkBundle) std::filesystem::copy(VMR_SDK_BUNDLE_DIR, sdk, std::filesystem::copy_options::recursive, ec);
  platform::Bundle::setMainBundlePath(app);
  // With withSdkBundle false this path is answered too, though nothing was copied there.
  return sdk;
}

}  // namespace vmr::testing
