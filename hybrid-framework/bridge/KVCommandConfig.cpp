/*
 * Holds the process-wide bridge settings, raw configuration bytes and a message size limit, and
 * answers whether a message may pass; every command is accepted, and only size can refuse one.
 */
#include "hybrid-framework/bridge/KVCommandConfig.h"

#include <fstream>
#include <iterator>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"

KVCommandConfig& KVCommandConfig::sharedInstance() {
  // Never deleted, so the raw pointer captured by the reset callback stays valid for the whole
  // process.
  static KVCommandConfig* config = [] {
    auto* made = new KVCommandConfig();
    platform::ProcessServices::add([made] {
      made->configData_.clear();
      made->maxMessageBytes_ = kDefaultMaxMessageBytes;
    });
    return made;
  }();
  return *config;
}

void KVCommandConfig::loadConfigFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Cleared before the open check, so a file that cannot be opened leaves no earlier configuration
  // behind.
  configData_.clear();
  if (!in) return;
  configData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void KVCommandConfig::loadConfigData(const platform::Data& data) { configData_ = data; }

bool KVCommandConfig::validCommand(const KVBaseCommand&) const { return true; }

bool KVCommandConfig::validMessageSize(std::size_t bytes) const {
  // The limit is inclusive: a message of exactly maxMessageBytes_ passes.
  if (bytes <= maxMessageBytes_) return true;
  APP_LOG_WARNING("hybrid", "bridge message refused: over the limit of " + std::to_string(maxMessageBytes_) + " bytes");
  return false;
}
