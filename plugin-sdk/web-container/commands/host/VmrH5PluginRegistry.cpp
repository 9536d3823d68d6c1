#include "plugin-sdk/web-container/commands/host/VmrH5PluginRegistry.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/foundation/ProcessServices.h"

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, VmrH5PluginRegistry::Method> methods;
};

Registry& registry() {
  static Registry* r = [] {
    auto* made = new Registry();
    platform::ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->methods.clear();
    });
    return made;
  }();
  return *r;
}

}  // namespace

void VmrH5PluginRegistry::registerMethod(const std::string& className, const std::string& methodName, Method method) {
  if (className.empty() || methodName.empty() || !method) return;
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.methods[{className, methodName}] = std::move(method);
}

void VmrH5PluginRegistry::unregisterMethod(const std::string& className, const std::string& methodName) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.methods.erase({className, methodName});
}

VmrH5PluginRegistry::Method VmrH5PluginRegistry::find(const std::string& className, const std::string& methodName) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto found = r.methods.find({className, methodName});
  return found == r.methods.end() ? Method() : found->second;
}
