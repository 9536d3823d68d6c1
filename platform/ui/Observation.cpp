/*
 * Stores observers by key path and calls their handlers when a value change is announced. Entries
 * are shared objects with an alive flag, so handlers may add or remove observers while a
 * notification is under way.
 */
#include "platform/ui/Observation.h"

#include <algorithm>

namespace platform::ui {

void KeyValueObservable::addObserver(const void* observer, const std::string& keyPath, Handler handler,
                                     unsigned options, std::weak_ptr<void> owner) {
  if (!handler) return;
  // Recorded at registration: without an owner the entry stays until removed, with one it lapses
  // when the owner dies.
  bool hasOwner = !owner.expired();
  auto e = std::make_shared<Entry>(Entry{observer, keyPath, std::move(handler), options, hasOwner, std::move(owner)});
  entries_.push_back(e);
  if (options & kvo::kInitial) {
    KeyValueChange change;
    change.keyPath = keyPath;
    change.initial = true;
    change.object = this;
    if (options & kvo::kNew) change.newValue = observedValueForKeyPath(keyPath);
    auto h = e->handler;
    h(change);
  }
}

void KeyValueObservable::removeObserver(const void* observer, const std::string& keyPath) {
  // The flag is cleared before erasing because a running notification may still hold this entry in
  // its snapshot and must skip it.
  for (auto& e : entries_)
    if (e->observer == observer && e->keyPath == keyPath) e->alive = false;
  std::erase_if(entries_, [](const auto& e) { return !e->alive; });
}

void KeyValueObservable::removeObserver(const void* observer) {
  for (auto& e : entries_)
    if (e->observer == observer) e->alive = false;
  std::erase_if(entries_, [](const auto& e) { return !e->alive; });
}

size_t KeyValueObservable::observerCount(const std::string& keyPath) const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (e->alive && e->keyPath == keyPath && !(e->hasOwner && e->owner.expired())) ++n;
  return n;
}

ObservedValue KeyValueObservable::observedValueForKeyPath(const std::string&) const { return {}; }

void KeyValueObservable::notifyObservers(const std::string& keyPath, const ObservedValue& oldValue,
                                         const ObservedValue& newValue) {
  if (entries_.empty()) return;
  std::erase_if(entries_, [](const auto& e) { return !e->alive || (e->hasOwner && e->owner.expired()); });
  // Iterating over a copy keeps the loop valid when a handler edits entries_. An observer added
  // meanwhile waits for the next notification; one removed meanwhile is skipped by the alive
  // check.
  auto snapshot = entries_;
  for (const auto& e : snapshot) {
    if (!e->alive || e->keyPath != keyPath) continue;
    std::shared_ptr<void> keep;
    if (e->hasOwner) {
      // Holding the owner keeps it from being destroyed during its own handler.
      keep = e->owner.lock();
      if (!keep) continue;
    }
    KeyValueChange change;
    change.keyPath = keyPath;
    change.object = this;
    if (e->options & kvo::kOld) change.oldValue = oldValue;
    if (e->options & kvo::kNew) change.newValue = newValue;
    auto h = e->handler;
    h(change);
  }
}

}  // namespace platform::ui
