#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"

#include <algorithm>
#include <unordered_set>

#include "hybrid-framework/database/KVInterface_Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrLog.h"

namespace {

using platform::Json;
using Server = VmrPluginListDatabaseServer;

// The table's columns in their order.
const std::vector<std::string>& columns() {
  static const std::vector<std::string> names = {
      "pluginUid",  "bgImgs",      "iconType",          "iconTimeSpan", "iconStartTime",
      "iconEndTime", "iconVersion", "iconColor",        "iconImg",      "shape",
      "title",      "detail",      "titleColor",        "detailColor",  "category",
      "updatedDate", "h5BaseUrl",  "h5Cacheable",       "url",          "colSpan",
      "hasMessage", "needLogin",   "alias",             "parentPluginUid", "url4BadNetWork",
      "lastDownloadHtmlCacheVersionFileTime", "type",   "orderIndex",   "isOperationMagnet",
      "messageUrl", "displayScenarios", "isHide",       "isNewPlugin",  "pluginVersion",
  };
  return names;
}

// For each column, the position of the record's property of that name in the
// declared order (past the end when the record has none).
const std::vector<std::size_t>& propertyOfColumn() {
  static const std::vector<std::size_t> positions = [] {
    const auto& names = VmrPluginListItem::getAllProperties();
    std::vector<std::size_t> out;
    for (const auto& column : columns())
      out.push_back(static_cast<std::size_t>(std::find(names.begin(), names.end(), column) - names.begin()));
    return out;
  }();
  return positions;
}

const std::string& createStatement() {
  static const std::string sql = [] {
    std::string text = std::string("CREATE TABLE IF NOT EXISTS ") + Server::kTableName + " (";
    for (const auto& column : columns()) {
      if (column != "pluginUid") text += ", ";
      text += column;
      if (column == "pluginUid")
        text += " TEXT PRIMARY KEY NOT NULL";
      else if (column == "orderIndex")
        text += " INTEGER";
      else
        text += " TEXT";
    }
    return text + ")";
  }();
  return sql;
}

const std::string& insertStatement() {
  static const std::string sql = [] {
    std::string names, marks;
    for (const auto& column : columns()) {
      names += (names.empty() ? "" : ", ") + column;
      marks += marks.empty() ? "?" : ", ?";
    }
    return std::string("INSERT INTO ") + Server::kTableName + " (" + names + ") VALUES (" + marks + ")";
  }();
  return sql;
}

std::string selectWhere(const std::string& condition) {
  return std::string("SELECT * FROM ") + Server::kTableName + (condition.empty() ? "" : " WHERE " + condition) +
         " ORDER BY orderIndex, rowid";
}

std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }

// The records of a result set: every field from the column of its name
// (the columns are looked up once for all rows).
Server::ItemList itemsFromRows(KVDataBaseResultSet& rows) {
  const auto& names = VmrPluginListItem::getAllProperties();
  const auto& table = VmrPluginListItem::propertyTable();
  std::vector<int> columnOf(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) columnOf[i] = rows.getColumnIndexByKey(names[i]);
  Server::ItemList items;
  do {
    auto item = std::make_shared<VmrPluginListItem>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int column = columnOf[i];
      if (column < 0) continue;
      if (names[i] == "orderIndex") {
        item->orderIndex = std::to_string(rows.getInt64Value(column));
        continue;
      }
      if (std::string* field = table.textAt(*item, i)) {
        rows.readStringValue(column, *field);
        continue;
      }
      std::string text = rows.getStringValue(column).value_or("");
      if (names[i] == "bgImgs")
        item->bgImgs = {std::move(text)};
      else
        table.setAt(*item, i, Json(std::move(text)));
    }
    items.push_back(std::move(item));
  } while (rows.next());
  return items;
}

bool isText(const Json& object, const char* key, const char* text) {
  const Json* value = platform::value::find(object, key);
  return value && value->is_string() && value->get<std::string>() == text;
}

}  // namespace

std::shared_ptr<VmrPluginListDatabaseServer> VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer() {
  static platform::ProcessInstance<VmrPluginListDatabaseServer> instance;
  bool made = false;
  auto server = instance.get([] { return std::shared_ptr<Server>(new Server()); }, &made);
  if (made) server->createTable();
  return server;
}

bool VmrPluginListDatabaseServer::createTable() {
  auto database = queue();
  if (!database) return false;
  const bool stale = pluginListTableVersion().value_or("") != kTableVersion;
  bool ok = false;
  database->inDatabase([&](const std::shared_ptr<KVInterface_Database>& db) {
    if (!db) return;
    if (stale) db->executeUpdate(std::string("DROP TABLE IF EXISTS ") + kTableName);
    ok = db->executeUpdate(createStatement());
  });
  if (stale && ok) updatePluginListTableVersion(kTableVersion);
  return ok;
}

bool VmrPluginListDatabaseServer::dropTable() { return runUpdate(std::string("DROP TABLE ") + kTableName); }

bool VmrPluginListDatabaseServer::insertRow(KVInterface_Database& db, const VmrPluginListItem& item,
                                            long long orderIndex) {
  const auto& table = VmrPluginListItem::propertyTable();
  KVDBValues values;
  values.reserve(columns().size());
  for (std::size_t c = 0; c < columns().size(); ++c) {
    const std::string& column = columns()[c];
    if (column == "orderIndex")
      values.emplace_back(orderIndex);
    else if (column == "bgImgs")
      values.emplace_back(item.firstBgImg());
    else if (const std::string* text = table.textAt(item, propertyOfColumn()[c]))
      values.emplace_back(*text);
    else
      values.emplace_back(platform::value::stringValue(item.valueForKey(column).value_or(Json(""))));
  }
  return db.executeUpdate(insertStatement(), values);
}

bool VmrPluginListDatabaseServer::insertItem(const VmrPluginListItem& item) {
  return runInTransaction([&](KVInterface_Database& db) {
    auto count = db.executeQuery(std::string("SELECT count(*) FROM ") + kTableName);
    return insertRow(db, item, (count ? count->getInt64Value(0) : 0) + 1);
  });
}

bool VmrPluginListDatabaseServer::clearAllItems() { return clearDataWithSql(std::string("DELETE FROM ") + kTableName); }

bool VmrPluginListDatabaseServer::clearNotPersonalCenterItems() {
  return clearDataWithSql(std::string("DELETE FROM ") + kTableName + " WHERE displayScenarios != 'P'");
}

bool VmrPluginListDatabaseServer::clearDataWithSql(const std::string& sql) { return runUpdate(sql); }

Server::ItemList VmrPluginListDatabaseServer::queryPluginListWithSQL(const std::string& sql,
                                                                     const KVDBValues& values) {
  ItemList items;
  auto database = queue();
  if (!database) return items;
  database->inDatabase([&](const std::shared_ptr<KVInterface_Database>& db) {
    if (!db) return;
    auto rows = db->executeQuery(sql, values);
    if (!rows) return;
    items = itemsFromRows(*rows);
    rows->close();
  });
  return items;
}

Server::ItemList VmrPluginListDatabaseServer::queryAllPluginItems() { return queryPluginListWithSQL(selectWhere("")); }

Server::ItemList VmrPluginListDatabaseServer::queryParentPluginList() {
  return queryPluginListWithSQL(
      selectWhere("parentPluginUid = '' AND displayScenarios != 'F' AND displayScenarios != 'P'"));
}

Server::ItemList VmrPluginListDatabaseServer::queryFPluginList() {
  return queryPluginListWithSQL(selectWhere("displayScenarios = 'F'"));
}

Server::ItemList VmrPluginListDatabaseServer::queryPersonalCenterPluginList() {
  return queryPluginListWithSQL(selectWhere("displayScenarios = 'P' AND isHide = 'N'"));
}

Server::ItemList VmrPluginListDatabaseServer::querySubPluginListWithParentPluginUid(
    const std::string& parentPluginUid) {
  return queryPluginListWithSQL(selectWhere("parentPluginUid = ? AND displayScenarios != 'F'"), {parentPluginUid});
}

bool VmrPluginListDatabaseServer::isParentPluginWithParentPluginUid(const std::string& parentPluginUid) {
  // Whether the members' query finds a row, asked without reading the rows:
  // every tile asks it when its red point is made.
  bool found = false;
  auto database = queue();
  if (!database) return false;
  database->inDatabase([&](const std::shared_ptr<KVInterface_Database>& db) {
    found = db && db->findsRow(std::string("SELECT 1 FROM ") + kTableName +
                                   " WHERE parentPluginUid = ? AND displayScenarios != 'F' LIMIT 1",
                               {parentPluginUid});
  });
  return found;
}

Server::Item VmrPluginListDatabaseServer::queryPluginListItemWithPluginId(const std::string& pluginUid) {
  auto items = queryPluginListWithSQL(selectWhere("pluginUid = ?"), {pluginUid});
  return items.empty() ? nullptr : items.front();
}

Server::ItemList VmrPluginListDatabaseServer::queryNewPluginList() {
  return queryPluginListWithSQL(selectWhere("isNewPlugin = 'Y'"));
}

bool VmrPluginListDatabaseServer::replaceWithItems(const Json& items) {
  if (!items.is_array()) return false;
  bool withPersonalCentre = false;
  for (const auto& object : items) withPersonalCentre = withPersonalCentre || isText(object, "displayScenarios", "P");
  return runInTransaction([&](KVInterface_Database& db) {
    // The numbering goes on after the rows that stay, and an id already there
    // (a kept row's or an earlier one of this list) keeps its first row: both
    // are known from one read of the kept ids, not a count and a probe a row.
    std::unordered_set<std::string> ids;
    long long rows = 0;
    auto insert = [&](const VmrPluginListItem& item) {
      if (!ids.insert(item.pluginUid).second) return true;  // a duplicate id: the first stays
      if (!insertRow(db, item, rows + 1)) return false;
      ++rows;
      return true;
    };
    if (withPersonalCentre) {
      VMR_LOG("插件列表有更新并且有个人中心豆子清空插件列表数据");
      if (!db.executeUpdate(std::string("DELETE FROM ") + kTableName)) return false;
    } else {
      VMR_LOG("插件列表有更新但是网络返回没有配个人中心豆子，不清空数据库里个人中心豆子");
      if (!db.executeUpdate(std::string("DELETE FROM ") + kTableName + " WHERE displayScenarios != 'P'")) return false;
      if (auto kept = db.executeQuery(std::string("SELECT pluginUid FROM ") + kTableName)) {
        do {
          ids.insert(kept->getStringValue(0).value_or(""));
          ++rows;
        } while (kept->next());
      }
    }
    bool operationTileKept = false;
    for (const auto& object : items) {
      auto parent = VmrPluginListItem::getInstanceFromJSONDataDicionary(object);
      if (!operationTileKept && platform::text::equalsIgnoreCase(parent->isOperationMagnet, "Y"))
        operationTileKept = true;
      else
        parent->isOperationMagnet = "N";
      if (!insert(*parent)) return false;
      const Json* members = platform::value::find(object, "pluginSet");
      if (!members || !members->is_array()) continue;
      for (const auto& element : *members) {
        auto member = VmrPluginListItem::getInstanceFromJSONDataDicionary(element);
        member->parentPluginUid = parent->pluginUid;
        if (!insert(*member)) return false;
      }
    }
    return true;
  });
}

bool VmrPluginListDatabaseServer::pluginListRequestStatus() { return defaults()->boolForKey(kRequestStatusKey); }

void VmrPluginListDatabaseServer::updatePluginListRequestStatus(bool status) {
  defaults()->setBool(status, kRequestStatusKey);
  defaults()->synchronize();
}

std::optional<std::string> VmrPluginListDatabaseServer::pluginListTableVersion() {
  return defaults()->stringForKey(kTableVersionKey);
}

void VmrPluginListDatabaseServer::updatePluginListTableVersion(const std::string& version) {
  defaults()->setString(version, kTableVersionKey);
  defaults()->synchronize();
}

std::vector<std::string> VmrPluginListDatabaseServer::seedFileNames() {
  std::vector<std::string> names;
  const std::string appId = VelmoraLib::share()->appInfo()->appId;
  const bool safe = appId.find('/') == std::string::npos && appId.find('\\') == std::string::npos &&
                    appId.find("..") == std::string::npos;
  if (safe) names.push_back(appId + "_PluginList.json");
  const unsigned env = VmrEnvTools::sharedVmrEnvTools()->envFlag();
  names.push_back(env == 1 || env == 2 ? "Default_PluginList_test.json" : "Default_PluginList.json");
  return names;
}

Server::ItemList VmrPluginListDatabaseServer::getLocalPluginList() {
  ItemList items;
  std::optional<Json> list;
  std::string reason;
  for (const auto& name : seedFileNames()) {
    list = readSeedArray(name, reason);
    if (list) break;
  }
  if (!list) {
    VMR_LOG_WARNING("Error reading pluginList file. " + reason);
    return items;
  }
  for (const auto& object : *list) {
    auto parent = VmrPluginListItem::getInstanceFromJSONDataDicionary(object);
    items.push_back(parent);
    const Json* members = platform::value::find(object, "pluginSet");
    if (!members || !members->is_array()) continue;
    for (const auto& element : *members) {
      auto member = VmrPluginListItem::getInstanceFromJSONDataDicionary(element);
      member->parentPluginUid = parent->pluginUid;
      items.push_back(member);
    }
  }
  return items;
}

void VmrPluginListDatabaseServer::loadLocalJsonPluginListDataToDatabaseCallback(std::function<void()> completion) {
  auto self = sharedVmrPluginDatabaseServer();
  platform::DispatchQueue::global()->async([self, completion = std::move(completion)] {
    {
      std::lock_guard<std::mutex> lock(self->seedMutex_);
      if (self->isLoadLocalJsonPluginListData()) return;
      self->seedOnce();
    }
    if (completion) completion();
  });
}

void VmrPluginListDatabaseServer::seedOnce() {
  // The global state is a main-thread object: the mark goes there first, so it
  // is set before anything the completion sends to the main queue.
  platform::onMain([] { VmrGlobalVar::sharedVmrGlobalVar()->setIsPluginListLocalData(true); });
  for (const auto& item : getLocalPluginList()) insertItem(*item);
  updateIsLoadLocalJsonPluginListData(true);
}
