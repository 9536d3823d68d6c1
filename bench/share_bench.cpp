// The share module's benchmarks, as ratios to floors measured in the same
// iteration.
//
// The stored catalogue, beside libplist used directly:
// - write: 500 records with three pictures each archived to "Appmoder.data"
//   (keyed archive, atomic replace) beside the same 500 dictionaries made
//   into libplist nodes and written as a binary property list the same way;
// - read: ReadCoreData (the archive decoded into records and completed from
//   the shipped list) beside reading the file back and walking its nodes
//   into the same dictionaries.
//
// The list of 500 apps (250 rows), every picture already in the image
// cache: the records set on a new list, its rows made and laid out, the
// cached pictures put in, and the whole content (banner and rows) rendered to
// one image at scale 0.5 (the content is some 24,000 points high, past the
// largest image side at scale 1), beside cairo painting the same banner and
// the same 500 tile pictures at the same frames into one surface.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <plist/plist.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/FloorRun.h"
#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Screen.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/data/JQwriteCoreDataTool.h"
#include "share-module/recommend/JQRecommendViewController.h"
#include "share-module/testing/ShareResources.h"

namespace {

namespace ui = platform::ui;
constexpr int kRecords = 500;
constexpr int kApps = 500;
constexpr double kScale = 0.5;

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

std::string pictureUrl(int app, const char* kind) {
  return "https://apps.agent-app.example/img/app" + std::to_string(app) + "_" + kind + ".png";
}

// A picture of `width` × `height` pixels written where the cache keeps `url`.
void cachePicture(const std::string& url, int width, int height, double shade) {
  platform::FileManager::createDirectoryAtPath(platform::sandbox::caches() + "/" + ui::ImageCache::kFolderName);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.9, shade, 0.3);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, width * 0.1, height * 0.1, width * 0.3, height * 0.3);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, ui::ImageCache::shared()->diskPathFor(url).c_str());
  cairo_surface_destroy(surface);
}

// The list's apps, their logo and tile pictures written where the cache keeps them.
JQappModerList cachedListApps() {
  JQappModerList records;
  for (int i = 0; i < kApps; ++i) {
    auto r = JQappModer::create();
    r->appId = "app" + std::to_string(i);
    r->appName = "应用" + std::to_string(i);
    r->iosUrl = "https://apps.agent-app.example/ios/" + r->appId;
    r->imgs = {JQImage{r->appId + "-logo", JQImage::kLogo, pictureUrl(i, "logo"), ""},
               JQImage{r->appId + "-icon", JQImage::kIcon, pictureUrl(i, "icon"), ""}};
    cachePicture(pictureUrl(i, "logo"), 60, 60, (i % 10) / 10.0);
    cachePicture(pictureUrl(i, "icon"), 266, 168, (i % 10) / 10.0);
    ui::ImageCache::shared()->cachedImage(pictureUrl(i, "logo"));  // in memory: already cached
    ui::ImageCache::shared()->cachedImage(pictureUrl(i, "icon"));
    records.push_back(r);
  }
  return records;
}

// The list's frames, as the list lays them out.
struct Frames {
  double w, header, banner, row, margin, gap, top, tileW, tileH, content;
};
Frames frames() {
  const ui::Rect s = ui::Screen::mainScreen().bounds();
  Frames f{};
  f.w = s.size.width;
  f.banner = 106 * s.size.height / 568;
  f.header = f.banner + f.w / 16 - 6.5 * s.size.height / 568;
  f.row = 97 * s.size.height / 568;
  f.margin = 17 * f.w / 320;
  f.gap = f.w / 16;
  f.top = 6.5 * s.size.height / 568;
  f.tileW = (f.w - 2 * f.margin - f.gap) / 2;
  f.tileH = 84 * s.size.height / 568;
  f.content = f.header + kApps / 2 * f.row + 17.5;  // and the grouped section's footer
  return f;
}

void paintScaled(cairo_t* cr, cairo_surface_t* picture, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / cairo_image_surface_get_width(picture), h / cairo_image_surface_get_height(picture));
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void BM_RecommendList(benchmark::State& state) {
  auto records = cachedListApps();
  const Frames f = frames();
  auto bundle = JQShareBundle::bundlePath();
  cairo_surface_t* banner =
      cairo_image_surface_create_from_png((*bundle + "/sharejqsdk_appshare_main_banner@2x.png").c_str());
  std::vector<cairo_surface_t*> icons;
  for (int i = 0; i < kApps; ++i)
    icons.push_back(cairo_image_surface_create_from_png(
        ui::ImageCache::shared()->diskPathFor(pictureUrl(i, "icon")).c_str()));

  double list = 0, floor = 0;
  using clock = std::chrono::steady_clock;
  auto seconds = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  for (auto _ : state) {
    auto t0 = clock::now();
    auto controller = JQRecommendViewController::create();
    controller->view()->setFrame(ui::Rect(0, 0, f.w, f.content));
    auto table = controller->tableView();
    table->setFrame(ui::Rect(0, 0, f.w, f.content));
    controller->setDataArray(records);
    table->layoutIfNeeded();
    platform::RunLoop::main().runUntilIdle();  // the cached pictures put in
    auto image = ui::render::renderView(table, kScale);
    if (!image || table->visibleCells().size() != static_cast<std::size_t>(kApps / 2))
      state.SkipWithError("the list was not drawn whole");
    benchmark::DoNotOptimize(image);
    auto t1 = clock::now();

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(f.w * kScale)),
                                   static_cast<int>(std::ceil(f.content * kScale)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    paintScaled(cr, banner, 0, 0, f.w, f.banner);
    for (int i = 0; i < kApps; ++i) {
      const double x = i % 2 ? f.margin + f.tileW + f.gap : f.margin;
      const double y = f.header + (i / 2) * f.row + f.top;
      paintScaled(cr, icons[static_cast<std::size_t>(i)], x, y, f.tileW, f.tileH);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
    auto t2 = clock::now();
    list += seconds(t0, t1);
    floor += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  state.counters["list_ms"] = list / static_cast<double>(state.iterations()) * 1e3;
  state.counters["floor_ms"] = floor / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ratio"] = list / floor;
  for (auto* icon : icons) cairo_surface_destroy(icon);
  cairo_surface_destroy(banner);
}

}  // namespace

BENCHMARK(BM_StoredCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RecommendList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "share", [] {
    platform::ui::render::installGraphics();
    sharetest::installShareBundle(platform::sandbox::home() + "/Agent.app");
    return true;
  });
}
