#pragma once
// The stored request configuration: the date of the last download
// ("VelmoraRequestOnlineConfigURLDate"), the local copy, and its seeding from
// the resource bundle once per SDK version ("VelmoraSdkVersionData").
#include "plugin-sdk/core/request/VmrUserDefaultsDateServer.h"

class VmrOnlineConfigURLDatabaseServer : public VmrUserDefaultsDateServer {
 public:
  VmrOnlineConfigURLDatabaseServer() : VmrUserDefaultsDateServer("VelmoraRequestOnlineConfigURLDate") {}

  // Copies the bundle's seed over the local copy (atomically) unless the seed
  // of this SDK version is already there; a failure stores no version, so
  // the next start tries again.
  void loadLocalXmlOnlineConfigDataToDatabase();
  // Replaces the local copy with a downloaded one, atomically; the cached
  // document is dropped so the next lookup reads the new file.
  bool replaceLocalCopy(const platform::Data& contents);
};
