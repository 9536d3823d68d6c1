// The share module's stored catalogue, beside libplist used directly, as
// ratios to floors measured in the same iteration:
// - write: 500 records with three pictures each archived to "Appmoder.data"
//   (keyed archive, atomic replace) beside the same 500 dictionaries made
//   into libplist nodes and written as a binary property list the same way;
// - read: ReadCoreData (the archive decoded into records and completed from
//   the shipped list) beside reading the file back and walking its nodes
//   into the same dictionaries.
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "share-module/data/JQwriteCoreDataTool.h"
#include "share-module/testing/ShareResources.h"

namespace {

constexpr int kRecords = 500;

JQappModerList catalogue() {
  JQappModerList records;
  for (int i = 0; i < kRecords; ++i) {
    auto r = JQappModer::create();
    std::string id = "app" + std::to_string(i);
    r->appId = id;
    r->appName = "应用" + std::to_string(i);
    r->category = i % 2 ? "金融" : "医";
    r->company = "公司" + std::to_string(i % 7);
    r->companyDescription = "一句介绍，第 " + std::to_string(i) + " 个应用。";
    r->iosUrl = "https://apps.agent-app.example/ios/" + id;
    r->index = std::to_string(i);
    for (const char* type : {JQImage::kLogo, JQImage::kIcon, JQImage::kQRCode})
      r->imgs.push_back(JQImage{id + "-" + type, type, "https://apps.agent-app.example/img/" + id + "/" + type + ".png",
                                "2026-01-10"});
    records.push_back(r);
  }
  return records;
}

// The same records as plain dictionaries of their fields.
platform::Json asDictionaries(const JQappModerList& records) {
  platform::Json out = platform::Json::array();
  for (const auto& r : records) out.push_back(r->encode().toJson());
  return out;
}

void BM_StoredCatalogue(benchmark::State& state) {
  auto records = catalogue();
  platform::Json dictionaries = asDictionaries(records);
  const std::string floorPath = platform::sandbox::documents() + "/floor.plist";
  platform::UserDefaults::standard()->setString("1", "dataVersion");
  double write = 0, writeFloor = 0, read = 0, readFloor = 0;
  using clock = std::chrono::steady_clock;
  auto seconds = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  for (auto _ : state) {
    auto t0 = clock::now();
    if (!JQwriteCoreDataTool::Manager()->WriteToLocaCoreData(records)) state.SkipWithError("the archive was not written");
    auto t1 = clock::now();
    platform::plist::NodeGuard node{platform::plist::nodeFromJson(dictionaries)};
    auto bytes = platform::plist::serializeNode(node.node, platform::plist::Format::Binary);
    platform::FileManager::writeAtomically(floorPath, *bytes);
    auto t2 = clock::now();
    auto back = JQwriteCoreDataTool::Manager()->ReadCoreData();
    if (back.size() != static_cast<std::size_t>(kRecords)) state.SkipWithError("the archive did not read back");
    auto t3 = clock::now();
    auto again = platform::plist::readFile(floorPath);
    if (!again || again->size() != static_cast<std::size_t>(kRecords)) state.SkipWithError("the floor did not read back");
    auto t4 = clock::now();
    write += seconds(t0, t1);
    writeFloor += seconds(t1, t2);
    read += seconds(t2, t3);
    readFloor += seconds(t3, t4);
    state.SetIterationTime(seconds(t0, t1) + seconds(t2, t3));
  }
  state.counters["write_ms"] = write / static_cast<double>(state.iterations()) * 1e3;
  state.counters["write_ratio"] = write / writeFloor;
  state.counters["read_ms"] = read / static_cast<double>(state.iterations()) * 1e3;
  state.counters["read_ratio"] = read / readFloor;
}

}  // namespace

BENCHMARK(BM_StoredCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  auto root = std::filesystem::temp_directory_path() / "share-bench-home";
  std::filesystem::remove_all(root);
  platform::sandbox::setRoot(root.string());
  platform::ui::render::installGraphics();
  sharetest::installShareBundle((root / "Agent.app").string());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
