#pragma once
// The date of the last common configuration ("VelmoraRequestConfigDate").
#include "plugin-sdk/core/request/VmrUserDefaultsDateServer.h"

class VmrCommonConfigDatabaseServer : public VmrUserDefaultsDateServer {
 public:
  VmrCommonConfigDatabaseServer() : VmrUserDefaultsDateServer("VelmoraRequestConfigDate") {}
};
