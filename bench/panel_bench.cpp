// The panel's benchmarks, as ratios to floors measured in the same iteration.
//
// Loading game: 600 frames of the loading view in its game state (a shot
// every 20 frames), each frame the run loop moved on by one display frame
// (ring tick, track, the ball in flight) and the whole view rendered at
// scale 2, beside cairo and pango drawing the same shapes each frame into a
// surface of the same size: the sheet, the ten rotated ring bars, the disc,
// the three balls, the track's stroked path, the three track bars and the
// four texts.
//
// Both sides allocate a bitmap of some 4 MB per frame; the allocator is set
// to keep such blocks (neither a fresh mapping nor a trim of the heap per
// frame), which otherwise depends on what the process freed before and
// swings the figure threefold.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

#include "bench/FloorRun.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/TextMeasure.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/panel/loading/VmrCircleRotationView.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"

namespace {

namespace ui = platform::ui;
using clock_type = std::chrono::steady_clock;
constexpr int kFrames = 600;
constexpr double kScale = 2;
constexpr double kPi = std::numbers::pi;

double seconds(clock_type::time_point a, clock_type::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A loading view in its game state over a window's view.
std::shared_ptr<VmrLoadingGameView> gameView(const std::shared_ptr<ui::Window>& window) {
  auto view = VmrLoadingGameView::initWithFrame(window->bounds(), "", true);
  window->addSubview(view);
  auto& loop = platform::RunLoop::main();
  loop.advance(6.1);
  view->touchesBegan({}, nullptr);  // the first tap enters the game
  loop.advance(0.6);
  return view;
}

void text(cairo_t* cr, PangoFontDescription* font, const char* value, double x, double y) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, value, -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// The game screen's shapes with the ring at `rotation` degrees and the flying ball at `ballY`.
void drawFloor(cairo_t* cr, PangoFontDescription* font, double width, double height, double rotation, double ballY) {
  const double cx = VmrLoadingLayout::centerX(), cy = VmrLoadingLayout::centerY(height);
  const ui::Size bar = VmrLoadingAdapter::getFirstScaleStepSize();
  const double barRadius = VmrLoadingLayout::ringBarRadius();
  const double corner = VmrLoadingAdapter::getStepCorner() * 5 / 3;
  cairo_set_source_rgba(cr, 244 / 255.0, 245 / 255.0, 239 / 255.0, 0.9);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  // The track.
  const double track = VmrLoadingLayout::trackRadius();
  cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.5);
  cairo_set_line_width(cr, VmrLoadingAdapter::getPathwayWidth());
  cairo_move_to(cr, 0, cy - track);
  cairo_line_to(cr, cx, cy - track);
  cairo_arc(cr, cx, cy, track, 3 * kPi / 2, 3 * kPi / 2 + 7 * kPi / 4);
  cairo_stroke(cr);
  // The ring.
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int i = 0; i < 10; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, (36.0 * i + rotation) * kPi / 180);
    roundedRect(cr, -bar.width / 2, -barRadius - bar.height, bar.width, bar.height, corner);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The disc, the balls, the track's bars.
  cairo_set_source_rgb(cr, 76 / 255.0, 146 / 255.0, 223 / 255.0);
  cairo_arc(cr, cx, cy, VmrLoadingAdapter::getScoreCircleRadius(), 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const double r = VmrLoadingAdapter::getBlackBallRadius();
  for (int i = 0; i < 3; ++i) {
    const ui::Rect slot = VmrLoadingLayout::ballSlot(i, height);
    cairo_arc(cr, slot.midX(), i == 0 ? ballY + r : slot.midY(), r, 0, 2 * kPi);
    cairo_fill(cr);
  }
  for (int i = 0; i < 3; ++i) {
    roundedRect(cr, VmrLoadingAdapter::getLeftScreenStickGap() + 40 * i, VmrLoadingAdapter::getGameUIUpGap(),
                bar.width, bar.height, corner);
    cairo_fill(cr);
  }
  text(cr, font, "最大连击数：0", cx - 60, VmrLoadingAdapter::getMaxDoubleHitScreenGap());
  cairo_set_source_rgb(cr, 1, 1, 1);
  text(cr, font, "连击:", cx - 60, cy - 12);
  text(cr, font, "0", cx + 10, cy - 12);
  text(cr, font, "×", width - 30, 30);
}

void BM_LoadingGameFrames(benchmark::State& state) {
  auto window = ui::Window::create();
  auto view = gameView(window);
  if (view->loadingState() != VmrLoadingState::Game) state.SkipWithError("the game did not start");
  const double width = view->frame().width(), height = view->frame().height();
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, ui::TextMeasure::fontFamily());
  pango_font_description_set_absolute_size(font, VmrLoadingAdapter::getDoubleHitTextHeight() * PANGO_SCALE);
  auto& loop = platform::RunLoop::main();
  double game = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = clock_type::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame % 20 == 0) view->startShoot();
      loop.advance(platform::DisplayLink::kFrameDuration);
      auto image = ui::render::renderView(view, kScale);
      benchmark::DoNotOptimize(image);
    }
    auto t1 = clock_type::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      cairo_surface_t* surface = cairo_image_surface_create(
          CAIRO_FORMAT_ARGB32, static_cast<int>(width * kScale), static_cast<int>(height * kScale));
      cairo_t* cr = cairo_create(surface);
      cairo_scale(cr, kScale, kScale);
      drawFloor(cr, font, width, height, frame * 2.0 / 3, 400 - (frame % 20) * 10);
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
      cairo_surface_destroy(surface);
    }
    auto t2 = clock_type::now();
    game += seconds(t0, t1);
    floor += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  pango_font_description_free(font);
  state.counters["frame_ms"] = game / static_cast<double>(state.iterations()) / kFrames * 1e3;
  state.counters["floor_frame_ms"] = floor / static_cast<double>(state.iterations()) / kFrames * 1e3;
  state.counters["ratio"] = game / floor;
  view->clearData();
}

}  // namespace

BENCHMARK(BM_LoadingGameFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "panel", [] {
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    platform::RunLoop::main().setManualClock(true);
    platform::ui::render::installGraphics();
    return true;
  });
}
