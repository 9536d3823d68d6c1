// The handwriting pad: a long stroke written on a pad (point lines, smoothing
// and the dots stamped into the pad's ink) beside cairo stroking the same
// polyline (width 5, round caps and joins) into a bitmap of the pad's size,
// the floor. 2,000 and 4,000 points show how the cost grows. Read each figure
// as a ratio to its floor from the same run.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "signature/handwrite/sign/PainterView.h"

namespace {

namespace ui = platform::ui;
constexpr double kWidth = 600, kHeight = 300;

// A wavy stroke across the pad and back, a point every 3 points or so.
std::vector<ui::Point> strokePoints(int count) {
  std::vector<ui::Point> points;
  points.reserve(count);
  double x = 20;
  double dx = 2.8;
  for (int i = 0; i < count; ++i) {
    x += dx;
    if (x > kWidth - 20 || x < 20) {
      dx = -dx;
      x += 2 * dx;
    }
    const double y = kHeight / 2 + 100 * std::sin(i * 0.045) + 20 * std::sin(i * 0.31);
    points.push_back({x, y});
  }
  return points;
}

void BM_PadWritesStroke(benchmark::State& state) {
  const auto points = strokePoints(static_cast<int>(state.range(0)));
  auto window = ui::Window::initWithFrame(ui::Rect(0, 0, kWidth, kHeight));
  auto pad = PainterView::initWithFrame(ui::Rect(0, 0, kWidth, kHeight));
  pad->setLineWidt(0);
  window->addSubview(pad);
  auto touch = std::make_shared<ui::Touch>(1, points.front(), 0);
  const ui::TouchSet touches{touch};
  for (auto _ : state) {
    double t = 0;
    touch->update(ui::TouchPhase::Began, points.front(), t);
    pad->touchesBegan(touches, nullptr);
    for (std::size_t i = 1; i < points.size(); ++i) {
      touch->update(ui::TouchPhase::Moved, points[i], t += 1.0 / 120);
      pad->touchesMoved(touches, nullptr);
    }
    touch->update(ui::TouchPhase::Ended, points.back(), t);
    pad->touchesEnded(touches, nullptr);
    platform::RunLoop::main().runUntilIdle();  // the image refresh a display pass would do
    benchmark::DoNotOptimize(pad->image());
    pad->resetView();
    pad->cleanSaveArry();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CairoStrokesPolylineFloor(benchmark::State& state) {
  const auto points = strokePoints(static_cast<int>(state.range(0)));
  const double scale = ui::Screen::mainScreen().scale();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * scale),
                                                        static_cast<int>(kHeight * scale));
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_PadWritesStroke)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoStrokesPolylineFloor)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
