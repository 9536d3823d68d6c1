#pragma once
// For tests: a main bundle in the test's sandbox holding a copy of the built
// VelmoraSDKBundle.bundle, so that a test may change or remove its files.
#include <string>

#include "platform/foundation/Types.h"

namespace vmr::testing {

// Makes <tmp>/Host.app with the information dictionary and a copy of the SDK
// bundle (none with withSdkBundle false) and makes it the main bundle.
// Answers the path of the SDK bundle's copy.
std::string installMainBundle(const platform::Json& info = platform::Json::object(), bool withSdkBundle = true);

}  // namespace vmr::testing
