#pragma once
// The shell's resources for tests and tools: copies the menu's property list
// and pictures into a bundle folder and makes that folder the main bundle.
#include <string>

namespace shelltest {

// The source folder of the shell's resources.
std::string resourcesDir();
// Makes `bundleFolder` (created when missing) a main bundle holding the
// shell's resources; false when a file could not be copied.
bool installShellResources(const std::string& bundleFolder);

}  // namespace shelltest
