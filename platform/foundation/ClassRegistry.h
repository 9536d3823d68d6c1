#pragma once
// Classes looked up by name at run time: optional components and native
// plug-ins that a host may or may not provide. Nothing is found that was not
// registered; the registry is empty by default and reset between tests.
//
// A class is registered under the type callers will ask for (usually an
// interface): registerClass<Panel>("VoicePanel", [] { return std::make_shared<VoicePanelImpl>(); })
// and create<Panel>("VoicePanel") gives a Panel. Asking for another type than
// the one registered gives nullptr, never a wrongly typed object.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform {

class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<void>()>;

  // A class whose instances have no declared type: classExists and
  // createInstance find it, create<T> does not. Registering a name again
  // replaces it. An empty name or factory is ignored.
  static void registerClass(const std::string& name, Factory factory);

  // A class whose instances are created as T.
  template <class T>
  static void registerClass(const std::string& name, std::function<std::shared_ptr<T>()> factory) {
    if (!factory) return;
    registerTyped(name, std::type_index(typeid(T)),
                  [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
  }
  // A default-constructible class, created as T.
  template <class T>
  static void registerClass(const std::string& name) {
    registerClass<T>(name, std::function<std::shared_ptr<T>()>([] { return std::make_shared<T>(); }));
  }

  static void unregisterClass(const std::string& name);
  static bool classExists(const std::string& name);
  static std::vector<std::string> classNames();

  // A new instance, or nullptr when no class of that name is registered.
  static std::shared_ptr<void> createInstance(const std::string& name);
  // A new instance as T, or nullptr when the name is unknown or registered as another type.
  template <class T>
  static std::shared_ptr<T> create(const std::string& name) {
    return std::static_pointer_cast<T>(createTyped(name, std::type_index(typeid(T))));
  }

  // Forgets every class (tests do it between cases through the process start-over).
  static void reset();

 private:
  static void registerTyped(const std::string& name, std::type_index type, Factory factory);
  static std::shared_ptr<void> createTyped(const std::string& name, std::type_index type);
};

}  // namespace platform
