#include "plugin-sdk/web-container/commands/VmrCommandValues.h"

#include "platform/foundation/Value.h"

using platform::Json;

namespace vmr::commands {

bool exists(const Json& object, const std::string& key) {
  const Json* value = platform::value::find(object, key);
  return value && !value->is_null();
}

bool isEmptyText(const Json& object, const std::string& key) {
  const Json* value = platform::value::find(object, key);
  return value && value->is_string() && value->get_ref<const std::string&>().empty();
}

std::string textOf(const Json& object, const std::string& key) {
  const Json* value = platform::value::find(object, key);
  return value ? platform::value::stringValue(*value) : std::string();
}

std::string nonEmptyText(const Json& object, const std::string& key) {
  const Json* value = platform::value::find(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace vmr::commands
