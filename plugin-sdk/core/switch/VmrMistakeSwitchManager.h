#pragma once
// The fault-tolerance switch: asked at most once every 600 s (a stored date
// up to 10 minutes ahead holds it back too). An answer {"isOpen": "true" or
// "false"} switches the SDK on or off; an accepted answer stores its date and
// posts "VelmoraSwitchConfigNotification" on the main queue. When the request
// fails (transfer or envelope) the disaster switch file is fetched instead.
#include <memory>

#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/switch/VmrMistakeSwitchNetworkServer.h"
#include "plugin-sdk/core/switch/VmrSwitchDatabaseServer.h"

class VmrMistakeSwitchManager : public VmrModelManager {
 public:
  static constexpr double kInterval = 600;

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;

  bool checkIsDownloadData() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;
  void handleMistakeSwitchBodyData(const std::optional<platform::Json>& body);

 private:
  std::shared_ptr<VmrMistakeSwitchNetworkServer> network_;
  std::shared_ptr<VmrSwitchDatabaseServer> database_;
};
