/*
 * Stores the app catalogue as rows of text and turns them back into records. One column list
 * drives both the CREATE and the INSERT statement, so names, placeholders and bound values stay in
 * step. Records come in from a server list or from the bundled seed file, pass through insertRow
 * inside a transaction, and come out through queryAllAppItems. Seeding is guarded by a
 * process-wide mutex together with a stored flag.
 */
#include "plugin-sdk/plugin-center/apps/VmrAppListDatabaseServer.h"

#include "hybrid-framework/database/KVInterface_Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"

namespace {

using platform::Json;
using Server = VmrAppListDatabaseServer;

// The order here fixes the order of the placeholders and bound values in insertRow. Reading goes
// by name, so it does not depend on this order.
const std::vector<std::string>& columns() {
  static const std::vector<std::string> names = {"appId",       "bgImgs",    "appName", "appSize", "bgColor",
                                                 "description", "displayIndex", "imgId", "iosIsShow", "iosPkg",
                                                 "iosUrl",      "picSrc",    "updateTime"};
  return names;
}

// The separator is left out while the text is still empty, so the first part must not be empty.
// With "?" for each column this gives "?, ?, ?" and so on, with nothing trailing.
std::string joined(const std::string& separator, const std::function<std::string(const std::string&)>& part) {
  std::string text;
  for (const auto& column : columns()) text += (text.empty() ? "" : separator) + part(column);
  return text;
}

// Seeding runs one at a time in the process.
std::mutex& seedMutex() {
  // Allocated and never destroyed, so work still running on the global queue while the process
  // exits can still lock it.
  static auto* mutex = new std::mutex();
  return *mutex;
}

}  // namespace

// An existing table is left as it is: a name added to columns() does not reach a table made
// earlier, and insertRow, which names every column, would then fail on it.
bool VmrAppListDatabaseServer::createTable() {
  auto database = queue();
  if (!database) return false;
  const std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + kTableName + " (" +
                          joined(", ", [](const std::string& c) {
                            return c + (c == "appId" ? " TEXT PRIMARY KEY NOT NULL" : " TEXT");
                          }) +
                          ")";
  bool ok = false;
  database->inDatabase([&](const std::shared_ptr<KVInterface_Database>& db) { ok = db && db->executeUpdate(sql); });
  return ok;
}

// Must run inside a database block, since it works on the connection it is handed. It is a plain
// INSERT, so an appId already in the table breaks the primary key and gives false.
bool VmrAppListDatabaseServer::insertRow(KVInterface_Database& db, const VmrAppListItem& item) {
  static const std::string sql = std::string("INSERT INTO ") + kTableName + " (" +
                                 joined(", ", [](const std::string& c) { return c; }) + ") VALUES (" +
                                 joined(", ", [](const std::string&) { return "?"; }) + ")";
  KVDBValues values;
  for (const auto& column : columns()) {
    // The pictures are a list, not a single value, so they are written as JSON text. A field the
    // record does not know is bound as "".
    if (column == "bgImgs")
      values.emplace_back(item.bgImgs.empty() ? std::string()
                                              : platform::value::toJsonString(VmrAppBgImgItem::listToJson(item.bgImgs)));
    else
      values.emplace_back(platform::value::stringValue(item.valueForKey(column).value_or(Json(""))));
  }
  return db.executeUpdate(sql, values);
}

bool VmrAppListDatabaseServer::insertItem(const VmrAppListItem& item) {
  return runInTransaction([&](KVInterface_Database& db) { return insertRow(db, item); });
}

// Every object gets a transaction of its own and the result is ignored, so a duplicate id does not
// stop the objects after it.
void VmrAppListDatabaseServer::batchInsertItems(const Json& items) {
  if (!items.is_array()) return;
  for (const auto& object : items) insertItem(*VmrAppListItem::getInstanceFromJSONDictionary(object));
}

bool VmrAppListDatabaseServer::clearAllItems() { return runUpdate(std::string("DELETE FROM ") + kTableName); }

// Calls insertRow rather than insertItem so that the delete and all inserts share one transaction.
// An empty array is valid here and leaves an empty table.
bool VmrAppListDatabaseServer::replaceWithItems(const Json& items) {
  if (!items.is_array()) return false;
  return runInTransaction([&](KVInterface_Database& db) {
    if (!db.executeUpdate(std::string("DELETE FROM ") + kTableName)) return false;
    for (const auto& object : items) {
      auto item = VmrAppListItem::getInstanceFromJSONDictionary(object);
      // The old rows are already deleted, so a match can only be an earlier object of this list.
      // For ids a, b, a the third is skipped; inserting it would break the primary key and roll
      // back the whole list.
      if (db.executeQuery(std::string("SELECT 1 FROM ") + kTableName + " WHERE appId = ?", {item->appId})) continue;
      if (!insertRow(db, *item)) return false;
    }
    return true;
  });
}

// An empty result can mean an empty table, no database or a failed query; the caller cannot tell
// them apart.
Server::ItemList VmrAppListDatabaseServer::queryAllAppItems() {
  ItemList items;
  auto database = queue();
  if (!database) return items;
  database->inDatabase([&](const std::shared_ptr<KVInterface_Database>& db) {
    if (!db) return;
    auto rows = db->executeQuery(std::string("SELECT * FROM ") + kTableName);
    if (!rows) return;
    // The result already stands on its first row, so the row is read before next() is called; a
    // while loop would lose the first app.
    do {
      auto item = std::make_shared<VmrAppListItem>();
      for (const auto& name : VmrAppListItem::getAllProperties()) {
        // A record property without a column of its name keeps the value a new record has.
        const int column = rows->getColumnIndexByKey(name);
        if (column < 0) continue;
        const std::string text = rows->getStringValue(column).value_or("");
        if (name == "bgImgs")
          item->bgImgs = getVmrAppBgImgModelWithString(text);
        else
          item->setValueForKey(name, Json(text));
      }
      items.push_back(item);
    } while (rows->next());
    rows->close();
  });
  return items;
}

// Reverses what insertRow writes into bgImgs.
std::vector<VmrAppBgImgItem> VmrAppListDatabaseServer::getVmrAppBgImgModelWithString(const std::string& text) {
  if (text.empty()) return {};
  auto array = platform::value::parseJsonArray(text);
  return array ? VmrAppBgImgItem::listFromJson(*array) : std::vector<VmrAppBgImgItem>{};
}

Server::ItemList VmrAppListDatabaseServer::getLocalAppList() {
  ItemList items;
  std::string reason;
  auto list = readSeedArray(kSeedFileName, reason);
  if (!list) {
    VMR_LOG_WARNING("Error reading applist file. " + reason);
    return items;
  }
  for (const auto& object : *list) items.push_back(VmrAppListItem::getInstanceFromJSONDictionary(object));
  return items;
}

void VmrAppListDatabaseServer::loadLocalJsonAppListDataToDatabaseCallback(std::function<void()> completion) {
  // The server keeps no state of its own: the queue's work uses a server of its own.
  platform::DispatchQueue::global()->async([completion = std::move(completion)] {
    auto self = VmrDatabaseServer::create<VmrAppListDatabaseServer>();
    {
      std::lock_guard<std::mutex> lock(seedMutex());
      // Checked under the lock: a caller that waited for another seeding sees the flag it set and
      // returns without inserting or calling its completion.
      if (self->isLoadLocalJsonAppListData()) return;
      for (const auto& item : self->getLocalAppList()) self->insertItem(*item);
      // Set after the inserts and before the lock is released, so the next one to take the lock
      // finds the seeding finished.
      self->updateIsLoadLocalJsonAppListData(true);
    }
    if (completion) completion();
  });
}
