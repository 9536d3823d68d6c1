/*
 * Puts the error's domain and numeric code into a fixed English sentence, so Denied reads "error
 * 1".
 */
#include "platform/device/LocationErrorDescription.h"

namespace platform::device {

std::string localizedDescription(const LocationError& error) {
  return "The operation couldn\u2019t be completed. (" + error.domain + " error " +
         std::to_string(static_cast<int>(error.code)) + ".)";
}

}  // namespace platform::device
