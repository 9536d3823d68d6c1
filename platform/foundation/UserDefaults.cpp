#include "platform/foundation/UserDefaults.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"

namespace platform {
namespace {

constexpr const char* kLog = "defaults";
constexpr const char* kDefaultBundleIdentifier = "com.agent.app";

struct Shared {
  std::mutex mutex;
  std::shared_ptr<UserDefaults> instance;
  std::string bundleIdentifier;  // the setting; empty = not set
};

Shared& shared() {
  static Shared* s = [] {
    auto* st = new Shared();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->instance.reset();
      st->bundleIdentifier.clear();
    });
    return st;
  }();
  return *s;
}

bool usableAsFileName(const std::string& id) {
  if (id.empty() || id == "." || id == ".." || id.size() > 200) return false;
  for (unsigned char c : id)
    if (c == '/' || c == '\0' || c < 0x20) return false;
  return true;
}

plist_t nodeFromValue(const UserDefaultsValue& value) {
  if (const Json* j = value.json()) return plist::nodeFromJson(*j);
  if (const Data* d = value.data())
    return plist_new_data(reinterpret_cast<const char*>(d->data()), d->size());
  return plist::newDate(*value.dateValue());
}

UserDefaultsValue valueFromNode(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_DATA: {
      uint64_t len = 0;
      const char* p = plist_get_data_ptr(node, &len);
      Data bytes;
      if (p && len) bytes.assign(reinterpret_cast<const std::uint8_t*>(p), reinterpret_cast<const std::uint8_t*>(p) + len);
      return UserDefaultsValue(std::move(bytes));
    }
    case PLIST_DATE:
      return UserDefaultsValue::date(plist::dateValue(node));
    default:
      return UserDefaultsValue(plist::jsonFromNode(node));
  }
}

// A value a property list can hold, checked without keeping the node.
bool storable(const UserDefaultsValue& value) {
  plist_t node = nodeFromValue(value);
  if (!node) return false;
  plist_free(node);
  return true;
}

// The text of a number as the platform's number description gives it.
std::string numberText(const Json& j) {
  if (j.is_boolean()) return j.get<bool>() ? "1" : "0";
  if (j.is_number_integer() && !j.is_number_unsigned()) return std::to_string(j.get<std::int64_t>());
  if (j.is_number_unsigned()) return std::to_string(j.get<std::uint64_t>());
  double d = j.get<double>();
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

// The leading decimal number of a text, after white space (the platform's
// doubleValue / integerValue of a text); 0 when there is none.
double leadingDouble(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t start = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  if (i == start || (i == start + 1 && s[start] == '.')) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  double v = 0;
  std::from_chars(s.data() + start, s.data() + i, v);
  return negative ? -v : v;
}

std::int64_t leadingInteger(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    int digit = s[i] - '0';
    if (v > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
    v = v * 10 + digit;
  }
  return negative ? -v : v;
}

bool textBool(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

double jsonDouble(const Json& j) {
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) return leadingDouble(j.get_ref<const std::string&>());
  return 0;
}

}  // namespace

// --- the shared instance and its setting

std::shared_ptr<UserDefaults> UserDefaults::standard() {
  auto& s = shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.instance) {
    std::string id = s.bundleIdentifier;
    if (id.empty()) {
      auto main = Bundle::mainBundle();
      id = main ? main->bundleIdentifier().value_or("") : "";
    }
    if (!usableAsFileName(id)) {
      if (!id.empty()) APP_LOG(kLog, "bundle id is not a file name; using the default");
      id = kDefaultBundleIdentifier;
    }
    s.instance.reset(new UserDefaults(sandbox::preferences() + "/" + id + ".plist"));
  }
  return s.instance;
}

void UserDefaults::setBundleIdentifier(const std::string& bundleIdentifier) {
  auto& s = shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.bundleIdentifier = bundleIdentifier;
}

std::string UserDefaults::bundleIdentifier() {
  auto path = std::filesystem::path(standard()->filePath());
  return path.stem().string();
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {
  std::lock_guard<std::mutex> lock(mutex_);
  loadLocked();
}

std::string UserDefaults::filePath() const { return path_; }

void UserDefaults::loadLocked() {
  stored_.clear();
  registered_.clear();
  dirty_ = false;
  if (!FileManager::fileExistsAtPath(path_)) return;
  FileStatus error;
  auto bytes = FileManager::contentsAtPath(path_, &error);
  if (!bytes) {
    APP_LOG_WARNING(kLog, "cannot read the store: " + error.message);
    return;
  }
  plist_t root = plist::parseNode(*bytes);
  if (!root || plist_get_node_type(root) != PLIST_DICT) {
    if (root) plist_free(root);
    // Keep the unreadable file aside instead of overwriting it with the next write.
    FileManager::setAsideDamagedFile(path_);
    APP_LOG(kLog, "the store is not a property-list dictionary; kept aside and started empty");
    return;
  }
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(root, &it);
  while (it) {
    char* key = nullptr;
    plist_t child = nullptr;
    plist_dict_next_item(root, it, &key, &child);
    if (!child) {
      std::free(key);
      break;
    }
    stored_.insert_or_assign(key ? key : "", valueFromNode(child));
    std::free(key);
  }
  std::free(it);
  plist_free(root);
}

bool UserDefaults::writeLocked() {
  plist_t root = plist_new_dict();
  for (const auto& [key, value] : stored_) {
    plist_t node = nodeFromValue(value);
    if (node) plist_dict_set_item(root, key.c_str(), node);  // values were checked when set
  }
  auto bytes = plist::serializeNode(root, plist::Format::Binary);
  plist_free(root);
  if (!bytes) {
    dirty_ = true;
    APP_LOG_WARNING(kLog, "cannot serialize the store");
    return false;
  }
  std::string folder = std::filesystem::path(path_).parent_path().string();
  FileManager::createDirectoryAtPath(folder, true);
  FileStatus status = FileManager::writeAtomically(path_, *bytes, 0600);
  dirty_ = !status.ok;
  if (!status) APP_LOG_WARNING(kLog, "cannot write the store: " + status.message);
  return status.ok;
}

const UserDefaultsValue* UserDefaults::findLocked(const std::string& key) const {
  if (auto it = stored_.find(key); it != stored_.end()) return &it->second;
  if (auto it = registered_.find(key); it != registered_.end()) return &it->second;
  return nullptr;
}

// --- reading

std::optional<UserDefaultsValue> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (const auto* v = findLocked(key)) return *v;
  return std::nullopt;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v || !v->json()) return std::nullopt;
  const Json& j = *v->json();
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number() || j.is_boolean()) return numberText(j);
  return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v || !v->json()) return 0;
  const Json& j = *v->json();
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_number_integer()) return j.get<std::int64_t>();
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<std::int64_t>(d);
  }
  if (j.is_string()) return leadingInteger(j.get_ref<const std::string&>());
  return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
  auto v = objectForKey(key);
  return v && v->json() ? jsonDouble(*v->json()) : 0;
}

float UserDefaults::floatForKey(const std::string& key) const { return static_cast<float>(doubleForKey(key)); }

bool UserDefaults::boolForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v || !v->json()) return false;
  const Json& j = *v->json();
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<double>() != 0;
  if (j.is_string()) return textBool(j.get_ref<const std::string&>());
  return false;
}

std::optional<Json> UserDefaults::dictionaryForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (v && v->json() && v->json()->is_object()) return *v->json();
  return std::nullopt;
}

std::optional<Json> UserDefaults::arrayForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (v && v->json() && v->json()->is_array()) return *v->json();
  return std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (v && v->data()) return *v->data();
  return std::nullopt;
}

std::optional<double> UserDefaults::dateForKey(const std::string& key) const {
  auto v = objectForKey(key);
  return v ? v->dateValue() : std::nullopt;
}

std::map<std::string, UserDefaultsValue> UserDefaults::dictionaryRepresentation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, UserDefaultsValue> all = registered_;
  for (const auto& [key, value] : stored_) all.insert_or_assign(key, value);
  return all;
}

// --- writing

bool UserDefaults::setObject(const UserDefaultsValue& value, const std::string& key) {
  if (value.json() && value.json()->is_null()) {
    removeObjectForKey(key);
    return true;
  }
  if (key.find('\0') != std::string::npos || !storable(value)) {
    APP_LOG_WARNING(kLog, "refused a value without a property-list form for key " + key);
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  stored_.insert_or_assign(key, value);
  writeLocked();
  return true;
}

bool UserDefaults::setString(const std::string& value, const std::string& key) { return setObject(Json(value), key); }
bool UserDefaults::setInteger(std::int64_t value, const std::string& key) { return setObject(Json(value), key); }
bool UserDefaults::setDouble(double value, const std::string& key) { return setObject(Json(value), key); }

bool UserDefaults::setFloat(float value, const std::string& key) {
  // Kept as the shortest decimal that reads back as this float, so 1.1f is
  // stored (and read as text) as 1.1, not 1.100000023841858.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  double d = value;
  std::from_chars(buf, res.ptr, d);
  return setObject(Json(d), key);
}

bool UserDefaults::setBool(bool value, const std::string& key) { return setObject(Json(value), key); }
bool UserDefaults::setData(const Data& value, const std::string& key) { return setObject(UserDefaultsValue(value), key); }
bool UserDefaults::setDate(double secondsSince1970, const std::string& key) {
  return setObject(UserDefaultsValue::date(secondsSince1970), key);
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stored_.erase(key) > 0) writeLocked();
}

void UserDefaults::registerDefaults(const Json& dictionary) {
  if (!dictionary.is_object()) return;
  for (const auto& [key, value] : dictionary.items()) registerDefault(key, UserDefaultsValue(value));
}

void UserDefaults::registerDefault(const std::string& key, const UserDefaultsValue& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (value.json() && value.json()->is_null())
    registered_.erase(key);
  else
    registered_.insert_or_assign(key, value);
}

bool UserDefaults::synchronize() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!dirty_ && FileManager::fileExistsAtPath(path_)) return true;
  if (!dirty_ && stored_.empty()) return true;
  return writeLocked();
}

void UserDefaults::reloadFromDisk() {
  std::lock_guard<std::mutex> lock(mutex_);
  loadLocked();
}

}  // namespace platform
