#include "platform/foundation/ClassRegistry.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/foundation/ProcessServices.h"

namespace platform {
namespace {

struct Entry {
  std::optional<std::type_index> type;  // none for untyped classes
  ClassRegistry::Factory factory;
};

struct State {
  std::mutex mutex;
  std::map<std::string, Entry> classes;
};

State& state() {
  static State* s = [] {
    auto* st = new State();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->classes.clear();
    });
    return st;
  }();
  return *s;
}

void put(const std::string& name, Entry entry) {
  if (name.empty() || !entry.factory) return;
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.classes.insert_or_assign(name, std::move(entry));
}

std::optional<Entry> find(const std::string& name) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.classes.find(name);
  if (it == s.classes.end()) return std::nullopt;
  return it->second;
}

// A factory that fails gives no instance; its exception stays here.
std::shared_ptr<void> make(const Entry& entry) {
  try {
    return entry.factory();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void ClassRegistry::registerClass(const std::string& name, Factory factory) {
  put(name, Entry{std::nullopt, std::move(factory)});
}

void ClassRegistry::registerTyped(const std::string& name, std::type_index type, Factory factory) {
  put(name, Entry{type, std::move(factory)});
}

void ClassRegistry::unregisterClass(const std::string& name) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.classes.erase(name);
}

bool ClassRegistry::classExists(const std::string& name) { return find(name).has_value(); }

std::vector<std::string> ClassRegistry::classNames() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<std::string> names;
  for (const auto& [name, entry] : s.classes) names.push_back(name);
  return names;
}

std::shared_ptr<void> ClassRegistry::createInstance(const std::string& name) {
  auto entry = find(name);  // the factory runs outside the lock: it may look up other classes
  return entry ? make(*entry) : nullptr;
}

std::shared_ptr<void> ClassRegistry::createTyped(const std::string& name, std::type_index type) {
  auto entry = find(name);
  if (!entry || !entry->type || *entry->type != type) return nullptr;
  return make(*entry);
}

void ClassRegistry::reset() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.classes.clear();
}

}  // namespace platform
