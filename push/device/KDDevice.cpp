#include "push/device/KDDevice.h"

#include <cmath>
#include <map>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/Screen.h"

namespace {

const std::map<std::string, std::string>& modelNames() {
  static const auto* names = new std::map<std::string, std::string>{
      {"i386", "iPhone Simulator"},
      {"x86_64", "iPhone Simulator"},
      {"iPhone1,1", "iPhone"},
      {"iPhone1,2", "iPhone 3G"},
      {"iPhone2,1", "iPhone 3GS"},
      {"iPhone3,1", "iPhone 4(GSM)"},
      {"iPhone3,2", "iPhone 4(WCDMA)"},
      {"iPhone4,1", "iPhone 4S"},
      {"iPhone5,1", "iPhone 5(GSM)"},
      {"iPhone5,2", "iPhone 5(GSM+CDMA)"},
      {"iPhone5,3", "iPhone 5c(GSM)"},
      {"iPhone5,4", "iPhone 5c(GSM+CDMA)"},
      {"iPhone6,1", "iPhone 5s(GSM)"},
      {"iPhone6,2", "iPhone 5s(GSM+CDMA)"},
      {"iPhone7,1", "iPhone 6 Plus"},
      {"iPhone7,2", "iPhone 6"},
      {"iPod1,1", "iPod Touch 1G"},
      {"iPod2,1", "iPod Touch 2G"},
      {"iPod3,1", "iPod Touch 3G"},
      {"iPod4,1", "iPod Touch 4G"},
      {"iPod5,1", "iPod Touch 5G"},
      {"iPad1,1", "iPad"},
      {"iPad2,1", "iPad 2(WiFi)"},
      {"iPad2,2", "iPad 2(GSM)"},
      {"iPad2,3", "iPad 2(CDMA)"},
      {"iPad2,4", "iPad 2(WiFi + New Chip)"},
      {"iPad2,5", "iPad mini(WiFi)"},
      {"iPad2,6", "iPad mini(GSM)"},
      {"iPad2,7", "iPad mini(GSM+CDMA)"},
      {"iPad3,1", "iPad 3(WiFi)"},
      {"iPad3,2", "iPad 3(GSM+CDMA)"},
      {"iPad3,3", "iPad 3(GSM)"},
      {"iPad3,4", "iPad 4(WiFi)"},
      {"iPad3,5", "iPad 4(GSM)"},
      {"iPad3,6", "iPad 4(GSM+CDMA)"},
      {"iPad4,1", "iPad Air(WiFi)"},
      {"iPad4,2", "iPad Air(Cellular)"},
      {"iPad4,4", "iPad mini 2(WiFi)"},
      {"iPad4,5", "iPad mini 2(Cellular)"},
  };
  return *names;
}

long screenSide(double points) {
  if (!(points >= 1)) return -1;
  return static_cast<long>(points);
}

}  // namespace

std::string KDDevice::os() { return platform::DeviceProfile::current().systemName; }

std::string KDDevice::osVersion() { return platform::DeviceProfile::current().systemVersion; }

std::string KDDevice::madeForMachine(const std::string& machine) {
  auto it = modelNames().find(machine);
  if (it != modelNames().end()) return it->second;
  if (machine.rfind("iPad", 0) == 0) return "iPad";
  return "";
}

std::string KDDevice::made() { return madeForMachine(platform::DeviceProfile::current().machine); }

std::string KDDevice::carrierCode() { return platform::DeviceProfile::current().carrierCode(); }

std::string KDDevice::language() { return platform::DeviceProfile::current().languageCode(); }

std::string KDDevice::country() { return platform::DeviceProfile::current().countryCode(); }

std::string KDDevice::timeZone() { return platform::clock::deviceTimeZone(); }

long KDDevice::screenWidth() { return screenSide(platform::ui::Screen::mainScreen().bounds().size.width); }

long KDDevice::screenHeight() { return screenSide(platform::ui::Screen::mainScreen().bounds().size.height); }

std::string KDDevice::resolution() { return std::to_string(screenWidth()) + " * " + std::to_string(screenHeight()); }

std::string KDDevice::uuid() { return platform::DeviceProfile::deviceIdentifier(); }
