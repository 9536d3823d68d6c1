#pragma once
// The share module's resources for tests and tools: copies the module's
// bundle ("ShareJQ.bundle") and the pictures it expects among the
// application's resources into a bundle folder, and makes that folder the
// main bundle.
#include <string>

namespace sharetest {

// The source folder of the module's resources.
std::string resourcesDir();
// Makes `bundleFolder` (created when missing) a main bundle holding the
// module's resources; false when a file could not be copied.
bool installShareBundle(const std::string& bundleFolder);

}  // namespace sharetest
