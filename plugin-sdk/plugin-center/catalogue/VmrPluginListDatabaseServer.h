#pragma once
// The plug-in catalogue in the table "VmrPluginList" of the SDK database
// (VmrCatalogueDatabaseServer): the list queries of the system (all plug-ins, the
// tile wall's parents, host-only plug-ins, personal-centre entries, a
// parent's group, new plug-ins, one plug-in by id), the replacement by a
// new server list, the one-time seed from the SDK's resource bundle, and the
// list's bookkeeping values in the user defaults. Records are
// VmrPluginListItem; a column holds its field's text (`bgImgs` its first
// picture, `orderIndex` an integer), never NULL.
//
// A row's `orderIndex` is the number of rows present when it is inserted,
// plus 1, so rows number in insertion order, after the rows that stay.
// Values from outside reach SQL only as bound values; comparisons in SQL are
// exact ("F", "P", "N", "Y").
//
// Deviations, where the plain rules would misbehave:
// - A new list replaces the rows in one transaction: a duplicate id inside it
//   is skipped (the first kept); any other failed statement rolls the whole
//   replacement back, so readers never see a half-replaced table and a failed
//   list leaves the old one (the caller then keeps the old data version).
// - Seeding runs one at a time, so two quick starts do not both seed.
// - A host app id holding "/", "\\" or ".." names no seed file.
//
// One shared instance; every statement runs synchronously on the database's
// serial queue, so it is safe from any thread (the caller waits). Failed
// statements answer NO or nothing; they are not logged.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hybrid-framework/database/KVDBValue.h"
#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/plugin-center/catalogue/VmrCatalogueDatabaseServer.h"

class KVInterface_Database;

class VmrPluginListDatabaseServer : public VmrCatalogueDatabaseServer {
 public:
  using Item = std::shared_ptr<VmrPluginListItem>;
  using ItemList = std::vector<Item>;

  static constexpr const char* kTableName = "VmrPluginList";
  static constexpr const char* kTableVersion = "1.0";
  // User defaults.
  static constexpr const char* kTableVersionKey = "VelmoraPluginListVersion";
  static constexpr const char* kDataVersionKey = "VelmoraPluginListDataVersion";
  static constexpr const char* kRequestDateKey = "VelmoraRequestPluginListDate";
  static constexpr const char* kRequestStatusKey = "VelmoraRequestAppListStatus";
  static constexpr const char* kSeedLoadedKey = "VelmoraIsLoadLocalJsonPluginListData";

  // The shared instance; its table is made when it is made.
  static std::shared_ptr<VmrPluginListDatabaseServer> sharedVmrPluginDatabaseServer();

  // Drops the table first when the stored table version is not "1.0" (and
  // stores "1.0"), then creates it when missing; one database block.
  bool createTable() override;
  bool dropTable() override;
  // One row in one transaction; NO for an id already present or a failed statement.
  bool insertItem(const VmrPluginListItem& item);
  bool clearAllItems() override;
  // Deletes every row whose `displayScenarios` is not "P".
  bool clearNotPersonalCenterItems();
  bool clearDataWithSql(const std::string& sql);

  // Every row by `orderIndex` (the pattern's queryAllItems, typed).
  ItemList queryAllPluginItems();
  // Top-level rows whose `displayScenarios` is neither "F" nor "P": the tile wall.
  ItemList queryParentPluginList();
  ItemList queryFPluginList();
  // "P" rows whose `isHide` is "N".
  ItemList queryPersonalCenterPluginList();
  // A parent's members, "F" rows left out.
  ItemList querySubPluginListWithParentPluginUid(const std::string& parentPluginUid);
  bool isParentPluginWithParentPluginUid(const std::string& parentPluginUid);
  Item queryPluginListItemWithPluginId(const std::string& pluginUid);
  ItemList queryNewPluginList();
  // The rows of a query (with its bound values) as records.
  ItemList queryPluginListWithSQL(const std::string& sql, const KVDBValues& values = {});

  // Replaces the rows by a server list (an array of plug-in objects, groups
  // under "pluginSet"): a list with a top-level "P" object replaces every row,
  // one without keeps the "P" rows; the first top-level operation tile keeps
  // its "Y" and every other top-level object gets "N" (members keep theirs);
  // members follow their parent with its id as `parentPluginUid`. NO, the old
  // rows kept, when the list is no array or a statement fails.
  bool replaceWithItems(const platform::Json& items);
  void updateTableWithItems(const platform::Json& items) override { replaceWithItems(items); }

  bool pluginListRequestStatus();
  void updatePluginListRequestStatus(bool status);
  bool isLoadLocalJsonPluginListData() const { return isSeedLoaded(); }
  void updateIsLoadLocalJsonPluginListData(bool loaded) { updateIsSeedLoaded(loaded); }
  std::optional<std::string> pluginListTableVersion();
  void updatePluginListTableVersion(const std::string& version);

  // The seed file's records, members right after their parent: "<appId>_PluginList.json",
  // else "Default_PluginList.json" (environments 0 and 3) or
  // "Default_PluginList_test.json" (1 and 2). Empty when it cannot be read.
  ItemList getLocalPluginList();
  // The seed file's name for the host's app id and environment.
  static std::vector<std::string> seedFileNames();

  // On a global queue, once per install: marks the tiles as seed data,
  // inserts the seed's records (the table is not cleared), sets the seed
  // flag and calls the completion there. Nothing, and no call, once seeded.
  void loadLocalJsonPluginListDataToDatabaseCallback(std::function<void()> completion);

  VmrPluginListDatabaseServer(const VmrPluginListDatabaseServer&) = delete;
  VmrPluginListDatabaseServer& operator=(const VmrPluginListDatabaseServer&) = delete;

 private:
  VmrPluginListDatabaseServer() : VmrCatalogueDatabaseServer({kDataVersionKey, kRequestDateKey, kSeedLoadedKey}) {}
  // Inserts the record with the order index given on an open database; the
  // caller holds the transaction.
  static bool insertRow(KVInterface_Database& db, const VmrPluginListItem& item, long long orderIndex);
  void seedOnce();

  std::mutex seedMutex_;
};
