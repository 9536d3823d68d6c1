/*
 * Turns null arguments into the empty state at construction, so isEmpty has one alternative to
 * test, and reads a value back by asking the variant for the wanted kind, without converting
 * between kinds.
 */
#include "signature/handwrite/public/ConfigValue.h"

#include "signature/handwrite/public/ConfigDictionary.h"

ConfigValue::ConfigValue(platform::Json json) {
  // A null JSON leaves value_ at its default monostate. An empty text is different:
  // ConfigValue("") holds a JSON string and is not empty.
  if (!json.is_null()) value_ = std::move(json);
}

ConfigValue::ConfigValue(std::shared_ptr<platform::ui::Image> image) {
  if (image) value_ = std::move(image);
}

ConfigValue::ConfigValue(std::shared_ptr<ConfigDictionary> dictionary) {
  if (dictionary) value_ = std::move(dictionary);
}

ConfigValue::ConfigValue(std::shared_ptr<ConfigArray> array) {
  if (array) value_ = std::move(array);
}

platform::Json ConfigValue::json() const {
  const platform::Json* j = std::get_if<platform::Json>(&value_);
  return j ? *j : platform::Json();
}

std::optional<std::string> ConfigValue::text() const {
  const platform::Json* j = std::get_if<platform::Json>(&value_);
  // A JSON number or object gives nothing here; 5 is not turned into "5".
  if (!j || !j->is_string()) return std::nullopt;
  return j->get<std::string>();
}

std::shared_ptr<platform::ui::Image> ConfigValue::image() const {
  auto* p = std::get_if<std::shared_ptr<platform::ui::Image>>(&value_);
  return p ? *p : nullptr;
}

std::shared_ptr<ConfigDictionary> ConfigValue::dictionary() const {
  auto* p = std::get_if<std::shared_ptr<ConfigDictionary>>(&value_);
  return p ? *p : nullptr;
}

std::shared_ptr<ConfigArray> ConfigValue::array() const {
  auto* p = std::get_if<std::shared_ptr<ConfigArray>>(&value_);
  return p ? *p : nullptr;
}
