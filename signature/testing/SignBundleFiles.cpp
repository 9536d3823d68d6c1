/*
 * Copies the picture bundle tree from the resources directory, which a macro names, into a test's
 * application folder.
 */
#include "signature/testing/SignBundleFiles.h"

#include <filesystem>

namespace signature::testing {

bool installSignBundle(const std::string& bundleFolder) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::path(bundleFolder) / "SignBundle.bundle";
  std::filesystem::create_directories(target, error);
  std::filesystem::copy(std::filesystem::path(SIGNATURE_RESOURCES_DIR) / "SignBundle.bundle", target,
                        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
                        error);
  // Holds the copy's own outcome, which replaces whatever create_directories had put there.
  return !error;
}

}  // namespace signature::testing
