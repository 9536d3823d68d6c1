#include "plugin-sdk/core/reflection/VmrReflection.h"

#include "platform/foundation/TestReset.h"

std::shared_ptr<VmrReflection> VmrReflection::sharedVmrReflection() {
  static platform::ResettableInstance<VmrReflection> instance;
  return instance.get([] { return std::shared_ptr<VmrReflection>(new VmrReflection()); });
}

platform::Json VmrReflection::objPropertiesAndValues(const VmrItem& object) const {
  platform::Json values = platform::Json::object();
  for (const auto& name : object.declaredProperties())
    if (auto value = object.valueForKey(name)) values[name] = *value;
  return values;
}
