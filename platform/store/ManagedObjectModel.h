#pragma once
// The object store's model: entities with typed attributes, and where the
// store keeps them in its SQLite file. The store's layout is the platform's:
// one table per entity named "Z" followed by the entity name in upper case
// (ZVMRMSGLIST), one column per attribute named "Z" followed by the attribute
// name in upper case (ZVMR_ACTIONTYPE), and the row's key in Z_PK.
//
// Values; built once and then only read, from any thread.
#include <memory>
#include <string>
#include <vector>

namespace platform::store {

enum class AttributeType { String, Integer64, Double };

struct AttributeDescription {
  std::string name;
  AttributeType type = AttributeType::String;
};

class EntityDescription {
 public:
  EntityDescription(std::string name, std::vector<AttributeDescription> attributes);

  const std::string& name() const { return name_; }
  const std::vector<AttributeDescription>& attributes() const { return attributes_; }
  // Nothing for a name the entity does not declare.
  const AttributeDescription* attributeNamed(const std::string& name) const;

  std::string tableName() const;
  static std::string columnName(const std::string& attributeName);

 private:
  std::string name_;
  std::vector<AttributeDescription> attributes_;
};

class ManagedObjectModel {
 public:
  static std::shared_ptr<ManagedObjectModel> create(std::vector<EntityDescription> entities);
  explicit ManagedObjectModel(std::vector<EntityDescription> entities) : entities_(std::move(entities)) {}

  const std::vector<EntityDescription>& entities() const { return entities_; }
  const EntityDescription* entityNamed(const std::string& name) const;

 private:
  std::vector<EntityDescription> entities_;
};

}  // namespace platform::store
