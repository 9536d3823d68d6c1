#pragma once
// A value the keyed archiver codes (KeyedArchiver.h): null, a text, an
// integer, a real, a boolean, data, an array, a set, a dictionary with text
// keys, or a record: an object of a named class whose fields are coded under
// keys (the dictionary operations read and write its fields). Property-list
// files that keep data beside JSON-shaped entries hold their values in this
// form too (ArchivePropertyList.h).
//
// A value, copied freely. Dictionaries keep their keys in insertion order and
// each key once; sets keep their members in insertion order and each member
// once (by equality). Nothing throws: reading a value as the wrong kind
// answers nullptr or an empty result.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {

class ArchiveValue {
 public:
  enum class Kind { Null, Text, Integer, Real, Boolean, Data, Array, Set, Dictionary, Record };

  ArchiveValue() = default;  // null
  static ArchiveValue null() { return ArchiveValue(); }
  static ArchiveValue text(std::string text);
  static ArchiveValue integer(std::int64_t value);
  static ArchiveValue real(double value);
  static ArchiveValue boolean(bool value);
  static ArchiveValue data(Data bytes);
  static ArchiveValue array(std::vector<ArchiveValue> items = {});
  // Members equal to an earlier member are dropped.
  static ArchiveValue setOf(std::vector<ArchiveValue> members = {});
  static ArchiveValue dictionary();
  // A record of the class, without fields.
  static ArchiveValue record(std::string className);
  // A set of texts, in the given order.
  static ArchiveValue textSet(const std::vector<std::string>& members);

  Kind kind() const;
  bool isNull() const { return kind() == Kind::Null; }
  bool is(Kind k) const { return kind() == k; }

  // The scalar when the value is of that kind, else nullptr.
  const std::string* asText() const { return std::get_if<std::string>(&value_); }
  const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&value_); }
  const double* asReal() const { return std::get_if<double>(&value_); }
  const bool* asBoolean() const { return std::get_if<bool>(&value_); }
  const Data* asData() const;
  // A record's class name, else nullptr.
  const std::string* className() const;

  // ---- arrays and sets: their items in order (empty for other kinds)
  const std::vector<ArchiveValue>& items() const;
  std::size_t count() const;
  // Arrays append; sets add the member unless an equal one is there (true when added).
  bool add(ArchiveValue item);
  bool contains(const ArchiveValue& member) const;
  // Removes a set's member (or every equal item of an array); true when one was there.
  bool remove(const ArchiveValue& member);
  // The texts among the items, in order.
  std::vector<std::string> texts() const;

  // ---- dictionaries and records' fields (no effect and empty answers for other kinds)
  const std::vector<std::string>& keys() const;
  const ArchiveValue* find(const std::string& key) const;
  // Replaces the value of a present key in place, else appends the entry.
  void set(const std::string& key, ArchiveValue value);
  bool erase(const std::string& key);

  // ---- JSON
  // JSON-shaped values: objects become dictionaries, arrays arrays, numbers
  // integers (when integral and held as integers) or reals.
  static ArchiveValue fromJson(const Json& json);
  // Sets become arrays, data base64 text and records objects of their fields;
  // everything else as it is.
  Json toJson() const;

  bool operator==(const ArchiveValue& other) const { return value_ == other.value_; }

 private:
  struct Bytes {
    Data bytes;
    bool operator==(const Bytes&) const = default;
  };
  struct Items {
    std::vector<ArchiveValue> items;
    bool operator==(const Items&) const = default;
  };
  // Text members and dictionary keys are indexed, so large sets and
  // dictionaries are filled and searched in constant time per entry.
  struct Members {
    std::vector<ArchiveValue> items;
    std::unordered_set<std::string> texts;
    bool operator==(const Members& other) const;  // regardless of order
  };
  struct Entries {
    std::vector<std::string> keys;
    std::vector<ArchiveValue> values;
    std::unordered_map<std::string, std::size_t> index;
    bool operator==(const Entries& other) const;  // regardless of order
  };

  struct Fields {
    std::string className;
    Entries entries;
    bool operator==(const Fields&) const = default;
  };

  std::vector<ArchiveValue>* mutableItems();
  Entries* entries();
  const Entries* entries() const;

  std::variant<std::monostate, std::string, std::int64_t, double, bool, Bytes, Items, Members, Entries, Fields> value_;
};

}  // namespace platform
