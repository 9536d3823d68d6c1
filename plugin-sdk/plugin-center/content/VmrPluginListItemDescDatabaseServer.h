#pragma once
// The date of the last content reply that brought content
// ("PluginListItemDescRequestDate").
#include "plugin-sdk/core/request/VmrUserDefaultsDateServer.h"

class VmrPluginListItemDescDatabaseServer : public VmrUserDefaultsDateServer {
 public:
  static constexpr const char* kRequestDateKey = "PluginListItemDescRequestDate";
  VmrPluginListItemDescDatabaseServer() : VmrUserDefaultsDateServer(kRequestDateKey) {}
};
