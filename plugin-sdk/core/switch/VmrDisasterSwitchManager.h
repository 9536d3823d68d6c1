#pragma once
// The disaster switch: an XML file whose `Velmora` element lists SDK version
// prefixes forbidden for every host (forbiddenSdkList) and, per host
// application (appList entries of appId, appIsOpen, appForbiddenSdkList),
// whether the SDK may run there and its own forbidden prefixes. A forbidden
// prefix V matches an SDK version that begins with V ignoring letter case (so
// 1.2 forbids 1.2, 1.2.5 and 1.20). Judging a version stores the state and
// posts "VelmoraSwitchConfigNotification" whenever the result differs from
// the current state; a list stops at its first forbidden entry. Fetched every
// time it is started; a failure leaves the state.
#include <memory>
#include <string>

#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/switch/VmrDisasterSwitchNetworkServer.h"
#include "plugin-sdk/core/switch/VmrSwitchDatabaseServer.h"

class VmrDisasterSwitchManager : public VmrModelManager {
 public:
  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;

  void hanleResponseFileData(const std::optional<platform::Data>& data) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;

  void parerDisasterSwitchXmlData(const std::optional<platform::Data>& data);
  // A single dictionary counts as a list of one; other kinds are ignored.
  void handleVersonInfo(const platform::Json* versions);
  void handleAppSwitchWithXML(const platform::Json* apps);
  void handleAppItemVersionInfo(const platform::Json& app);
  // YES when the version is allowed; stores and announces a change of state.
  bool judgeDisasterVersion(const std::string& version);

 private:
  std::shared_ptr<VmrDisasterSwitchNetworkServer> network_;
  std::shared_ptr<VmrSwitchDatabaseServer> database_;
};
