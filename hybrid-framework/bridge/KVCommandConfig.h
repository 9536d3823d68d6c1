#pragma once
// Whether a command may run. Accepts every command whose message is within the
// message size limit (a setting, 8 MiB by default: no honest page sends more);
// its data is kept for a future rule and read by nothing. Main thread.
#include <cstddef>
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
  // Whether a message of this many bytes may be parsed at all; a refusal
  // writes a log line naming the limit.
  bool validMessageSize(std::size_t bytes) const;
  void setMaxMessageBytes(std::size_t bytes) { maxMessageBytes_ = bytes; }
  std::size_t maxMessageBytes() const { return maxMessageBytes_; }
  static constexpr std::size_t kDefaultMaxMessageBytes = 8u * 1024u * 1024u;
  const platform::Data& configData() const { return configData_; }

 private:
  KVCommandConfig() = default;
  platform::Data configData_;
  std::size_t maxMessageBytes_ = kDefaultMaxMessageBytes;
};
