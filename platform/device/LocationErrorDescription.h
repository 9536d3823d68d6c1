#pragma once
// The platform's localized description of a location error, as its error
// objects give it: "The operation couldn’t be completed. (kCLErrorDomain
// error 1.)".
#include <string>

#include "platform/device/LocationManager.h"

namespace platform::device {

std::string localizedDescription(const LocationError& error);

}  // namespace platform::device
