#pragma once
// The plug-in catalogue's refresh from the server (action 4) and its class
// getters. A reply whose "dataVersion" differs (ignoring letter case) from
// the stored one replaces the stored list (VmrPluginListDatabaseServer);
// then the tiles redraw ("VelmoraDrawMainViewNotification"), the personal
// centre re-reads its entries ("kVelmoraUserConfigInfoNotification"), the
// host hears onUpdatePluginModels, the "YZIP" plug-ins' packages are fetched
// ahead, and in every case with a list the operation tile's package is
// checked (VmrOperationPluginManager).
//
// Throttle: a request goes out 600 s after one that brought a list, 60 s
// after one that did not (a failure, an error code, an empty list), at once
// when none was made. Status and date: a reply with a list YES and now; an
// empty or missing list NO, the date kept; a failure NO and now.
//
// Deviations, where the plain rules would misbehave:
// - The two notifications and then the host's onUpdatePluginModels run
//   together on the main queue, after the list is stored.
// - A replacement that fails (the old list stays, see the store) keeps the
//   old data version, posts nothing and counts as a failure (NO and now), so
//   the list is asked again 60 s later.
//
// Requests start and replies are handled on the main thread (the request
// layer's delivery thread); the seed runs on a global queue and reports on
// the main queue.
#include <memory>
#include <string>
#include <vector>

#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListNetworkServer.h"

class VmrPluginListManager : public VmrModelManager {
 public:
  using Item = VmrPluginListDatabaseServer::Item;
  using ItemList = VmrPluginListDatabaseServer::ItemList;

  static constexpr const char* kDrawMainViewNotification = "VelmoraDrawMainViewNotification";
  static constexpr const char* kUserConfigInfoNotification = "kVelmoraUserConfigInfoNotification";
  static constexpr double kThrottleAfterList = 600;
  static constexpr double kThrottleAfterFailure = 60;

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;

  bool checkIsDownloadData() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void handlePluginListBodyData(const std::optional<platform::Json>& body);
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;
  // Starts the package check of the first operation tile of the tile wall, if any.
  void checkOperationPluginStatus(bool changed);
  // Seeds the store once; after a real seeding the tiles redraw, the
  // personal centre re-reads and the host hears onUpdatePluginModels.
  void loadLocalJsonPluginListDataToDatabase();
  void updateIsLoadLocalJsonPluginListData(bool loaded);
  void updatePluginListDataVersion(const std::string& version);

  // ---- the catalogue's getters, one store query each
  static ItemList getPluginList();
  static ItemList getFPluginList();
  static ItemList getPersonalCenterPluginList();
  static ItemList getParentPluginList();
  static bool isParentPluginWithParentPluginUid(const std::string& parentPluginUid);
  static ItemList getSubPluginListByParentPluginUid(const std::string& parentPluginUid);
  static ItemList getNewPluginList();
  static Item getPluginListItemPluginId(const std::string& pluginUid);

  // On the main queue: the two notifications, then the host's onUpdatePluginModels.
  static void postCatalogueChanged();

 private:
  std::shared_ptr<VmrPluginListDatabaseServer> store();
  void storeRequestOutcome(bool brought);

  std::shared_ptr<VmrPluginListNetworkServer> network_;
  std::shared_ptr<VmrPluginListDatabaseServer> database_;
};
