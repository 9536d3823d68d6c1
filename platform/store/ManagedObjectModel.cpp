/*
 * Looks up entities and attributes by exact name and derives their table and column names.
 */
#include "platform/store/ManagedObjectModel.h"

#include "platform/foundation/Text.h"

namespace platform::store {

EntityDescription::EntityDescription(std::string name, std::vector<AttributeDescription> attributes)
    : name_(std::move(name)), attributes_(std::move(attributes)) {}

// The pointer refers into this entity's own list, so it is valid only while the entity lives.
const AttributeDescription* EntityDescription::attributeNamed(const std::string& name) const {
  for (const auto& attribute : attributes_)
    if (attribute.name == name) return &attribute;
  return nullptr;
}

std::string EntityDescription::tableName() const { return "Z" + text::toUpperAscii(name_); }

// "title" gives "ZTITLE". Names that differ only in case share one column.
std::string EntityDescription::columnName(const std::string& attributeName) {
  return "Z" + text::toUpperAscii(attributeName);
}

std::shared_ptr<ManagedObjectModel> ManagedObjectModel::create(std::vector<EntityDescription> entities) {
  return std::make_shared<ManagedObjectModel>(std::move(entities));
}

// The caller must keep the model alive while using the result.
const EntityDescription* ManagedObjectModel::entityNamed(const std::string& name) const {
  for (const auto& entity : entities_)
    if (entity.name() == name) return &entity;
  return nullptr;
}

}  // namespace platform::store
