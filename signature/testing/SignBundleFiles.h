#pragma once
// The signature component's pictures for a test's own application bundle.
#include <string>

namespace signature::testing {

// Copies "SignBundle.bundle" into the folder; false when it cannot.
bool installSignBundle(const std::string& bundleFolder);

}  // namespace signature::testing
