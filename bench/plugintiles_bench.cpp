// The plug-in tile list with 50 tiles (cover wall: the first screen's row and
// the three-row wall of the rest, every tile with a background picture, a
// title and a subtitle), laid out and rendered to a PNG, beside cairo and
// pango drawing the same coloured rectangles, pictures and texts at
// the same frames into one surface of the same size and writing it as PNG.
// Both run at scale 2 on a 414 x 400 view. The pictures are in the tiles
// already (the image loaders are not measured).
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

namespace {

namespace ui = platform::ui;
constexpr int kTiles = 50;
// A 414 x 400 frame at this scale makes an 828 x 800 pixel surface, in the floor as in the
// measured case.
constexpr double kScale = 2;
const ui::Rect kFrame(0, 0, 414, 400);

// The bitmap is made on the first call and shared by every later one. Its size and colour match
// the surface the floor paints for itself, so both sides scale the same picture.
std::shared_ptr<ui::Image> picture() {
  static auto image = [] {
    auto context = ui::GraphicsContext::createBitmap(ui::Size{160, 160}, 1);
    context->setFillColor(ui::Rgba{0.9, 0.6, 0.2, 1});
    context->fillRect(ui::Rect(0, 0, 160, 160));
    return ui::render::imageFor(*context->makeImage());
  }();
  return image;
}

void storeCatalogue() {
  platform::Json list = platform::Json::array();
  // Every seventh tile from 0 to 49 spans two columns: 8 wide tiles and 42 single ones.
  for (int i = 0; i < kTiles; ++i)
    list.push_back({{"pluginUid", "B" + std::to_string(i)}, {"title", "插件" + std::to_string(i)},
                    {"detail", "副标题"}, {"iconColor", "52,120,246"}, {"colSpan", i % 7 == 0 ? "2" : "1"}});
  VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->replaceWithItems(list);
}

// What the floor draws: each tile's frame in the list, its colour, picture and texts.
struct Drawn {
  // Only what differs from tile to tile is kept. Colour and picture are the same for all, so the
  // floor holds them as constants.
  ui::Rect frame;
  std::string title, detail;
};

// Converting each tile's bounds to the list's coordinates takes in the offsets of the views
// between them, so the floor can draw all tiles from one origin.
std::vector<Drawn> framesOf(const VmrPluginListView& list) {
  std::vector<Drawn> drawn;
  for (const auto& tiles : {list.middleCoverViewsArray(), list.rightCoverViewsArray()})
    for (const auto& tile : tiles)
      drawn.push_back({tile->convertRectToView(tile->bounds(), &list), tile->titleLabel()->text(),
                       tile->detailLabel()->text()});
  return drawn;
}

// The list is built once, before the timing starts, only to supply frames and texts. The timed
// part is drawing and PNG writing, with no view work.
void BM_CairoAndPangoFloor(benchmark::State& state) {
  platform::UserDefaults::standard()->setString("1", VmrPluginListView::kCoverStyleKey);
  auto list = VmrPluginListView::initWithFrame(kFrame);
  const auto drawn = framesOf(*list);
  const std::string path = platform::sandbox::tmp() + "/floor.png";
  auto* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 160);
  {
    cairo_t* paint = cairo_create(image);
    cairo_set_source_rgb(paint, 0.9, 0.6, 0.2);
    cairo_paint(paint);
    cairo_destroy(paint);
  }
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kFrame.width() * kScale),
                                               static_cast<int>(kFrame.height() * kScale));
    cairo_t* cr = cairo_create(surface);
    // From here on coordinates are in points, so the frames can be used unscaled.
    cairo_scale(cr, kScale, kScale);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* title = pango_font_description_from_string("Sans 16px");
    PangoFontDescription* detail = pango_font_description_from_string("Sans 9px");
    for (const auto& d : drawn) {
      // The same colour as the "52,120,246" stored in the catalogue.
      cairo_set_source_rgb(cr, 52 / 255.0, 120 / 255.0, 246 / 255.0);
      cairo_rectangle(cr, d.frame.x(), d.frame.y(), d.frame.width(), d.frame.height());
      cairo_fill(cr);
      // The save and restore confine the move and stretch to the picture; without them each tile's
      // transform would add to the last one's.
      cairo_save(cr);
      cairo_translate(cr, d.frame.x(), d.frame.y());
      // Stretches the 160-pixel picture to the tile: a tile 80 points wide gives a factor of 0.5.
      cairo_scale(cr, d.frame.width() / 160, d.frame.height() / 160);
      // Cairo fixes a source to the transform in force when it is set, so this must follow the
      // translate and scale. The paint then changes only the tile's rectangle, since the surface
      // is transparent beyond its edges.
      cairo_set_source_surface(cr, image, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      // The restore brought back the tile's own colour as source, so white has to be set again for
      // each tile's texts.
      cairo_set_source_rgb(cr, 1, 1, 1);
      // Pango puts the layout's top left corner at the current point, not its baseline.
      cairo_move_to(cr, d.frame.x() + 7, d.frame.y() + 10);
      pango_layout_set_font_description(layout, title);
      pango_layout_set_text(layout, d.title.c_str(), -1);
      pango_cairo_show_layout(cr, layout);
      cairo_move_to(cr, d.frame.x() + 7, d.frame.y() + 33);
      pango_layout_set_font_description(layout, detail);
      pango_layout_set_text(layout, d.detail.c_str(), -1);
      pango_cairo_show_layout(cr, layout);
    }
    pango_font_description_free(title);
    pango_font_description_free(detail);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    time.stop();
  }
  cairo_surface_destroy(image);
  time.keepAsFloor(state);
  // Counts the tiles really found in the list, so a figure other than kTiles shows that the list
  // holds a different number.
  state.counters["tiles"] = static_cast<double>(drawn.size());
}

// Each pass builds a new list, so view creation, layout, rendering and PNG encoding are all in the
// time.
void BM_TileListLayoutAndRender(benchmark::State& state) {
  platform::UserDefaults::standard()->setString("1", VmrPluginListView::kCoverStyleKey);
  const std::string path = platform::sandbox::tmp() + "/tiles.png";
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    auto list = VmrPluginListView::initWithFrame(kFrame);
    // Scaling the picture to each icon's frame happens inside the timed part.
    for (const auto& tiles : {list->middleCoverViewsArray(), list->rightCoverViewsArray()})
      for (const auto& tile : tiles) tile->pluginBGIcon()->setImage(VmrPluginView::getScaleImage(picture(), tile->pluginBGIcon()->frame()));
    list->layoutIfNeeded();
    if (!ui::render::writePNG(list, path, kScale)) state.SkipWithError("no PNG");
    time.stop();
  }
  time.reportOverFloor(state);
}

}  // namespace

// The floor is registered first because the second case reports its time over the one kept here.
BENCHMARK(BM_CairoAndPangoFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TileListLayoutAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "plugintiles", [] {
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Phone414x736));
    platform::RunLoop::main();
    ui::render::installGraphics();
    storeCatalogue();
    return true;
  });
}
