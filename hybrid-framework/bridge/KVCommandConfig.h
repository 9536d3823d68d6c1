#pragma once
// Whether a command may run. Accepts every command; its data is kept for a
// future rule and read by nothing.
#include <memory>
#include <string>

#include "hybrid-framework/bridge/KVBaseCommand.h"
#include "platform/foundation/Types.h"

class KVCommandConfig {
 public:
  static KVCommandConfig& sharedInstance();
  void loadConfigFile(const std::string& path);
  void loadConfigData(const platform::Data& data);
  bool validCommand(const KVBaseCommand& command) const;
  const platform::Data& configData() const { return configData_; }

 private:
  KVCommandConfig() = default;
  platform::Data configData_;
};
