/*
 * Keeps entries in a plain vector and finds them by linear search, so lookup time grows with the
 * size while insertion order needs no extra index.
 */
#include "signature/handwrite/public/ConfigDictionary.h"

#include <algorithm>

ConfigValue ConfigDictionary::get(const std::string& key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return v;
  return {};
}

bool ConfigDictionary::contains(const std::string& key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
}

bool ConfigDictionary::set(const std::string& key, ConfigValue value) {
  // A refused call leaves an earlier entry as it was, so passing an empty value does not delete a
  // key; remove does that.
  if (key.empty() || value.isEmpty()) return false;
  for (auto& [k, v] : entries_)
    if (k == key) {
      v = std::move(value);
      return true;
    }
  entries_.emplace_back(key, std::move(value));
  return true;
}

bool ConfigDictionary::remove(const std::string& key) {
  return std::erase_if(entries_, [&](const auto& e) { return e.first == key; }) > 0;
}

std::vector<std::string> ConfigDictionary::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}
