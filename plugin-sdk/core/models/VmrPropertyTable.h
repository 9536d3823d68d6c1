#pragma once
// The declared properties of one record class: their names in declaration
// order and the members behind them, so that the class can be read and
// written by property name.
//
// A text property (std::string member) takes a text as it is and a number or
// a boolean as its text form ("12", "1.5", "1"); null, arrays and objects are
// refused. A property declared as any value (platform::Json member, for the
// numbers the records carry) takes every value unchanged. A list of texts
// (std::vector<std::string> member) reads as an array of texts and takes an
// array of texts only. A property of any other type gives its own reader and
// writer (Accessor), which say how it reads as JSON and what it takes.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/foundation/Value.h"

template <class T>
class VmrPropertyTable {
 public:
  struct Accessor {
    platform::Json (*get)(const T& object);
    bool (*set)(T& object, const platform::Json& value);
  };
  using Member = std::variant<std::string T::*, platform::Json T::*, std::vector<std::string> T::*, Accessor>;
  struct Property {
    const char* name;
    Member member;
  };

  VmrPropertyTable(std::initializer_list<Property> properties) : properties_(properties) {
    for (std::size_t i = 0; i < properties_.size(); ++i) {
      names_.emplace_back(properties_[i].name);
      positions_.emplace(properties_[i].name, i);  // the first of a name stays
    }
  }

  // The position of a declared name, if it is one.
  std::optional<std::size_t> indexOf(std::string_view key) const {
    auto found = positions_.find(key);
    if (found == positions_.end()) return std::nullopt;
    return found->second;
  }

  const std::vector<std::string>& names() const { return names_; }

  std::optional<platform::Json> get(const T& object, const std::string& key) const {
    const Property* p = find(key);
    if (!p) return std::nullopt;
    if (auto* accessor = std::get_if<Accessor>(&p->member)) return accessor->get(object);
    if (auto* list = std::get_if<std::vector<std::string> T::*>(&p->member)) return platform::Json(object.**list);
    if (auto* text = std::get_if<std::string T::*>(&p->member)) return platform::Json(object.**text);
    return object.*std::get<platform::Json T::*>(p->member);
  }

  bool set(T& object, const std::string& key, const platform::Json& value) const {
    const Property* p = find(key);
    return p && assign(object, *p, value);
  }
  // The same by position in the declared order (a position past the end is refused).
  bool setAt(T& object, std::size_t index, const platform::Json& value) const {
    return index < properties_.size() && assign(object, properties_[index], value);
  }

  // The member behind a text property at a position, for reading and writing
  // it without a JSON value in between; null for a property of another kind
  // or a position past the end.
  const std::string* textAt(const T& object, std::size_t index) const {
    auto* text = index < properties_.size() ? std::get_if<std::string T::*>(&properties_[index].member) : nullptr;
    return text ? &(object.**text) : nullptr;
  }
  std::string* textAt(T& object, std::size_t index) const {
    return const_cast<std::string*>(textAt(static_cast<const T&>(object), index));
  }

 private:
  bool assign(T& object, const Property& property, const platform::Json& value) const {
    const Property* p = &property;
    if (auto* text = std::get_if<std::string T::*>(&p->member)) {
      if (!value.is_string() && !value.is_number() && !value.is_boolean()) return false;
      object.**text = platform::value::stringValue(value);
      return true;
    }
    if (auto* list = std::get_if<std::vector<std::string> T::*>(&p->member)) {
      if (!value.is_array()) return false;
      std::vector<std::string> texts;
      for (const auto& element : value) {
        if (!element.is_string()) return false;
        texts.push_back(element.get<std::string>());
      }
      object.**list = std::move(texts);
      return true;
    }
    if (auto* accessor = std::get_if<Accessor>(&p->member)) return accessor->set(object, value);
    object.*std::get<platform::Json T::*>(p->member) = value;
    return true;
  }

  const Property* find(const std::string& key) const {
    auto index = indexOf(key);
    return index ? &properties_[*index] : nullptr;
  }

  std::vector<Property> properties_;
  std::vector<std::string> names_;
  std::unordered_map<std::string_view, std::size_t> positions_;  // views of the names, which are literals
};
