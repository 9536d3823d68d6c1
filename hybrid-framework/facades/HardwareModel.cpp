#include "hybrid-framework/facades/HardwareModel.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/ProcessServices.h"

namespace {

// The model, worked out once per process (once per test). Process-wide state
// is never destroyed: a download task's worker thread may ask for the model
// while the process exits, after static destructors have begun, so the state
// lives on the heap for good and only the process start-over clears it.
struct ModelState {
  std::mutex mutex;
  std::optional<std::string> model;
};

ModelState& modelState() {
  static ModelState* state = [] {
    auto* s = new ModelState();
    platform::ProcessServices::add([s] {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->model.reset();
    });
    return s;
  }();
  return *state;
}

}  // namespace

std::string HardwareModel::modelNameForMachine(const std::string& machine) {
  // Never destroyed, as the model above.
  static const auto& names = *new const std::map<std::string, std::string>{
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
  auto& state = modelState();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.model) state.model = modelNameForMachine(platform::DeviceProfile::current().machine);
  return *state.model;
}

std::string HardwareModel::carrierName() { return platform::DeviceProfile::current().carrierName; }
