#pragma once
// A screen a pushed message may open (action type 1). The host registers
// its class in the class registry under the class name its custom views
// name (ClassRegistry::registerClass<KDPushViewController>("NewsController",
// ...)), and exposes by name the methods a message may call; a method gets
// the message's extension dictionary before the screen is shown.
// Only registered classes and exposed methods are reached: the descriptors
// come from a stored file. Main thread.
#include <functional>
#include <map>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/ViewController.h"

class KDPushViewController : public platform::ui::ViewController {
 public:
  using Method = std::function<void(const platform::Json& extention)>;

  void exposeMethod(const std::string& name, Method method) { methods_[name] = std::move(method); }
  bool exposesMethod(const std::string& name) const { return methods_.count(name) > 0; }
  // Calls the method; false when no method of that name is exposed.
  bool performMethod(const std::string& name, const platform::Json& extention);

 private:
  std::map<std::string, Method> methods_;
};
