#pragma once
// The common part of every record class: T derives from VmrRecord<T> and
// gives its property table (`static const VmrPropertyTable<T>& propertyTable()`);
// the declared-property list and the reads and writes by name follow from it.
#include <optional>
#include <string>
#include <vector>

#include "plugin-sdk/core/models/VmrItem.h"
#include "plugin-sdk/core/models/VmrPropertyTable.h"

template <class T>
class VmrRecord : public VmrItem {
 public:
  static const std::vector<std::string>& getAllProperties() { return T::propertyTable().names(); }
  const std::vector<std::string>& declaredProperties() const override { return getAllProperties(); }
  std::optional<platform::Json> valueForKey(const std::string& key) const override {
    return T::propertyTable().get(static_cast<const T&>(*this), key);
  }
  bool setValueForKey(const std::string& key, const platform::Json& value) override {
    return T::propertyTable().set(static_cast<T&>(*this), key, value);
  }
};
