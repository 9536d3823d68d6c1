#include "plugin-sdk/core/reflection/VmrReflection.h"

#include "platform/foundation/ProcessServices.h"

std::shared_ptr<VmrReflection> VmrReflection::sharedVmrReflection() {
  static platform::ProcessInstance<VmrReflection> instance;
  return instance.get([] { return std::shared_ptr<VmrReflection>(new VmrReflection()); });
}

platform::Json VmrReflection::objPropertiesAndValues(const VmrItem& object) const {
  platform::Json values = platform::Json::object();
  for (const auto& name : object.declaredProperties())
    if (auto value = object.valueForKey(name)) values[name] = *value;
  return values;
}
