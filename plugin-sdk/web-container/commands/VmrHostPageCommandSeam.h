#pragma once
// The page commands behind the SDK core's page-command seam, so that the
// host facade (VelmoraLib onBackToHostAppNativeHandleType, setPluginValue,
// getPluginValueForKey) reaches them: each call makes a new object of its
// command class (VmrWebPluginInvokeHostAppContent, VmrWebPluginSharedSaveArea).
// VmrPageCommands::install() installs it. Main thread.
#include "plugin-sdk/core/neighbours/VmrPageCommandSeam.h"

class VmrHostPageCommandSeam : public VmrPageCommandSeam {
 public:
  void hostAppBackToH5(std::int32_t type, const platform::Json& backPargram) override;
  bool storeValue(const platform::Json& value, const std::string& key) override;
  std::optional<platform::Json> readValueForKey(const std::string& key) override;
};
