// The plug-in catalogue's table with 200 plug-ins of 34 text fields each,
// each operation beside its floor, the same work through bare sqlite3
// prepared statements on a file of the same table:
// - replacing the catalogue by a parsed server list (records made from the
//   JSON objects, the old rows deleted and 200 rows inserted in one
//   transaction; the store also counts the rows for each order index and
//   looks for a duplicate id) beside deleting and inserting the same 34
//   columns from the same parsed objects in one transaction;
// - reading the tile wall back as records (the rows ordered by their index,
//   each mapped to a VmrPluginListItem) beside stepping the same query and
//   copying the 34 columns' texts.
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"

namespace {

using platform::Json;

constexpr int kPlugins = 200;

const std::vector<std::string>& columns() {
  static const std::vector<std::string> names = VmrPluginListItem::getAllProperties();
  return names;
}

// A server list of 200 plug-ins, every field a text.
const Json& catalogue() {
  static const Json list = [] {
    Json array = Json::array();
    for (int i = 0; i < kPlugins; ++i) {
      Json object = Json::object();
      for (const auto& name : columns()) {
        if (name == "bgImgs")
          object[name] = Json::array({"https://img.example/" + std::to_string(i) + ".png"});
        else if (name == "pluginUid")
          object[name] = "PLG_" + std::to_string(i);
        else if (name == "parentPluginUid" || name == "displayScenarios" || name == "orderIndex")
          continue;
        else
          object[name] = name + " " + std::to_string(i) + " 保险";
      }
      array.push_back(object);
    }
    return array;
  }();
  return list;
}

std::string sqlitePath() { return platform::sandbox::tmp() + "/floor.sqlite"; }

sqlite3* openFloor() {
  sqlite3* db = nullptr;
  if (sqlite3_open(sqlitePath().c_str(), &db) != SQLITE_OK) std::abort();
  std::string create = "CREATE TABLE IF NOT EXISTS VmrPluginList (";
  for (const auto& name : columns())
    create += (name == "pluginUid" ? "" : ", ") + name +
              (name == "pluginUid" ? " TEXT PRIMARY KEY NOT NULL" : name == "orderIndex" ? " INTEGER" : " TEXT");
  create += ")";
  sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  return db;
}

void insertFloor(sqlite3* db) {
  std::string names, marks;
  for (const auto& name : columns()) {
    names += (names.empty() ? "" : ", ") + name;
    marks += marks.empty() ? "?" : ", ?";
  }
  const std::string sql = "INSERT INTO VmrPluginList (" + names + ") VALUES (" + marks + ")";
  sqlite3_stmt* insert = nullptr;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "DELETE FROM VmrPluginList", nullptr, nullptr, nullptr);
  sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
  int index = 0;
  for (const auto& object : catalogue()) {
    ++index;
    int column = 0;
    for (const auto& name : columns()) {
      ++column;
      if (name == "orderIndex") {
        sqlite3_bind_int(insert, column, index);
        continue;
      }
      auto it = object.find(name);
      std::string text;
      if (it != object.end()) text = it->is_array() ? it->front().get<std::string>() : it->get<std::string>();
      sqlite3_bind_text(insert, column, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_ReplaceCatalogue_BareSqlite(benchmark::State& state) {
  sqlite3* db = openFloor();
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    insertFloor(db);
    time.stop();
  }
  sqlite3_close(db);
  time.keepAsFloor(state, 0);
  state.SetItemsProcessed(state.iterations() * kPlugins);
}

void BM_ReplaceCatalogue_Store(benchmark::State& state) {
  auto store = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    if (!store->replaceWithItems(catalogue())) state.SkipWithError("the replacement failed");
    time.stop();
  }
  time.reportOverFloor(state, 0);
  state.SetItemsProcessed(state.iterations() * kPlugins);
}

void BM_ReadTileWall_BareSqlite(benchmark::State& state) {
  sqlite3* db = openFloor();
  insertFloor(db);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT * FROM VmrPluginList WHERE parentPluginUid = '' AND displayScenarios != 'F' AND "
                     "displayScenarios != 'P' ORDER BY orderIndex, rowid",
                     -1, &select, nullptr);
  bench::WallTime time;
  std::size_t rows = 0;
  for (auto _ : state) {
    time.start();
    std::vector<std::vector<std::string>> read;
    while (sqlite3_step(select) == SQLITE_ROW) {
      std::vector<std::string> row;
      const int count = sqlite3_column_count(select);
      for (int column = 0; column < count; ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
        row.emplace_back(text ? text : "");
      }
      read.push_back(std::move(row));
    }
    sqlite3_reset(select);
    rows = read.size();
    benchmark::DoNotOptimize(read);
    time.stop();
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  if (rows != kPlugins) state.SkipWithError("the floor read the wrong rows");
  time.keepAsFloor(state, 1);
  state.SetItemsProcessed(state.iterations() * kPlugins);
}

void BM_ReadTileWall_Store(benchmark::State& state) {
  auto store = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
  store->replaceWithItems(catalogue());
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    auto items = store->queryParentPluginList();
    if (items.size() != kPlugins) state.SkipWithError("the store read the wrong rows");
    benchmark::DoNotOptimize(items);
    time.stop();
  }
  time.reportOverFloor(state, 1);
  state.SetItemsProcessed(state.iterations() * kPlugins);
}

}  // namespace

BENCHMARK(BM_ReplaceCatalogue_BareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplaceCatalogue_Store)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTileWall_BareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTileWall_Store)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "plugincenter", [] {
    platform::RunLoop::main();
    return true;
  });
}
