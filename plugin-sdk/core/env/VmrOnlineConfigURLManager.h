#pragma once
// The request configuration as a feature of the request layer: seeded from
// the resource bundle once per SDK version, downloaded at most once per
// calendar day (the device's time zone) by the file-data path.
//
// A download replaces the stored configuration only when it is usable: it
// parses within the XML facade's limits, its host element holds prd, stg1,
// stg2 and uat, and every child of its action element has a non-empty
// "action" and "host". Anything else (an HTML page answered with 200, a
// truncated file) keeps the file and the cached document, stores no date and
// is logged, so the next refresh tries again.
#include <memory>

#include "plugin-sdk/core/env/VmrOnlineConfigURLDatabaseServer.h"
#include "plugin-sdk/core/env/VmrOnlineConfigURLNetworkServer.h"
#include "plugin-sdk/core/request/VmrModelManager.h"

class VmrOnlineConfigURLManager : public VmrModelManager {
 public:
  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;

  // Seeds the local copy (the start-up calls it).
  void loadLocalXmlOnlineConfigData();

  bool checkIsDownloadData() override;
  void hanleResponseFileData(const std::optional<platform::Data>& data) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;

  static bool isUsableConfiguration(const platform::Data& contents);

 private:
  std::shared_ptr<VmrOnlineConfigURLDatabaseServer> configDatabase();

  std::shared_ptr<VmrOnlineConfigURLNetworkServer> network_;
  std::shared_ptr<VmrOnlineConfigURLDatabaseServer> database_;
};
