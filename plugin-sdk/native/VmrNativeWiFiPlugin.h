#pragma once
// What a host's native Wi-Fi plug-in offers the SDK: a controller class
// registered in the class registry under "JQWiFiViewController" (as this
// type), made with the native plug-in parameters and the environment number
// as text. This system registers none.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/ViewController.h"

class VmrNativeWiFiPlugin : public platform::ui::ViewController {
 public:
  static constexpr const char* kClassName = "JQWiFiViewController";
  // The controller to present (usually this one).
  virtual std::shared_ptr<platform::ui::ViewController> initWithRegisterInfo(const platform::Json& registerInfo,
                                                                             const std::string& environment) = 0;
};
