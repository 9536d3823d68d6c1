// The plug-in catalogue's table with 200, 2,000 and 20,000 plug-ins of 34
// text fields each, each operation beside its floor at the same size, the
// same work through bare sqlite3 prepared statements on a file of the same
// table:
// - replacing the catalogue by a parsed server list (records made from the
//   JSON objects, the old rows deleted and the rows inserted in one
//   transaction; the store also reads the ids of the rows it keeps, to number
//   on after them and keep out duplicates) beside deleting and inserting the
//   same 34 columns from the same parsed objects in one transaction. The
//   floor leaves out: making the records from the JSON objects (about a
//   third of the store's instructions), the database queue's hand-off to its
//   serial queue and back, and the UTF-16 texts the store's file holds (the
//   floor's file is UTF-8, so its texts go in without conversion);
// - reading the tile wall back as records (the rows ordered by their index,
//   each mapped to a VmrPluginListItem) beside stepping the same query and
//   copying the 34 columns' texts (the floor leaves out the records, the
//   queue's hand-off and the UTF-16 to UTF-8 conversion).
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"

namespace {

using platform::Json;

int sizeOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

const std::vector<std::string>& columns() {
  static const std::vector<std::string> names = VmrPluginListItem::getAllProperties();
  return names;
}

// A server list of `plugins` plug-ins, every field a text.
const Json& catalogue(int plugins) {
  static std::map<int, Json> lists;
  Json& list = lists[plugins];
  if (list.is_null()) {
    Json array = Json::array();
    for (int i = 0; i < plugins; ++i) {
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
    list = std::move(array);
  }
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

void insertFloor(sqlite3* db, int plugins) {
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
  for (const auto& object : catalogue(plugins)) {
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
    insertFloor(db, sizeOf(state));
    time.stop();
  }
  sqlite3_close(db);
  time.keepAsFloor(state, 0);
  state.SetItemsProcessed(state.iterations() * sizeOf(state));
}

void BM_ReplaceCatalogue_Store(benchmark::State& state) {
  auto store = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    if (!store->replaceWithItems(catalogue(sizeOf(state)))) state.SkipWithError("the replacement failed");
    time.stop();
  }
  time.reportOverFloor(state, 0);
  state.counters["us_per_row"] = time.perRun(state) / sizeOf(state) * 1e6;
  state.SetItemsProcessed(state.iterations() * sizeOf(state));
}

void BM_ReadTileWall_BareSqlite(benchmark::State& state) {
  sqlite3* db = openFloor();
  insertFloor(db, sizeOf(state));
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
  if (rows != static_cast<std::size_t>(sizeOf(state))) state.SkipWithError("the floor read the wrong rows");
  time.keepAsFloor(state, 1);
  state.SetItemsProcessed(state.iterations() * sizeOf(state));
}

void BM_ReadTileWall_Store(benchmark::State& state) {
  auto store = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
  store->replaceWithItems(catalogue(sizeOf(state)));
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    auto items = store->queryParentPluginList();
    if (items.size() != static_cast<std::size_t>(sizeOf(state))) state.SkipWithError("the store read the wrong rows");
    benchmark::DoNotOptimize(items);
    time.stop();
  }
  time.reportOverFloor(state, 1);
  state.counters["us_per_row"] = time.perRun(state) / sizeOf(state) * 1e6;
  state.SetItemsProcessed(state.iterations() * sizeOf(state));
}

}  // namespace

// Each size's floor just before its case.
#define CATALOGUE_AT(plugins)                                                                          \
  BENCHMARK(BM_ReplaceCatalogue_BareSqlite)->Arg(plugins)->Unit(benchmark::kMillisecond)->UseRealTime(); \
  BENCHMARK(BM_ReplaceCatalogue_Store)->Arg(plugins)->Unit(benchmark::kMillisecond)->UseRealTime();      \
  BENCHMARK(BM_ReadTileWall_BareSqlite)->Arg(plugins)->Unit(benchmark::kMillisecond)->UseRealTime();     \
  BENCHMARK(BM_ReadTileWall_Store)->Arg(plugins)->Unit(benchmark::kMillisecond)->UseRealTime()
CATALOGUE_AT(200);
CATALOGUE_AT(2000);
CATALOGUE_AT(20000);

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "plugincenter", [] {
    platform::RunLoop::main();
    return true;
  });
}
