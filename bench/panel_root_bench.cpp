// The panel's first appearance: the root scroll view made over 20 stored
// plug-ins (left screen, tile list, breathe bar, the animation manager's tail
// and strip), the 10 unread messages of the store turned into the red point
// with its bounce, and the panel rendered at scale 2 — beside cairo and pango
// drawing the same coloured rectangles and texts (every visible view with a
// background colour, every label's text, at their frames in the panel) into
// a surface of the same size. The floor leaves out what the panel does
// besides painting: it builds no views, reads neither the catalogue nor the
// message store, runs no animation, draws no picture and composites no layer
// (the panel's translucent layers go through buffers of the whole screen).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/FloorRun.h"
#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/TextMeasure.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"

namespace {

namespace ui = platform::ui;
using clock_type = std::chrono::steady_clock;
constexpr double kScale = 2;
const ui::Rect kFrame(0, 0, 375, 400);

double seconds(clock_type::time_point a, clock_type::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void storeData() {
  platform::Json list = platform::Json::array();
  for (int i = 0; i < 20; ++i)
    list.push_back({{"pluginUid", "R" + std::to_string(i)}, {"title", "插件" + std::to_string(i)},
                    {"iconColor", i % 2 ? "230,92,70" : "52,120,246"}, {"titleColor", "255,255,255"}});
  VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->replaceWithItems(list);
  for (int i = 0; i < 10; ++i) {
    VmrMsgModel m;
    m.vmr_pullMessageId = "m" + std::to_string(i);
    m.vmr_msgTime = 20260115100000 + i;
    m.vmr_appId = "bench-app";
    m.vmr_isReaded = "1";
    m.vmr_userId = "C-1";
    m.vmr_businessType = "b1";
    m.vmr_msgContent = "消息 " + std::to_string(i);
    VmrMessageCenterManager::saveMsgData(m);
  }
}

// What the floor draws: coloured rectangles and texts at their frames in the panel.
struct Shape {
  ui::Rect frame;
  ui::Color colour;
  std::string text;
  double size = 0;
};

void collect(const ui::View& view, const ui::View& panel, std::vector<Shape>& shapes) {
  if (view.isHidden() || view.alpha() <= 0) return;
  const ui::Rect frame = view.convertRectToView(view.bounds(), &panel);
  if (auto colour = view.backgroundColor(); colour && colour->a > 0) shapes.push_back({frame, *colour, "", 0});
  if (auto label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty())
    shapes.push_back({frame, label->textColor(), label->text(), label->font().size});
  for (const auto& child : view.subviews()) collect(*child, panel, shapes);
}

// The panel as it first appears.
std::shared_ptr<VmrMainScrollView> firstAppearance(const std::shared_ptr<ui::Window>& window) {
  auto main = VmrMainScrollView::initWithFrame(kFrame);
  window->addSubview(main);
  platform::NotificationCenter::defaultCenter().post(VmrAnimationManager::kRenewMessageListNotification);
  platform::RunLoop::main().advance(0.6);  // the bounce ends
  return main;
}

void BM_PanelFirstAppearance(benchmark::State& state) {
  auto window = ui::Window::initWithFrame(kFrame);
  std::vector<Shape> shapes;
  {
    auto main = firstAppearance(window);
    if (!VmrAnimationManager::sharedVmrAnimationManager()->redPointView()) state.SkipWithError("no red point");
    collect(*main, *main, shapes);
    main->removeFromSuperview();
  }
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, ui::TextMeasure::fontFamily());
  double panel = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = clock_type::now();
    auto main = firstAppearance(window);
    auto image = ui::render::renderView(main, kScale);
    benchmark::DoNotOptimize(image);
    auto t1 = clock_type::now();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kFrame.width() * kScale),
                                                          static_cast<int>(kFrame.height() * kScale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_translate(cr, -main->contentOffset().x, 0);
    for (const auto& s : shapes) {
      cairo_set_source_rgba(cr, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
      if (s.text.empty()) {
        cairo_rectangle(cr, s.frame.x(), s.frame.y(), s.frame.width(), s.frame.height());
        cairo_fill(cr);
        continue;
      }
      PangoLayout* layout = pango_cairo_create_layout(cr);
      pango_font_description_set_absolute_size(font, s.size * PANGO_SCALE);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_text(layout, s.text.c_str(), -1);
      cairo_move_to(cr, s.frame.x(), s.frame.y());
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
    auto t2 = clock_type::now();
    main->removeFromSuperview();
    panel += seconds(t0, t1);
    floor += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  pango_font_description_free(font);
  const double n = static_cast<double>(state.iterations());
  state.counters["panel_ms"] = panel / n * 1e3;
  state.counters["floor_ms"] = floor / n * 1e3;
  state.counters["shapes"] = static_cast<double>(shapes.size());
  state.counters["ratio"] = panel / floor;
}

}  // namespace

BENCHMARK(BM_PanelFirstAppearance)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "panel-root", [] {
    platform::RunLoop::main().setManualClock(true);
    ui::render::installGraphics();
    vmr::testing::installMainBundle({{"KDropAppID", "bench-app"}});
    _jq_kv::KVMessageObservable::Init();
    VmrMessageCenterManager::install();
    VmrMessageCenterManager::Init();
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    state->setClientNo("C-1");
    state->setViewInfo(std::make_shared<VmrViewInfo>());
    auto login = VelmoraLib::share()->loginInfo();
    login->ssoTicket = "bench-ticket";
    login->vorbId = "v-1";
    VmrUserDefaultsConfig::setStrData(std::to_string(platform::clock::wallNowMillis()), "VelmoraLoginTimeStampKey");
    for (const char* key : {VmrGuideAnimationServer::kRightKey, VmrGuideAnimationServer::kTipsNewMessageKey,
                            VmrGuideAnimationServer::kLeftKey})
      VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, key);
    platform::UserDefaults::standard()->setString("0", VmrPluginListView::kCoverStyleKey);
    storeData();
    return true;
  });
}
