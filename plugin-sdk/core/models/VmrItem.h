#pragma once
// The base of the plug-in SDK's records (catalogue entries, messages, banners,
// crop requests, voice mappings). It declares no properties of its own; a
// record class lists the properties it declares, in declaration order, and
// reads and writes them by name, which is how rows, JSON objects and the model
// reflection reach its fields.
//
// Records are plain values (copyable); objects that share one record, as the
// global state and its users share the plug-in being opened, hold it by
// std::shared_ptr. No lock: a record is used on one thread at a time.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

class VmrItem {
 public:
  virtual ~VmrItem() = default;

  // The properties the class itself declares, in declaration order, without
  // those of its base classes: none for VmrItem.
  static const std::vector<std::string>& getAllProperties();

  // The declared properties of the object's own class.
  virtual const std::vector<std::string>& declaredProperties() const { return getAllProperties(); }
  // The value of a declared property; nothing for a name the class does not declare.
  virtual std::optional<platform::Json> valueForKey(const std::string& key) const;
  // Stores a value under a declared property (see VmrPropertyTable for the
  // conversions); false, changing nothing, for an unknown name or a value the
  // property cannot hold.
  virtual bool setValueForKey(const std::string& key, const platform::Json& value);

 protected:
  VmrItem() = default;
  VmrItem(const VmrItem&) = default;
  VmrItem& operator=(const VmrItem&) = default;
};
