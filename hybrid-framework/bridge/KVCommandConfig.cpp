#include "hybrid-framework/bridge/KVCommandConfig.h"

#include <fstream>
#include <iterator>

#include "platform/foundation/TestReset.h"

KVCommandConfig& KVCommandConfig::sharedInstance() {
  static KVCommandConfig* config = [] {
    auto* made = new KVCommandConfig();
    platform::registerTestReset([made] { made->configData_.clear(); });
    return made;
  }();
  return *config;
}

void KVCommandConfig::loadConfigFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  configData_.clear();
  if (!in) return;
  configData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void KVCommandConfig::loadConfigData(const platform::Data& data) { configData_ = data; }

bool KVCommandConfig::validCommand(const KVBaseCommand&) const { return true; }
