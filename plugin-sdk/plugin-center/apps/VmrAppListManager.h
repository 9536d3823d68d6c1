#pragma once
// The app catalogue's refresh from the server (action 0), at most once per
// calendar day (the device's time zone) after a reply with a list; a failure
// or an empty list leaves the date, so the next refresh asks again. A reply
// whose "dataVersion" differs (ignoring case) from the stored one replaces
// the table; then "VelmoraGetAppListNotification" goes out on the main queue.
// Also the one-time seed from the bundle, announced the same way.
//
// A replacement that fails (the old list stays, see the store) keeps the old
// version and stores no date, so the next refresh asks again. Requests start
// and replies are handled on the main thread.
#include <memory>

#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListDatabaseServer.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListNetworkServer.h"

class VmrAppListManager : public VmrModelManager {
 public:
  static constexpr const char* kGetAppListNotification = "VelmoraGetAppListNotification";

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;

  bool checkIsDownloadData() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void handleAppListBodyData(const std::optional<platform::Json>& body);
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;
  void loadLocalJsonAppListDataToDatabase();
  void updateIsLoadLocalJsonAppListData(bool loaded);
  // The stored apps (the pattern's queryAllItems, typed).
  VmrAppListDatabaseServer::ItemList queryAllAppItems();

  static void postAppListNotification();

 private:
  std::shared_ptr<VmrAppListDatabaseServer> store();

  std::shared_ptr<VmrAppListNetworkServer> network_;
  std::shared_ptr<VmrAppListDatabaseServer> database_;
};
