// The plug-in SDK's start-up work that grows with the device's data, each
// beside its floor in the same run:
// - migrating 5,000 messages of an older object store into the message
//   center (the store opened, every message read, checked against the store
//   and inserted through the facade, the old files deleted), beside reading
//   the same rows with bare sqlite3 and inserting them with one prepared
//   statement into a table of the same columns; both commit each row on its
//   own with synchronous writes off, so the figure is the work, not the disk;
// - 200 cached 160 x 160 tile pictures through VmrLocalImageLoader (a global
//   queue per load, the answers on the main queue, the pictures as the view
//   layer's images), beside reading and decoding the same files one after
//   the other on one thread.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hybrid-framework/core/db/KVDBInterface.h"
#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "plugin-sdk/core/images/VmrLocalImageLoader.h"
#include "plugin-sdk/core/migration/MergeMsgDataManager.h"
#include "plugin-sdk/core/migration/VmrDao.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorage.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "standin/servers/tiles/TileImageServer.h"
#include "standin/deployment/OldStoreBuilder.h"
#include "bench/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kMessages = 5000;
constexpr int kTiles = 200;

// A sandbox home for the run, removed at exit.
const std::string& home() {
  static const std::string folder = [] {
    const std::string& root = bench::scratchFolder("sdkstartup");
    platform::sandbox::setRoot(root + "/home");
    vmr::testing::installMainBundle({{"KDropAppID", "app-1"}}, false);
    return root;
  }();
  return folder;
}

// ---- migration

const char* const kTextAttributes[] = {"vmr_actionType",      "vmr_actionValue", "vmr_appId",    "vmr_businessType",
                                       "vmr_businessTypeTxt", "vmr_exParams",    "vmr_imgUrl",   "vmr_isDisplayed",
                                       "vmr_isReaded",        "vmr_msgContent",  "vmr_msgTitle", "vmr_msgType",
                                       "vmr_pullMessageId",   "vmr_tag",         "vmr_userId",   "vmr_userType"};

// The older store, built once; each round works on a copy.
const std::string& oldStoreTemplate() {
  static const std::string path = [] {
    const std::string file = home() + "/template-Vmrdata.sqlite";
    standin::OldStoreBuilder builder(VmrDao::sharedVmrDao()->managedObjectModel());
    for (int i = 0; i < kMessages; ++i) {
      platform::Json values = platform::Json::object();
      for (const char* name : kTextAttributes) values[name] = std::string(name + 4) + " " + std::to_string(i);
      values["vmr_pullMessageId"] = "OLD-" + std::to_string(i);
      values["vmr_userId"] = "C-bench";
      values["vmr_isReaded"] = "1";
      values["vmr_msgContent"] = "第" + std::to_string(i) + "条 保单续保提醒 policy renewal due";
      values["vmr_msgTime"] = 20250101000000LL + i;
      values["vmr_orderIndex"] = i;
      builder.add("VmrMsgList", values);
    }
    builder.add("VmrUserPullMsgTime", {{"vmr_vorbId", "V-bench"}, {"vmr_pullMsgTime", "20250101000000"}});
    if (!builder.writeTo(file)) std::abort();
    return file;
  }();
  return path;
}

void copyFile(const std::string& from, const std::string& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// A fresh message center store with synchronous writes off, behind the seam.
void freshMessageCenter() {
  const std::string db = VmrTools::baseFolderPath() + "/db";
  fs::create_directories(db);
  fs::remove(db + "/velmora_messagecenter.sqlite");
  VmrMessageCenterManager::install();
  if (!VmrMessageCenterSeam::shared()->Init()) std::abort();
  KVDBExecDML(_jq_vm::VMMsgcenter::GetInstance()->GetStorage()->GetDataBase(), "PRAGMA synchronous=OFF");
}

void BM_MigrateOldMessages_Sdk(benchmark::State& state) {
  home();
  _jq_kv::KVMessageObservable::Init();
  const std::string& source = oldStoreTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    freshMessageCenter();
    copyFile(source, MergeMsgDataManager::oldStorePath());
    state.ResumeTiming();
    VmrDao::sharedVmrDao()->setupEnvModel(VmrDao::kModelName, "");
    MergeMsgDataManager::mergerOldToNewMsgAndPullTime();
    state.PauseTiming();
    if (platform::FileManager::fileExistsAtPath(MergeMsgDataManager::oldStorePath())) std::abort();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_MigrateOldMessages_Sdk)->Unit(benchmark::kMillisecond);

void BM_MigrateOldMessages_BareSqlite(benchmark::State& state) {
  home();
  const std::string& source = oldStoreTemplate();
  const std::string target = home() + "/bare-target.sqlite";
  std::string columns, marks;
  for (const char* name : kTextAttributes) {
    columns += std::string(columns.empty() ? "" : ", ") + (name + 4);
    marks += marks.empty() ? "?" : ", ?";
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(target);
    sqlite3* out = nullptr;
    sqlite3_open(target.c_str(), &out);
    sqlite3_exec(out, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(out, ("CREATE TABLE messages (" + columns + ", msgTime TEXT)").c_str(), nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3* in = nullptr;
    sqlite3_open_v2(source.c_str(), &in, SQLITE_OPEN_READWRITE, nullptr);
    std::string select = "SELECT ";
    for (const char* name : kTextAttributes) select += platform::store::EntityDescription::columnName(name) + ", ";
    select += "ZVMR_MSGTIME FROM ZVMRMSGLIST ORDER BY ZVMR_ORDERINDEX";
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(in, select.c_str(), -1, &read, nullptr);
    sqlite3_prepare_v2(out, ("INSERT INTO messages VALUES (" + marks + ", ?)").c_str(), -1, &write, nullptr);
    int rows = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
      for (int c = 0; c <= 16; ++c)
        sqlite3_bind_text(write, c + 1, reinterpret_cast<const char*>(sqlite3_column_text(read, c)),
                          sqlite3_column_bytes(read, c), SQLITE_TRANSIENT);
      if (sqlite3_step(write) != SQLITE_DONE) std::abort();
      sqlite3_reset(write);
      ++rows;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(in);
    sqlite3_close(out);
    if (rows != kMessages) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_MigrateOldMessages_BareSqlite)->Unit(benchmark::kMillisecond);

// ---- cached tile pictures

std::string tileUrl(int i) { return "https://tiles.example.com/tiles/t" + std::to_string(i) + ".png"; }

// The 200 files in the SDK's image folder, written once.
void cachedTiles() {
  static const bool written = [] {
    home();
    fs::create_directories(VmrTools::baseFolderPath() + "/imageResource");
    for (int i = 0; i < kTiles; ++i) {
      const auto bytes = standin::TileImageServer::tileBytes("t" + std::to_string(i), "png", 160, 160);
      if (!platform::FileManager::writeAtomically(VmrTools::imagePathAtDocumentWithUrl(tileUrl(i), "png").value(),
                                                  bytes))
        std::abort();
    }
    return true;
  }();
  (void)written;
}

void BM_CachedTiles_LocalImageLoader(benchmark::State& state) {
  cachedTiles();
  for (auto _ : state) {
    int answered = 0, pictures = 0;
    for (int i = 0; i < kTiles; ++i)
      VmrLocalImageLoader::loadLocalImageWithsequenceId(
          "", tileUrl(i), 0, 0, "png", [&](std::shared_ptr<platform::ui::Image> image, VmrImageSourceType) {
            ++answered;
            if (image) ++pictures;
          });
    platform::RunLoop::main().runUntil([&] { return answered == kTiles; }, 60);
    if (pictures != kTiles) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_CachedTiles_LocalImageLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CachedTiles_ReadAndDecode(benchmark::State& state) {
  cachedTiles();
  std::vector<std::string> paths;
  for (int i = 0; i < kTiles; ++i) paths.push_back(VmrTools::imagePathAtDocumentWithUrl(tileUrl(i), "png").value());
  for (auto _ : state) {
    int pictures = 0;
    for (const auto& path : paths) {
      auto bytes = platform::FileManager::contentsAtPath(path);
      if (bytes && platform::ui::BitmapImage::imageWithEncodedData(*bytes)) ++pictures;
    }
    if (pictures != kTiles) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_CachedTiles_ReadAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
