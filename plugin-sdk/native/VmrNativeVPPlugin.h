#pragma once
// What a host's native VP plug-in offers the SDK: a controller class
// registered in the class registry under "VmrVPViewController" (as this
// type) that takes the native plug-in parameters and the environment number
// as text before it is presented. This system registers none.
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/ViewController.h"

class VmrNativeVPPlugin : public platform::ui::ViewController {
 public:
  static constexpr const char* kClassName = "VmrVPViewController";
  virtual void setParamDict(const platform::Json& paramDict) = 0;
  virtual void setEnvironment(const std::string& environment) = 0;
};
