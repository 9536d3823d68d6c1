#pragma once
// The native plug-ins that pages may run through "h5InvokePlugin": pairs of
// a class name and a method name, each with the function that creates the
// class and runs its method. Only registered pairs run; the SDK registers
// none of its own (hosts add theirs), and the process start-over empties the list.
//
// A method receives the page's argument array and the options (the plug-in's
// web container, from which it may present its own screens) and answers a
// text for the page, or nothing. Thread-safe registration; methods run on
// the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrWebViewController;

struct VmrH5PluginOptions {
  // The container of the calling page ("presentController"); may be nullptr.
  std::shared_ptr<VmrWebViewController> presentController;
};

class VmrH5PluginRegistry {
 public:
  using Method =
      std::function<std::optional<std::string>(const platform::Json& arguments, const VmrH5PluginOptions& options)>;

  // Registering a pair again replaces it; an empty name or function is ignored.
  static void registerMethod(const std::string& className, const std::string& methodName, Method method);
  static void unregisterMethod(const std::string& className, const std::string& methodName);
  // The pair's function, or an empty one when the pair is not registered.
  static Method find(const std::string& className, const std::string& methodName);
};
