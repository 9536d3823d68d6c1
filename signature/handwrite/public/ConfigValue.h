#pragma once
// One value of the signature component's session store (Config): JSON-shaped
// data (texts, numbers, records of texts), a picture, bytes, or a dictionary
// or array shared by reference, so that a caller who fetches one and changes
// it changes the stored one. The empty value stands for "nothing": a missing
// entry, or a nil argument (a JSON null and a null pointer count as nothing
// too).
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/Image.h"

class ConfigDictionary;
class ConfigValue;
using ConfigArray = std::vector<ConfigValue>;

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(platform::Json json);
  ConfigValue(const std::string& text) : ConfigValue(platform::Json(text)) {}
  ConfigValue(const char* text) : ConfigValue(text ? platform::Json(text) : platform::Json()) {}
  ConfigValue(std::shared_ptr<platform::ui::Image> image);
  ConfigValue(platform::Data bytes) : value_(std::move(bytes)) {}
  ConfigValue(std::shared_ptr<ConfigDictionary> dictionary);
  ConfigValue(std::shared_ptr<ConfigArray> array);

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  explicit operator bool() const { return !isEmpty(); }

  // The value as one kind; null (or nothing) when it is another kind.
  bool isJson() const { return std::holds_alternative<platform::Json>(value_); }
  // A copy of JSON-shaped data (null for any other kind).
  platform::Json json() const;
  std::optional<std::string> text() const;
  std::shared_ptr<platform::ui::Image> image() const;
  // The bytes in place (never of a temporary value).
  const platform::Data* data() const& { return std::get_if<platform::Data>(&value_); }
  const platform::Data* data() const&& = delete;
  std::shared_ptr<ConfigDictionary> dictionary() const;
  std::shared_ptr<ConfigArray> array() const;

  // Same kind and same value; dictionaries, arrays and pictures by identity.
  bool operator==(const ConfigValue& other) const { return value_ == other.value_; }

 private:
  std::variant<std::monostate, platform::Json, std::shared_ptr<platform::ui::Image>, platform::Data,
               std::shared_ptr<ConfigDictionary>, std::shared_ptr<ConfigArray>>
      value_;
};
