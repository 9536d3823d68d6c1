#pragma once
// Key-value observation of view geometry in the platform's manner: observers of
// a key path hear of every call of its setter, with the old and the new value
// (also when the value did not change, and also inside animation blocks, where
// the model value changes at once).
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

using ObservedValue = std::variant<std::monostate, Point, Size, Rect, EdgeInsets, double, bool>;

struct KeyValueChange {
  std::string keyPath;
  ObservedValue oldValue;  // monostate unless Old was asked for
  ObservedValue newValue;  // monostate unless New was asked for
  bool initial = false;    // the call made at registration (option Initial)
  const void* object = nullptr;
};

namespace kvo {
inline constexpr unsigned kNew = 1;
inline constexpr unsigned kOld = 2;
inline constexpr unsigned kInitial = 4;
}  // namespace kvo

class KeyValueObservable {
 public:
  using Handler = std::function<void(const KeyValueChange&)>;
  virtual ~KeyValueObservable() = default;

  // `observer` identifies the registration for removal; with `owner`, the
  // registration ends by itself when the owner goes away.
  void addObserver(const void* observer, const std::string& keyPath, Handler handler,
                   unsigned options = kvo::kNew | kvo::kOld, std::weak_ptr<void> owner = {});
  void removeObserver(const void* observer, const std::string& keyPath);
  void removeObserver(const void* observer);
  size_t observerCount(const std::string& keyPath) const;

  // The observable value of a key path, for the Initial option; monostate when unknown.
  virtual ObservedValue observedValueForKeyPath(const std::string& keyPath) const;

 protected:
  void notifyObservers(const std::string& keyPath, const ObservedValue& oldValue, const ObservedValue& newValue);

 private:
  struct Entry {
    const void* observer;
    std::string keyPath;
    Handler handler;
    unsigned options;
    bool hasOwner;
    std::weak_ptr<void> owner;
    bool alive = true;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace platform::ui
