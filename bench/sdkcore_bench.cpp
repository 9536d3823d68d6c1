// The plug-in SDK core's text measuring beside its floor:
//   BM_VisibleLength / BM_BarePango
// 1,000 texts of 40 Chinese characters, each cut to what fits a 150-point
// line in the 14-point system font (getLengthOfVisibleString), beside one bare
// pango measurement of each whole text in the same font. BM_VisibleLength
// reports "x_bare_pango": its time divided by the bare time of the same run.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/graphics/TextMeasure.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"

namespace {

constexpr int kTexts = 1000;

const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = [] {
    const std::u32string pool = U"保险代理人客户名单消息中心插件签名认证推送缓存推荐模块我的服务理赔投保续期";
    std::vector<std::string> made;
    for (int i = 0; i < kTexts; ++i) {
      std::string text;
      for (int c = 0; c < 40; ++c) {
        char32_t ch = pool[(i * 7 + c * 3) % pool.size()];
        // UTF-8 of a character of the Basic Multilingual Plane above U+07FF.
        text += static_cast<char>(0xE0 | (ch >> 12));
        text += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (ch & 0x3F));
      }
      made.push_back(text);
    }
    return made;
  }();
  return all;
}

double& barePerRun() {
  static double seconds = 0;
  return seconds;
}

void BM_BarePango(benchmark::State& state) {
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  pango_cairo_context_set_resolution(context, 72);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, platform::ui::TextMeasure::fontFamily());
  pango_font_description_set_absolute_size(font, 14 * PANGO_SCALE);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& text : texts()) {
      PangoLayout* layout = pango_layout_new(context);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
      PangoRectangle logical;
      pango_layout_get_extents(layout, nullptr, &logical);
      benchmark::DoNotOptimize(logical.width);
      g_object_unref(layout);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  barePerRun() = total / static_cast<double>(state.iterations());
  pango_font_description_free(font);
  g_object_unref(context);
  g_object_unref(map);
  state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_VisibleLength(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& text : texts())
      benchmark::DoNotOptimize(VmrTypeSet::getLengthOfVisibleString(text, {150, 20}, 14));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perRun = total / static_cast<double>(state.iterations());
  if (barePerRun() > 0) state.counters["x_bare_pango"] = perRun / barePerRun();
  state.SetItemsProcessed(state.iterations() * kTexts);
}

}  // namespace

BENCHMARK(BM_BarePango)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisibleLength)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
