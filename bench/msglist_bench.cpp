// The message list filled with 100 messages (every row's height through the
// SDK's text measuring, one to three lines each) and its first screen
// rendered to a PNG, beside pango measuring the same texts the same way and
// cairo drawing the same rows (the list's colour, each visible row's text
// and its line) at the same frames into a surface of the same size, written
// as PNG. Both at scale 2 on a 384 x 400 list on a 414-point screen.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"
#include "bench/MessageRowsFloor.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/message-center/views/VmrMessageListView.h"

namespace {

namespace ui = platform::ui;
constexpr int kMessages = 100;
constexpr double kScale = 2;
const ui::Rect kFrame(0, 0, 384, 400);
const ui::Rect kTable(10, 10, 364, 380);

std::vector<std::string> texts() {
  const std::string parts[] = {"您的客户张三的保单即将到期，请及时联系续保。", "本月业绩完成率 85%，已达标。",
                               "理赔材料已收到，正在审核中，预计三个工作日内完成，请耐心等待，如有疑问请联系客服。"};
  std::vector<std::string> all;
  for (int i = 0; i < kMessages; ++i) all.push_back(std::to_string(i + 1) + "．" + parts[i % 3]);
  return all;
}

std::vector<platform::Json> messages() {
  std::vector<platform::Json> all;
  for (const auto& text : texts()) all.push_back({{"msgContent", text}});
  return all;
}

void BM_PangoAndCairoFloor(benchmark::State& state) {
  const auto all = texts();
  const double font = VmrMessageListView::getSummaryLabelFont();
  const double spacing = VmrMessageListView::getSummaryLabelLinespace();
  const double edge = VmrMessageListView::getSummaryLabelToCellAdge();
  const double labelGap = (kTable.width() - (kTable.width() - 2 * 6)) / 2;
  const double labelWidth = kTable.width() - 2 * labelGap;
  const std::string path = platform::sandbox::tmp() + "/floor.png";
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    {
      bench::ScaledSurface canvas(kFrame.width(), kFrame.height(), kScale);
      PangoLayout* layout = bench::messageLayout(canvas.cr, font, labelWidth);
      // Every row's height, as the list measures it.
      std::vector<double> heights;
      for (const auto& text : all) {
        pango_layout_set_text(layout, text.c_str(), -1);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        const int lines = h <= font + 2 * spacing ? 1 : h <= 2 * font + 3 * spacing ? 2 : 3;
        heights.push_back(lines * font + 2 * edge + (lines + 1) * spacing);
      }
      cairo_set_source_rgb(canvas.cr, 118 / 255.0, 100 / 255.0, 208 / 255.0);
      cairo_paint(canvas.cr);
      bench::drawMessageRows(canvas.cr, layout, kTable, labelGap, edge, all, heights);
      g_object_unref(layout);
      cairo_surface_write_to_png(canvas.surface, path.c_str());
    }
    time.stop();
  }
  time.keepAsFloor(state);
}

void BM_MessageListFillAndRender(benchmark::State& state) {
  const auto all = messages();
  const std::string path = platform::sandbox::tmp() + "/list.png";
  bench::WallTime time;
  for (auto _ : state) {
    time.start();
    auto list = VmrMessageListView::initWithFrame(kFrame, kTable);
    list->displayModelArray() = all;
    list->messageListTableView()->reloadData();
    list->layoutIfNeeded();
    list->messageListTableView()->layoutIfNeeded();
    if (!ui::render::writePNG(list, path, kScale)) state.SkipWithError("no PNG");
    time.stop();
  }
  time.reportOverFloor(state);
}

}  // namespace

BENCHMARK(BM_PangoAndCairoFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MessageListFillAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "msglist", [] {
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Phone414x736));
    platform::RunLoop::main();
    ui::render::installGraphics();
    return true;
  });
}
