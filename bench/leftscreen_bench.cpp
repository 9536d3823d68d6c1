// Entering the panel's left screen with 10 unread messages in the message
// store, up to the end of the list's circle reveal: the messages fetched
// through the facade, the list built and sized, and every frame of the
// 0.35 s reveal (60 a second) rendered at scale 2: the masked list alone, or
// the whole left screen (strip, personal-centre header, app centre and the
// masked list; the renderer composites the masked list through a buffer of
// the whole screen, which costs most of that run's time). Beside it the
// floor: cairo and pango drawing, for the same frames, the strip, the list's
// colour and the same rows (text and line) at their frames under the same
// growing circular clip, into a surface of the same size. Both on a
// 414-point screen; no file is written.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"
#include "bench/MessageRowsFloor.h"

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageListView.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"

namespace {

namespace ui = platform::ui;
using M = VmrMessageCenterManager;
constexpr int kMessages = 10;
constexpr double kScale = 2;
constexpr double kFrame = 1.0 / 60;
constexpr double kReveal = 0.35;

std::string text(int i) {
  const char* parts[] = {"您的客户张三的保单即将到期，请及时联系续保。", "本月业绩完成率 85%，已达标。",
                         "理赔材料已收到，正在审核中，预计三个工作日内完成，请耐心等待。"};
  return "第" + std::to_string(i + 1) + "条：" + parts[i % 3];
}

void storeMessages() {
  for (int i = 0; i < kMessages; ++i) {
    VmrMsgModel model;
    model.vmr_pullMessageId = "bench-" + std::to_string(i);
    model.vmr_msgContent = text(i);
    model.vmr_appId = "app-1";
    model.vmr_userId = "C-bench";
    model.vmr_msgType = "1";
    model.vmr_msgTime = 20260115100000LL + i;
    if (!M::saveMsgData(model)) std::abort();
  }
}

// The messages undisplayed again once the last entry's marking has run.
void undisplay(bool entered) {
  if (entered)
    platform::RunLoop::main().runUntil([] { return M::getAllLeftViewUnreadAndUndisplayMessageListsCount() == 0; }, 10);
  for (int i = 0; i < kMessages; ++i) {
    M::refreshDisplayedMsgListToDB({{"pullMessageId", "bench-" + std::to_string(i)}, {"isDisplayed", "1"}}, [](bool) {});
  }
  if (M::getAllLeftViewUnreadAndUndisplayMessageListsCount() != kMessages) std::abort();
}

// What the floor draws: the frames and rows the left screen showed.
struct Scene {
  ui::Rect screen, strip, list, table;
  std::vector<double> rowHeights;
  std::vector<std::string> rows;
  int frames = 0;
};

Scene& scene() {
  static Scene s;
  return s;
}

// Argument 0 renders the list (the part the reveal changes), 1 the whole left screen.
void BM_LeftScreenEnterAndReveal(benchmark::State& state) {
  const bool wholeScreen = state.range(0) == 1;
  auto window = ui::Window::create();
  window->makeKeyAndVisible();
  bench::WallTime time;
  for (auto _ : state) {
    state.PauseTiming();
    undisplay(scene().frames > 0);
    auto left = VmrLeftView::initWithFrame(window->bounds());
    window->addSubview(left);
    VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(kMessages);
    state.ResumeTiming();
    time.start();
    left->leftViewEnterAnimation();
    auto list = left->messageListView();
    if (!list || list->displayModelArray().size() != kMessages) std::abort();
    int frames = 0;
    for (;;) {
      auto bitmap = ui::render::renderView(wholeScreen ? std::static_pointer_cast<ui::View>(left)
                                                       : std::static_pointer_cast<ui::View>(list),
                                           kScale);
      benchmark::DoNotOptimize(bitmap);
      ++frames;
      if (!list->layer().mask()) break;
      platform::RunLoop::main().advance(kFrame);
    }
    time.stop();
    state.PauseTiming();
    auto& s = scene();
    if (s.frames == 0) {
      s.screen = left->bounds();
      s.strip = left->msgCenterInfoBGView()->frame();
      s.list = list->frame();
      s.table = list->messageListTableView()->frame();
      for (std::size_t i = 0; i < list->displayModelArray().size(); ++i) {
        s.rowHeights.push_back(list->calculateCellHeight(ui::IndexPath::indexPathForRow(static_cast<long>(i), 0)));
        s.rows.push_back(VmrMessageListView::messageContent(list->displayModelArray()[i]).value_or(""));
      }
    }
    s.frames = frames;
    left->leftviewBackAnimation();
    left->removeFromSuperview();
    state.ResumeTiming();
  }
  state.counters["frames"] = scene().frames;
  time.reportOverFloor(state);
}

void BM_PangoAndCairoFloor(benchmark::State& state) {
  const Scene& s = scene();
  if (s.frames == 0) {
    state.SkipWithError("the left screen's run comes first");
    return;
  }
  const double font = VmrMessageListView::getSummaryLabelFont();
  const double edge = VmrMessageListView::getSummaryLabelToCellAdge();
  const double gap = 6;
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    for (int frame = 0; frame < s.frames; ++frame) {
      bench::ScaledSurface canvas(s.screen.width(), s.screen.height(), kScale);
      cairo_t* cr = canvas.cr;
      cairo_set_source_rgb(cr, 38 / 255.0, 155 / 255.0, 224 / 255.0);
      cairo_rectangle(cr, s.strip.x(), s.strip.y(), s.strip.width(), s.strip.height());
      cairo_fill(cr);
      // The circle grows over the reveal to the list's diagonal.
      const double w = s.list.width(), h = s.list.height();
      const double d = std::min(1.0, frame * kFrame / kReveal) * std::sqrt(w * w + h * h);
      cairo_save(cr);
      cairo_translate(cr, s.list.x(), s.list.y());
      cairo_arc(cr, w / 2, h / 2, d / 2, 0, 2 * M_PI);
      cairo_clip(cr);
      cairo_set_source_rgb(cr, 118 / 255.0, 100 / 255.0, 208 / 255.0);
      cairo_paint(cr);
      PangoLayout* layout = bench::messageLayout(cr, font, s.table.width() - 2 * gap);
      bench::drawMessageRows(cr, layout, s.table, gap, edge, s.rows, s.rowHeights);
      g_object_unref(layout);
      cairo_restore(cr);
      cairo_surface_flush(canvas.surface);
      benchmark::DoNotOptimize(cairo_image_surface_get_data(canvas.surface));
    }
    time.stop();
  }
  time.keepAsFloor(state);
}

}  // namespace

// The left screen first (it records the scene), the floor, then the left
// screen again with its ratio to the floor.
BENCHMARK(BM_LeftScreenEnterAndReveal)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PangoAndCairoFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeftScreenEnterAndReveal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "leftscreen", [] {
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Phone414x736));
    platform::RunLoop::main().setManualClock(true);
    ui::render::installGraphics();
    vmr::testing::installMainBundle({{"KDropAppID", "app-1"}});
    VmrGlobalVar::sharedVmrGlobalVar()->setClientNo("C-bench");
    _jq_kv::KVMessageObservable::Init();
    M::install();
    if (!M::Init()) return false;
    storeMessages();
    return true;
  });
}
