#pragma once
// The process's web engine: WebKitGTK with one web context for every page.
//
// Made on first use, on the main thread, and kept for the life of the
// process (process start-overs leave it: one web process serves every test of a
// program). Making it:
// - finds a display: the process's own (DISPLAY or WAYLAND_DISPLAY), else a
//   private Xvfb it starts for itself and stops when it exits (the scripts
//   start one display for a whole run, so this is for programs started on
//   their own, such as one test under ctest);
// - starts GTK and the web context: the page extension (PageExtension.cpp,
//   a shared library the build puts in APP_WEB_EXTENSION_DIR, or where the
//   environment variable of that name says) is loaded into every web process;
//   the web process runs in WebKit's sandbox except when this process runs as
//   root, where the sandbox cannot start; every page runs in one web process
//   (its view is related to the runtime's anchor view);
// - points the engine at the page request proxy (PageRequestProxy.h), so
//   every http request of a page goes through platform::net;
// - gives WebKit's main context to the platform's run loop as its external
//   source, so page events, timers and queues interleave on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

class PageRequestProxy;
class WebKitPage;

class WebKitRuntime {
 public:
  // The runtime, or null (with a log line) when the engine cannot start here.
  static WebKitRuntime* shared();

  WebKitWebContext* context() const { return context_; }
  // The view every page's view is related to, so that all pages share one
  // web process (a process per view costs about 85 MB each); it shows nothing.
  WebKitWebView* anchorView() const { return anchor_; }
  PageRequestProxy& proxy() { return *proxy_; }

  // Runs WebKit's main context, and nothing of the platform's queues, until
  // `done` holds or `seconds` of real time have passed: how a synchronous
  // call waits for the engine. Returns whether `done` held.
  bool pumpUntil(const std::function<bool()>& done, double seconds);

  // Registers a private scheme with the web context once; its requests go to
  // the page of the view that made them.
  void registerScheme(const std::string& scheme);
  void rememberPage(WebKitWebView* view, WebKitPage* page) { pages_[view] = page; }
  void forgetPage(WebKitWebView* view) { pages_.erase(view); }
  WebKitPage* pageOf(WebKitWebView* view) const;

  // Where the page extension is looked for.
  static std::string extensionDirectory();

 private:
  WebKitRuntime() = default;
  bool start();

  WebKitWebContext* context_ = nullptr;
  WebKitWebView* anchor_ = nullptr;
  std::unique_ptr<PageRequestProxy> proxy_;
  std::set<std::string> schemes_;
  std::map<WebKitWebView*, WebKitPage*> pages_;
};

}  // namespace platform::web
