#pragma once
// What a fetch of the object store asks for: the objects of one entity that
// satisfy every predicate, sorted by the sort descriptors, from an offset and
// up to a limit. Predicates compare one attribute with a value; values are
// bound, never written into the store's query text, and keys must be
// attributes of the entity.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform::store {

struct Predicate {
  enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
  std::string key;
  Comparison comparison = Comparison::Equal;
  Json value;  // a text, a number or null (null matches only with Equal or NotEqual)
};

struct SortDescriptor {
  std::string key;
  bool ascending = true;
};

struct FetchRequest {
  std::string entityName;
  std::vector<Predicate> predicates;  // all must hold; none: every object
  std::vector<SortDescriptor> sortDescriptors;
  std::size_t fetchOffset = 0;
  std::size_t fetchLimit = 0;  // 0: no limit
};

// One object of the store: its entity, its key and its attribute values
// (null for a value the store does not hold).
class ManagedObject {
 public:
  ManagedObject(std::string entityName, std::int64_t objectId, Json values)
      : entityName_(std::move(entityName)), objectId_(objectId), values_(std::move(values)) {}

  const std::string& entityName() const { return entityName_; }
  std::int64_t objectId() const { return objectId_; }
  Json valueForKey(const std::string& key) const;
  const Json& values() const { return values_; }

 private:
  std::string entityName_;
  std::int64_t objectId_;
  Json values_;
};

}  // namespace platform::store
