#pragma once
// The user-defaults store: typed values by key, kept as a binary property list
// at Library/Preferences/<bundle id>.plist.
//
// - Reads see the stored values first, then the registered defaults.
//   Registered defaults live in memory only: they are never written to the
//   file and are gone after a relaunch (reloadFromDisk).
// - Every change is written to the file before the call returns; synchronize()
//   writes again if an earlier write failed and tells whether the file is
//   up to date.
// - Safe to use from any thread.
//
// The bundle id naming the file is a setting (setBundleIdentifier); without it
// the main bundle's CFBundleIdentifier, else "com.agent.app".
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {

// One stored value: JSON-shaped (text, number, boolean, dictionary, array),
// data, or a date (seconds since 1970).
class UserDefaultsValue {
 public:
  struct Date {
    double secondsSince1970 = 0;
    bool operator==(const Date&) const = default;
  };

  UserDefaultsValue(Json json) : value_(std::move(json)) {}
  UserDefaultsValue(Data data) : value_(std::move(data)) {}
  UserDefaultsValue(Date date) : value_(date) {}
  static UserDefaultsValue date(double secondsSince1970) { return UserDefaultsValue(Date{secondsSince1970}); }

  bool isJson() const { return std::holds_alternative<Json>(value_); }
  bool isData() const { return std::holds_alternative<Data>(value_); }
  bool isDate() const { return std::holds_alternative<Date>(value_); }

  // The value when it is of that kind, else nullptr / empty.
  const Json* json() const { return std::get_if<Json>(&value_); }
  const Data* data() const { return std::get_if<Data>(&value_); }
  std::optional<double> dateValue() const {
    if (auto* d = std::get_if<Date>(&value_)) return d->secondsSince1970;
    return std::nullopt;
  }

  bool operator==(const UserDefaultsValue& other) const { return value_ == other.value_; }

 private:
  std::variant<Json, Data, Date> value_;
};

class UserDefaults {
 public:
  // The process's store, created on first use (reading its file).
  static std::shared_ptr<UserDefaults> standard();

  // The bundle id naming the file; takes effect for the next instance
  // (after a reset or reloadFromDisk). An id that is not a plain file name
  // (empty, with "/", or "." / "..") falls back to the default.
  static void setBundleIdentifier(const std::string& bundleIdentifier);
  static std::string bundleIdentifier();

  // The file the store lives in.
  std::string filePath() const;

  // --- reading (stored value, else registered default)
  // Absent (std::nullopt) is told apart from an empty value.
  std::optional<UserDefaultsValue> objectForKey(const std::string& key) const;
  // A text; a stored number gives its text ("12", "1.5"; a boolean "1"/"0").
  std::optional<std::string> stringForKey(const std::string& key) const;
  // Numbers, booleans and the leading number of a text; 0 otherwise.
  std::int64_t integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  float floatForKey(const std::string& key) const;
  // A boolean or a number (non-zero); a text by its first character after
  // white space, sign and zeros ("Y", "y", "T", "t", "1".."9" are true).
  bool boolForKey(const std::string& key) const;
  std::optional<Json> dictionaryForKey(const std::string& key) const;
  std::optional<Json> arrayForKey(const std::string& key) const;
  std::optional<Data> dataForKey(const std::string& key) const;
  std::optional<double> dateForKey(const std::string& key) const;
  // Stored values over registered defaults, every key.
  std::map<std::string, UserDefaultsValue> dictionaryRepresentation() const;

  // --- writing (stored and written to the file before returning)
  // A JSON null removes the key. Returns false, storing nothing, for a value a
  // property list cannot hold (null inside a dictionary or array, a text with
  // a NUL character, a date outside the years 1933 to 2069).
  bool setObject(const UserDefaultsValue& value, const std::string& key);
  bool setString(const std::string& value, const std::string& key);
  bool setInteger(std::int64_t value, const std::string& key);
  bool setDouble(double value, const std::string& key);
  bool setFloat(float value, const std::string& key);
  bool setBool(bool value, const std::string& key);
  bool setData(const Data& value, const std::string& key);
  bool setDate(double secondsSince1970, const std::string& key);
  void removeObjectForKey(const std::string& key);

  // --- registered defaults (memory only)
  // Every entry of a JSON dictionary becomes a registered default; later
  // registrations replace earlier ones key by key.
  void registerDefaults(const Json& dictionary);
  void registerDefault(const std::string& key, const UserDefaultsValue& value);

  // Writes the file when an earlier write failed; true when the file holds
  // every stored value.
  bool synchronize();

  // Forgets everything held in memory (registered defaults included) and
  // reads the file again, as a relaunch of the application would.
  void reloadFromDisk();

  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

 private:
  explicit UserDefaults(std::string path);
  void loadLocked();
  bool writeLocked();
  const UserDefaultsValue* findLocked(const std::string& key) const;

  mutable std::mutex mutex_;
  std::string path_;
  std::map<std::string, UserDefaultsValue> stored_;
  std::map<std::string, UserDefaultsValue> registered_;
  bool dirty_ = false;
};

}  // namespace platform
