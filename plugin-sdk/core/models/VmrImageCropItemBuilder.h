#pragma once
// Builds a page's picture request (VmrImageCropItem) from its parameter
// object and checks it.
//
// Every declared key takes the object's value when it is a non-empty text
// or any other value but null (numbers as their text); a missing key, null
// and "" leave the empty text. A "width", "height" or "quality" that is an
// array, an object or a boolean has no integer reading: such a request is
// refused (nullptr) rather than read as whatever its text gives.
//
// A request is acceptable when "quality" read as an integer (leading
// digits; "" is 0) lies in 0 to 100 and "width" and "height" are above 0.
#include <memory>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"

class VmrImageCropItemBuilder {
 public:
  // The request of a parameter object; nullptr when a size or the quality
  // is of a kind no integer comes from.
  static std::shared_ptr<VmrImageCropItem> getInstanceFromJSONDictionary(const platform::Json& object);
  static bool isAcceptable(const VmrImageCropItem& item);
};
