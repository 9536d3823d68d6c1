#pragma once
// The device's model name and carrier.
#include <string>

class HardwareModel {
 public:
  // The model name for the machine identifier ("iPhone7,2" is "iPhone6");
  // "unkown" for one the table does not know. Computed once per process; any
  // thread may ask, also while the process exits (the answer is never destroyed).
  static std::string hardwareModel();
  // The carrier name shown in the status bar, or "".
  static std::string carrierName();
  // The table lookup behind hardwareModel.
  static std::string modelNameForMachine(const std::string& machine);
};
