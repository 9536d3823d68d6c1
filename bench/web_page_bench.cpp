// A page of the platform's era in the web view: jQuery 1.12 loaded by src,
// and, when the page is ready, a 100-row list built with jQuery; timed from
// loadRequest to the finish event. Its floor is the sum of its parts done
// bare: the page's files read directly and the same script texts evaluated
// in a bare JavaScriptCore context (there jQuery stops at its first use of
// the document, so the floor holds its parsing and compiling in full but
// only the start of its run).
//
// Beside it: the same jQuery page with the library inline and by src (an
// inline script must not cost more), and one relayout after one row of the
// list changed beside the first layout of the page.
//
// The pages and jQuery are files (file URLs) so the network stays out of
// the figures; jQuery comes from the fixtures scripts/web-fixtures fetches.
#include <benchmark/benchmark.h>

#include <JavaScriptCore/JavaScript.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/Node.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/layout/PageLayout.h"
#include "standin/servers/WebFixtureServer.h"

namespace {

using standin::WebFixtureServer;
using standin::WebLibrary;
namespace web = platform::web;

const char* kListScript = R"JS(
  jQuery(function ($) {
    var $list = $('#list');
    for (var i = 0; i < 100; i++) $list.append($('<li class="row">').text('Row ' + i));
    window.built = $list.children('.row').length;
  });)JS";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The pages, written once into a temporary folder.
struct Pages {
  std::string jquery;  // the library's path
  std::string listPage, srcPage, inlinePage;
  std::string listHtml, inlineHtml;
  bool ok = false;

  static const Pages& get() {
    static Pages p = [] {
      Pages pages;
      pages.jquery = WebFixtureServer::defaultFolder() + "/" + WebFixtureServer::packageName(WebLibrary::JQuery1) +
                     "/" + WebFixtureServer::scriptFile(WebLibrary::JQuery1);
      if (!std::filesystem::is_regular_file(pages.jquery)) return pages;
      std::string folder = (std::filesystem::temp_directory_path() / "web_page_bench").string();
      std::filesystem::create_directories(folder);
      const std::string src = "<script src=\"" + web::url::fileUrlForPath(pages.jquery) + "\"></script>";
      const std::string inlined = "<script>" + readFile(pages.jquery) + "</script>";
      pages.listHtml = "<!DOCTYPE html><html><head>" + src + "</head><body><ul id=\"list\"></ul><script>" +
                       kListScript + "</script></body></html>";
      pages.inlineHtml = "<!DOCTYPE html><html><head>" + inlined + "</head><body><p>inline</p></body></html>";
      auto write = [&](const std::string& name, const std::string& html) {
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << html;
        return web::url::fileUrlForPath(path);
      };
      pages.listPage = write("list.html", pages.listHtml);
      pages.srcPage = write("src.html", "<!DOCTYPE html><html><head>" + src + "</head><body><p>src</p></body></html>");
      pages.inlinePage = write("inline.html", pages.inlineHtml);
      pages.ok = true;
      return pages;
    }();
    return p;
  }
};

class Finish : public web::WebViewDelegate {
 public:
  void webViewDidFinishLoad(web::WebView&) override { ++ended; }
  void didFailLoadWithError(web::WebView&, const platform::net::NetError&) override {
    ++ended;
    ++failed;
  }
  int ended = 0;
  int failed = 0;
};

// Loads `url` in `view` and waits for its finish.
bool loadAndWait(web::WebView& view, Finish& finish, const std::string& url) {
  int before = finish.ended;
  view.loadRequest(platform::net::URLRequest(url));
  return platform::RunLoop::main().runUntil([&] { return finish.ended > before; }, 30) && finish.failed == 0;
}

void pageLoads(benchmark::State& state, const std::string& url, const char* check) {
  const Pages& pages = Pages::get();
  if (!pages.ok) return state.SkipWithError(WebFixtureServer::skipReason().c_str());
  auto view = web::WebView::initWithFrame(platform::ui::Rect(0, 0, 320, 480));
  auto finish = std::make_shared<Finish>();
  view->setDelegate(finish);
  for (auto _ : state) {
    if (!loadAndWait(*view, *finish, url)) return state.SkipWithError("the page did not load");
  }
  if (check && view->stringByEvaluatingJavaScriptFromString(check) != "true")
    state.SkipWithError("the page did not do its work");
}

void BM_Page_JQueryList(benchmark::State& state) {
  pageLoads(state, Pages::get().listPage, "window.built === 100 && document.querySelectorAll('li.row').length === 100");
}

void BM_Page_JQueryBySrc(benchmark::State& state) {
  pageLoads(state, Pages::get().srcPage, "typeof jQuery === 'function'");
}

void BM_Page_JQueryInline(benchmark::State& state) {
  pageLoads(state, Pages::get().inlinePage, "typeof jQuery === 'function'");
}

void evaluateBare(JSGlobalContextRef ctx, const std::string& text) {
  JSStringRef script = JSStringCreateWithUTF8CString(text.c_str());
  JSValueRef exception = nullptr;
  benchmark::DoNotOptimize(JSEvaluateScript(ctx, script, nullptr, nullptr, 1, &exception));
  JSStringRelease(script);
}

// The parts of BM_Page_JQueryList done bare: its two files read, its two script texts evaluated.
void BM_Floor_FilesAndBareScripts(benchmark::State& state) {
  const Pages& pages = Pages::get();
  if (!pages.ok) return state.SkipWithError(WebFixtureServer::skipReason().c_str());
  const std::string pagePath = web::url::filePath(pages.listPage);
  for (auto _ : state) {
    std::string html = readFile(pagePath);
    std::string library = readFile(pages.jquery);
    benchmark::DoNotOptimize(html.data());
    JSGlobalContextRef ctx = JSGlobalContextCreate(nullptr);
    evaluateBare(ctx, library);
    evaluateBare(ctx, kListScript);
    JSGlobalContextRelease(ctx);
  }
}

// The list page's document, loaded once, for the layouts.
std::shared_ptr<web::WebView> listView() {
  static std::shared_ptr<web::WebView> view = [] {
    auto v = web::WebView::initWithFrame(platform::ui::Rect(0, 0, 320, 480));
    auto finish = std::make_shared<Finish>();
    v->setDelegate(finish);
    if (!loadAndWait(*v, *finish, Pages::get().listPage)) v.reset();
    if (v) v->setDelegate(std::weak_ptr<web::WebViewDelegate>());
    return v;
  }();
  return view;
}

web::PageLayout::Environment environment() {
  web::PageLayout::Environment env;
  env.viewport = [] { return platform::ui::Size{320, 480}; };
  return env;
}

void BM_Layout_First(benchmark::State& state) {
  if (!Pages::get().ok) return state.SkipWithError(WebFixtureServer::skipReason().c_str());
  auto view = listView();
  if (!view) return state.SkipWithError("the list page did not load");
  for (auto _ : state) {
    web::PageLayout layout(view->document(), environment());
    layout.update();
    benchmark::DoNotOptimize(layout.contentSize());
  }
}

void BM_Layout_AfterOneRowChanged(benchmark::State& state) {
  if (!Pages::get().ok) return state.SkipWithError(WebFixtureServer::skipReason().c_str());
  auto view = listView();
  if (!view) return state.SkipWithError("the list page did not load");
  web::PageLayout layout(view->document(), environment());
  layout.update();
  // The text of the row at index 50 (an earlier run may have changed it).
  platform::web::dom::NodePtr row;
  int index = 0;
  view->document()->root()->forEach([&](web::dom::Node& n) {
    if (n.hasTag("li") && index++ == 50) row = n.firstChild();
    return !row;
  });
  if (!row) return state.SkipWithError("no row 50");
  int i = 0;
  for (auto _ : state) {
    row->setData("Row 50, changed " + std::to_string(++i));
    layout.update();
    benchmark::DoNotOptimize(layout.contentSize());
  }
  if (layout.layoutCount() != static_cast<std::uint64_t>(state.iterations()) + 1)
    state.SkipWithError("a change did not lay the page out again");
}

}  // namespace

BENCHMARK(BM_Floor_FilesAndBareScripts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page_JQueryList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page_JQueryBySrc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page_JQueryInline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout_First)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout_AfterOneRowChanged)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
