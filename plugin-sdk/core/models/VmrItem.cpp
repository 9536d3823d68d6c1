#include "plugin-sdk/core/models/VmrItem.h"

const std::vector<std::string>& VmrItem::getAllProperties() {
  static const std::vector<std::string> none;
  return none;
}

std::optional<platform::Json> VmrItem::valueForKey(const std::string&) const { return std::nullopt; }

bool VmrItem::setValueForKey(const std::string&, const platform::Json&) { return false; }
