#pragma once
// The app catalogue in the table "VmrAppList" of the SDK database
// (VmrCatalogueDatabaseServer): 13 text columns named after the record's fields
// (`appId` the primary key; `bgImgs` the JSON text of the card's pictures,
// "" without), the one-time seed "appList.json" of the SDK's resource bundle
// and the list's bookkeeping values in the user defaults. The table has no
// version of its own and is never dropped.
//
// Deviations, where the plain rules would misbehave:
// - A new list replaces the rows in one transaction: a duplicate id inside
//   it is skipped (the first kept); any other failed statement rolls it back
//   and leaves the old list.
// - Seeding runs one at a time.
//
// Every statement runs synchronously on the database's serial queue, so it
// is safe from any thread; failed statements answer NO and are not logged.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrAppListItem.h"
#include "plugin-sdk/plugin-center/catalogue/VmrCatalogueDatabaseServer.h"

class KVInterface_Database;

class VmrAppListDatabaseServer : public VmrCatalogueDatabaseServer {
 public:
  using Item = std::shared_ptr<VmrAppListItem>;
  using ItemList = std::vector<Item>;

  static constexpr const char* kTableName = "VmrAppList";
  static constexpr const char* kDataVersionKey = "VelmoraAppListDataVersion";
  static constexpr const char* kRequestDateKey = "VelmoraRequestAppListDate";
  static constexpr const char* kSeedLoadedKey = "VelmoraIsLoadLocalJsonAppListData";
  static constexpr const char* kSeedFileName = "appList.json";

  VmrAppListDatabaseServer() : VmrCatalogueDatabaseServer({kDataVersionKey, kRequestDateKey, kSeedLoadedKey}) {}

  bool createTable() override;
  // One row in one transaction; NO for an id already present or a failed statement.
  bool insertItem(const VmrAppListItem& item);
  // A record of each object, inserted in order.
  void batchInsertItems(const platform::Json& items) override;
  bool clearAllItems() override;
  // Every row in the table's order (the pattern's queryAllItems, typed).
  ItemList queryAllAppItems();
  // Replaces the rows by a server list; NO, the old rows kept, when the list
  // is no array or a statement fails.
  bool replaceWithItems(const platform::Json& items);
  void updateTableWithItems(const platform::Json& items) override { replaceWithItems(items); }

  bool isLoadLocalJsonAppListData() const { return isSeedLoaded(); }
  void updateIsLoadLocalJsonAppListData(bool loaded) { updateIsSeedLoaded(loaded); }

  // The seed's records in file order; empty when it cannot be read.
  ItemList getLocalAppList();
  // The pictures of a JSON text of picture objects; empty for "", a text that
  // is no JSON array, or an empty array.
  static std::vector<VmrAppBgImgItem> getVmrAppBgImgModelWithString(const std::string& text);
  // On a global queue, once per install: inserts the seed's records (the
  // table is not cleared), sets the seed flag and calls the completion there.
  // Nothing, and no call, once seeded.
  void loadLocalJsonAppListDataToDatabaseCallback(std::function<void()> completion);

 private:
  static bool insertRow(KVInterface_Database& db, const VmrAppListItem& item);
};
