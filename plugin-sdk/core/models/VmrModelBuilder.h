#pragma once
// How the message center's records are built from other objects: a fresh
// record (its defaults) takes every declared property that the source holds
// under the property's full name ("vmr_msgTitle"), unchanged. The source is
// another record that answers by property name, or a JSON dictionary keyed by
// the full names. A source that does not know one of the names (a record of
// another class), or a value the property cannot hold, spoils the whole
// build: nothing is returned and, with the SDK's log on, a line naming the
// failing property is written. No partial record is ever returned.
#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"

namespace vmr_model_builder {

template <class T, class Read>
std::optional<T> copyDeclared(const char* logText, Read read) {
  T model;
  for (const std::string& name : T::getAllProperties()) {
    bool known = true;
    std::optional<platform::Json> value = read(name, known);
    if (known && (!value || model.setValueForKey(name, *value))) continue;
    APP_LOG_WARNING(VmrGlobalVar::kLogComponent, std::string(logText) + "property " + name + " cannot be copied");
    return std::nullopt;
  }
  return model;
}

// From another record: every declared name must be one the source declares too.
template <class T>
std::optional<T> fromObject(const VmrItem& source, const char* logText) {
  return copyDeclared<T>(logText, [&](const std::string& name, bool& known) {
    std::optional<platform::Json> value = source.valueForKey(name);
    known = value.has_value();
    return value;
  });
}

// From a dictionary: a name it does not hold is left at the default.
template <class T>
std::optional<T> fromObject(const platform::Json& source, const char* logText) {
  if (!source.is_object()) {
    APP_LOG(VmrGlobalVar::kLogComponent, std::string(logText) + "the source is not a dictionary");
    return std::nullopt;
  }
  return copyDeclared<T>(logText, [&](const std::string& name, bool& known) -> std::optional<platform::Json> {
    known = true;
    auto it = source.find(name);
    if (it == source.end()) return std::nullopt;
    return *it;
  });
}

}  // namespace vmr_model_builder
