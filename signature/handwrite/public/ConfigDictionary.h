#pragma once
// A mutable dictionary of the signature component's session store: text keys
// in the order of their first insertion, values of any kind (ConfigValue).
// Held by shared pointer; whoever holds it sees every change. Not
// thread-safe: the component uses it on the main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "signature/handwrite/public/ConfigValue.h"

class ConfigDictionary {
 public:
  static std::shared_ptr<ConfigDictionary> create() { return std::make_shared<ConfigDictionary>(); }

  // Nothing (the empty value) for a missing key.
  ConfigValue get(const std::string& key) const;
  bool contains(const std::string& key) const;
  // Replaces the entry in place or appends one. An empty key or an empty
  // value stores nothing and answers false.
  bool set(const std::string& key, ConfigValue value);
  bool remove(const std::string& key);
  void clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<std::string> keys() const;
  const std::vector<std::pair<std::string, ConfigValue>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, ConfigValue>> entries_;
};
