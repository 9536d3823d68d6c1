#include "hybrid-framework/facades/HardwareModel.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/TestReset.h"

namespace {
std::mutex gMutex;
std::optional<std::string> gModel;
}  // namespace

std::string HardwareModel::modelNameForMachine(const std::string& machine) {
  static const std::map<std::string, std::string> names = {
      {"i386", "iPhoneSimulator"},   {"x86_64", "iPhoneSimulator"}, {"iPhone1,1", "iPhone1G"},
      {"iPhone1,2", "iPhone3G"},     {"iPhone2,1", "iPhone3GS"},    {"iPhone3,1", "iPhone4"},
      {"iPhone3,2", "iPhone4 Verizon"}, {"iPhone4,1", "iPhone4S"},  {"iPhone5,1", "iPhone5"},
      {"iPhone5,2", "iPhone5Global"}, {"iPhone5,3", "iPhone5c"},    {"iPhone5,4", "iPhone5cGlobal"},
      {"iPhone6,1", "iPhone5s"},     {"iPhone6,2", "iPhone5sGlobal"}, {"iPhone7,1", "iPhone6Plus"},
      {"iPhone7,2", "iPhone6"},      {"iPod1,1", "iPodTouch1G"},    {"iPod2,1", "iPodTouch2G"},
      {"iPod3,1", "iPodTouch3G"},    {"iPod4,1", "iPodTouch4G"},    {"iPod5,1", "iPodTouch5G"},
      {"iPad1,1", "iPad"},           {"iPad2,1", "iPad2Wifi"},      {"iPad2,2", "iPad2GSM"},
      {"iPad2,3", "iPad2CDMA"},      {"iPad2,4", "iPad2Wifi"},      {"iPad2,5", "iPadMiniWifi"},
      {"iPad2,6", "iPadMiniGSM"},    {"iPad2,7", "iPadMiniCDMA"},   {"iPad3,1", "iPad3Wifi"},
      {"iPad3,2", "iPad3GSM"},       {"iPad3,3", "iPad3CDMA"},      {"iPad3,4", "iPad4Wifi"},
      {"iPad3,5", "iPad4GSM"},       {"iPad3,6", "iPad4CDMA"},
  };
  auto it = names.find(machine);
  return it == names.end() ? "unkown" : it->second;
}

std::string HardwareModel::hardwareModel() {
  static bool registered = [] {
    platform::registerTestReset([] {
      std::lock_guard<std::mutex> lock(gMutex);
      gModel.reset();
    });
    return true;
  }();
  (void)registered;
  std::lock_guard<std::mutex> lock(gMutex);
  if (!gModel) gModel = modelNameForMachine(platform::DeviceProfile::current().machine);
  return *gModel;
}

std::string HardwareModel::carrierName() { return platform::DeviceProfile::current().carrierName; }
