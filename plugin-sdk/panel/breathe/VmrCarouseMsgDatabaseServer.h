#pragma once
// The stored side of the breathe bar's operation messages, all in the plain
// user-defaults store: the last accepted reply body ("VelmoraBlueOperationInfo")
// with its data version, and the date of the last reply
// ("CarouseMessageRequestDate", synchronised when written). No table.
#include <optional>
#include <string>

#include "plugin-sdk/core/request/VmrUserDefaultsDateServer.h"

class VmrCarouseMsgDatabaseServer : public VmrUserDefaultsDateServer {
 public:
  static constexpr const char* kBodyKey = "VelmoraBlueOperationInfo";
  static constexpr const char* kRequestDateKey = "CarouseMessageRequestDate";

  VmrCarouseMsgDatabaseServer() : VmrUserDefaultsDateServer(kRequestDateKey) {}

  // The stored body's "dataVersion" when it is a non-empty text, else "".
  std::optional<std::string> dataVersion() override;
};
