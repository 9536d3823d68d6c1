#pragma once
// The declared properties of the SDK's record classes, as the classes list
// them (see VmrItem), and an object's values under those names.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrItem.h"

class VmrReflection {
 public:
  static std::shared_ptr<VmrReflection> sharedVmrReflection();

  // The names of the properties the class itself declares, in declaration
  // order (not those of its base classes); empty when it declares none.
  template <class Record>
  std::vector<std::string> classPropertiesArray() const {
    return Record::getAllProperties();
  }
  // Each declared property of the object's class to its value; absent values are left out.
  platform::Json objPropertiesAndValues(const VmrItem& object) const;

  VmrReflection(const VmrReflection&) = delete;
  VmrReflection& operator=(const VmrReflection&) = delete;

 private:
  VmrReflection() = default;
};
