#include <cstdio>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "platform/foundation/Log.h"

namespace app {
namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

void showSdkCore() {
  auto lib = VelmoraLib::share();
  lib->appInfo()->appId = "JQ01100000000_02";
  lib->appInfo()->vorbAppId = "VORB01";

  VmrViewInfo viewInfo;
  const auto& frame = viewInfo.viewframe;
  detail("plug-in SDK as a host sees it: default panel frame (" + number(frame.x()) + ", " + number(frame.y()) + ", " +
      number(frame.width()) + ", " + number(frame.height()) + ")");
  platform::Json shown = VmrParamTools::getCommonParam();
  if (shown.contains("deviceId") && shown["deviceId"].is_string())
    shown["deviceId"] = platform::log::maskIdentifier(shown["deviceId"].get<std::string>());
  say("common request parameters " + platform::value::toJsonString(shown));
  say("network code " + std::to_string(VmrTools::currentNetworkStatus()) + " (1 Wi-Fi)");
  detail("screen factor: adaptRatio " +
      number(VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio()));

  // The SDK's construction (showSdkStartUp) made the folder and the database.
  const std::string folder = VmrTools::baseFolderPath() + "/db";
  say("SDK folder " + VmrTools::baseFolderPath() + ", database " + folder + "/velmora.sqlite " +
      (platform::FileManager::fileExistsAtPath(folder + "/velmora.sqlite") ? "made" : "missing") +
      ", clean-up marker " + VmrUserDefaultsConfig::getStrData("VelmoraDelImgSRCVersionKey").value_or("none"));

  // A sample login, stored and read back; the values are never printed.
  const std::string key = VmrSettings::current().scrambleKey;
  const std::pair<const char*, std::string> login[] = {
      {"VelmoraKeySSOTicketKey", "TGT-demo-ticket"},
      {"VelmoraSessionSecretKey", "demo-session-secret"},
      {"VelmoraVORBIdKey", "V10000001"},
  };
  bool readBack = true;
  for (const auto& [name, value] : login) {
    VmrUserDefaultsConfig::setStringValueForKey(name, value, key);
    readBack = readBack && VmrUserDefaultsConfig::getDecryptedStringValueForKey(name, key) == value;
  }
  const std::string file =
      platform::FileManager::stringWithContentsOfFile(platform::UserDefaults::standard()->filePath()).value_or("");
  bool inFile = false;
  for (const auto& [name, value] : login)
    inFile = inFile || file.find(name) != std::string::npos || file.find(value) != std::string::npos;
  say(std::string("a login stored and read back: ") + (readBack ? "yes" : "no") +
      "; the user-defaults file holds any of it: " + (inFile ? "yes" : "no"));
  for (const auto& entry : login) VmrUserDefaultsConfig::setStrData("", entry.first);
}

}  // namespace app
