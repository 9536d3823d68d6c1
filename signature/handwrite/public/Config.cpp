/*
 * Holds the values of a signing session in separate dictionaries and reads the deployment resource
 * from disk. Plain setters go through put() and plain getters through lookup(), so a dictionary
 * comes into being with its first accepted value, and reading one that does not exist gives an
 * empty value. Info records, sign dictionaries and point text use the same context key in
 * different dictionaries, and callers join them by that key. Dictionaries are handed out as shared
 * pointers, so changing one changes the session. Nothing here locks.
 */
#include "signature/handwrite/public/Config.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/Value.h"

namespace {
constexpr const char* kResourceName = "WexoConfig";
constexpr const char* kResourceType = "plist";
}  // namespace

// Only these two exist from the start; put() creates the others when needed. Callers write point
// text straight into its dictionary, without put().
Config::Config() : dictConfig_(ConfigDictionary::create()), pointStrDic_(ConfigDictionary::create()) {}

// The pointer is taken by reference so that a missing dictionary can be created in place. An empty
// key or value gives -1 and changes nothing, so storing an empty value does not delete an old one.
int Config::put(std::shared_ptr<ConfigDictionary>& dictionary, const std::string& key, ConfigValue value) {
  if (key.empty() || value.isEmpty()) return -1;
  if (!dictionary) dictionary = ConfigDictionary::create();
  return dictionary->set(key, std::move(value)) ? 0 : -1;
}

ConfigValue Config::lookup(const std::shared_ptr<ConfigDictionary>& dictionary, const std::string& key) {
  return dictionary ? dictionary->get(key) : ConfigValue();
}

// ---- the resource

std::optional<platform::Json> Config::readResource() const {
  // No copy is kept in this class: each lookup goes through here again, and a missing bundle, file
  // or dictionary root gives nothing.
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle) return std::nullopt;
  auto path = bundle->pathForResource(kResourceName, kResourceType);
  if (!path) return std::nullopt;
  auto root = platform::plist::readFile(*path);
  if (!root || !root->is_object()) return std::nullopt;
  return root;
}

// An absent item and a null one give the same text; getxml() tells them apart.
std::string Config::getItemValue(const std::string& item) const {
  auto value = getxml(item);
  if (!value || value->is_null()) return kMissingItemText;
  return platform::value::description(*value);
}

std::optional<platform::Json> Config::getxml(const std::string& item) const {
  auto root = readResource();
  if (!root) return std::nullopt;
  auto it = root->find(item);
  if (it == root->end()) return std::nullopt;
  return *it;
}

// ---- package dictionaries

ConfigValue Config::getConfigNSDictionary(const std::string& key) const { return lookup(dictConfig_, key); }

int Config::setConfigValue(const std::string& key, ConfigValue value) { return put(dictConfig_, key, std::move(value)); }

ConfigValue Config::getConfigValue(const std::string& key, const std::string& innerKey) const {
  auto inner = lookup(dictConfig_, key).dictionary();
  return inner ? inner->get(innerKey) : ConfigValue();
}

ConfigValue Config::getMyidPackageDic(const std::string& id) const { return lookup(dictConfig_, id); }

std::shared_ptr<ConfigDictionary> Config::getPackageDic(const std::string& key, ConfigValue value,
                                                        std::shared_ptr<ConfigDictionary> dictionary) {
  // Works on the caller's dictionary, not on the store. A null dictionary is returned as it came,
  // and an empty value is skipped.
  if (dictionary && !value.isEmpty()) dictionary->set(key, std::move(value));
  return dictionary;
}

std::shared_ptr<ConfigDictionary> Config::getAllPackageDic(ConfigValue value, const std::string& key,
                                                           std::shared_ptr<ConfigDictionary> dictionary) {
  // Unlike getPackageDic(), this tests the key and passes an empty value on.
  if (dictionary && !key.empty()) dictionary->set(key, std::move(value));
  return dictionary;
}

// Splits the table's "tid" text at '#' and deals the parts out to the packages in numeric key
// order. With "5#7" and the keys 10, 9 and 20, package 9 gets "5", package 10 gets "7" and 20
// stays as it was.
void Config::setConfigTid() {
  auto tid = lookup(dictTableData_, "tid").text();
  if (!tid || !dictConfig_) return;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t hash = tid->find('#', start);
    // Two '#' in a row give an empty part, which still uses up a key; a text without '#' is a
    // single part.
    parts.push_back(tid->substr(start, hash == std::string::npos ? std::string::npos : hash - start));
    if (hash == std::string::npos) break;
    start = hash + 1;
  }
  std::vector<std::string> keys = dictConfig_->keys();
  // Compared as numbers, because as texts "10" would come before "9".
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return platform::value::integerValue(a) < platform::value::integerValue(b);
  });
  for (std::size_t i = 0; i < parts.size() && i < keys.size(); ++i) {
    auto entry = dictConfig_->get(keys[i]).dictionary();
    if (!entry) return;  // not a package dictionary: the distribution ends here
    entry->set("tid", parts[i]);
  }
}

// Empties the dictionary in place, so anyone holding it sees it empty. releaseMyConfig() only lets
// go of it: other holders keep the content, and the next setConfigValue() starts a new one.
void Config::clearConfig() {
  if (dictConfig_) dictConfig_->clear();
}

void Config::releaseMyConfig() { dictConfig_.reset(); }

// ---- table data

int Config::setTableValue(ConfigValue data, ConfigValue tid) {
  // Both are checked before either is stored, so an empty one cannot leave new data beside an old
  // tid.
  if (data.isEmpty() || tid.isEmpty()) return -1;
  put(dictTableData_, "data", std::move(data));
  return put(dictTableData_, "tid", std::move(tid));
}

ConfigValue Config::getTableValue(const std::string& key) const { return lookup(dictTableData_, key); }

void Config::clearTable() {
  if (dictTableData_) dictTableData_->clear();
}

// ---- free values

int Config::setConfigMyValue(const std::string& key, ConfigValue value) { return put(dictData_, key, std::move(value)); }

ConfigValue Config::getMyValue(const std::string& key) const { return lookup(dictData_, key); }

// ---- sign dictionaries

int Config::setSignValue(const std::string& key, ConfigValue value) { return put(dictDataSign_, key, std::move(value)); }

ConfigValue Config::getSignValue(const std::string& key) const { return lookup(dictDataSign_, key); }

int Config::setSignDictionary(const std::string& contextKey, std::shared_ptr<ConfigDictionary> dictionary) {
  return put(dictDataSign_, contextKey, ConfigValue(std::move(dictionary)));
}

std::shared_ptr<ConfigDictionary> Config::getSignDictionary(const std::string& contextKey) const {
  return lookup(dictDataSign_, contextKey).dictionary();
}

// The new dictionary is stored before it is returned, so what the caller writes into it belongs to
// the session, and its key then counts among the signed contexts. Use getSignDictionary() just to
// look. With an empty key the result is not stored.
std::shared_ptr<ConfigDictionary> Config::signDictionaryFor(const std::string& contextKey) {
  auto sign = getSignDictionary(contextKey);
  if (!sign) {
    sign = ConfigDictionary::create();
    setSignDictionary(contextKey, sign);
  }
  return sign;
}

ConfigValue Config::getSignData(const std::string& contextKey, const std::string& innerKey) const {
  auto sign = getSignDictionary(contextKey);
  return sign ? sign->get(innerKey) : ConfigValue();
}

// Sorted by number, so "100" follows "20"; keys of equal value keep their dictionary order.
std::vector<std::string> Config::getSignCid() const {
  if (!dictDataSign_) return {};
  std::vector<std::string> keys = dictDataSign_->keys();
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return platform::value::integerValue(a) < platform::value::integerValue(b);
  });
  return keys;
}

// ---- form header and info records

int Config::setInfoMyValue(const std::string& key, ConfigValue value) { return put(dictInfo_, key, std::move(value)); }

ConfigValue Config::getMyInfo(const std::string& key) const { return lookup(dictInfo_, key); }

// ---- camera hand-over values

int Config::setCameraPreInfo(const std::string& key, ConfigValue value) {
  return put(dictCameraInfo_, key, std::move(value));
}

ConfigValue Config::getCameraPreInfoValue(const std::string& key) const { return lookup(dictCameraInfo_, key); }

void Config::resetCameraPre() {
  if (dictCameraInfo_) dictCameraInfo_->clear();
}

// ---- photos taken while signing

void Config::setSignCameraInfo(const std::string& contextKey, ConfigValue photo) {
  if (contextKey.empty() || photo.isEmpty()) return;
  if (!arraySignCamera_) arraySignCamera_ = ConfigDictionary::create();
  auto list = arraySignCamera_->get(contextKey).array();
  if (!list) list = std::make_shared<ConfigArray>();
  list->push_back(std::move(photo));
  // Needed for the first photo, when the list is new.
  arraySignCamera_->set(contextKey, list);
}

std::shared_ptr<ConfigArray> Config::getSignCameraInfo(const std::string& contextKey) const {
  return lookup(arraySignCamera_, contextKey).array();
}

void Config::clearSignCameraInfo(const std::string& contextKey) {
  // The key stays with an empty list, so a later read gives an empty list and not null.
  if (auto list = getSignCameraInfo(contextKey)) list->clear();
}

// ---- free camera values

void Config::setSignCamera(const std::string& key, ConfigValue value) { put(signCameraInfo_, key, std::move(value)); }

ConfigValue Config::getSignCamera(const std::string& key) const { return lookup(signCameraInfo_, key); }

void Config::reset() {
  // Pointers to the members, so each existing dictionary is emptied in place and stays attached to
  // the store. A sign dictionary handed out earlier keeps its content but no longer belongs to the
  // session. The camera hand-over values are cleared by resetCameraPre().
  for (auto* d : {&dictInfo_, &dictConfig_, &dictTableData_, &dictData_, &dictDataSign_, &arraySignCamera_,
                  &signCameraInfo_, &pointStrDic_})
    if (*d) (*d)->clear();
}
