#pragma once
// What the host facade hands to the web container's page commands: the
// host's answer to a page that asked it for native work
// (VmrWebPluginInvokeHostAppContent hostAppBackToH5:backPargram:) and the
// plug-ins' shared save area (VmrWebPluginSharedSaveArea storeValue:forKey:
// and readValueForKey:), each through a new object of its command class.
//
// The page commands install their implementation; until then the default
// acts as an empty system: no page is answered, nothing is stored or read.
// Called on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrPageCommandSeam {
 public:
  VmrPageCommandSeam() = default;
  virtual ~VmrPageCommandSeam() = default;

  // The installed page commands (the empty default when none are).
  static std::shared_ptr<VmrPageCommandSeam> shared();
  // nullptr puts the empty default back.
  static void install(std::shared_ptr<VmrPageCommandSeam> pageCommands);

  // Answers the page waiting for the host (answer type, answer value).
  virtual void hostAppBackToH5(std::int32_t type, const platform::Json& backPargram) { (void)type, (void)backPargram; }
  // Stores a value under a shared key ("<plug-in>_<name>"); YES when stored.
  virtual bool storeValue(const platform::Json& value, const std::string& key) {
    (void)value, (void)key;
    return false;
  }
  // The value under a shared key; nothing when there is none.
  virtual std::optional<platform::Json> readValueForKey(const std::string& key) {
    (void)key;
    return std::nullopt;
  }
};
