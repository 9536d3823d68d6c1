#include "platform/web/webkit/WebKitRuntime.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/web/webkit/PageRequestProxy.h"
#include "platform/web/webkit/WebKitPage.h"

#ifndef APP_WEB_EXTENSION_DIR
#define APP_WEB_EXTENSION_DIR ""
#endif

namespace platform::web {
namespace {

const char* const kLog = "webview";

pid_t gXvfb = -1;

void stopXvfb() {
  if (gXvfb > 0) {
    ::kill(gXvfb, SIGTERM);
    ::waitpid(gXvfb, nullptr, 0);
    gXvfb = -1;
  }
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Starts a private X server and sets DISPLAY to it; the server goes with this
// process (at exit, or by the kernel's parent-death signal after a crash).
bool startPrivateDisplay() {
  std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) return false;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    ::dup2(fds[1], 3);  // without O_CLOEXEC
    const char* argv[] = {xvfb.c_str(), "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                          nullptr};
    ::execv(xvfb.c_str(), const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (::poll(&p, 1, 10000) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return false;
  }
  gXvfb = pid;
  std::atexit(stopXvfb);
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

gboolean wakeOnly(gpointer) { return G_SOURCE_REMOVE; }

// Tells the web context, on the main thread (where WebKit's objects live),
// to accept the certificate for the host; waits for it from a proxy thread.
// The main thread dispatches WebKit's main context whenever it waits, in the
// run loop or in a synchronous call.
bool allowOnMainThread(WebKitWebContext* context, const std::string& host, const std::string& chainPem) {
  struct Call {
    WebKitWebContext* context;
    std::string host, pem;
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false, ok = false;
  };
  auto call = std::make_shared<Call>();
  call->context = context;
  call->host = host;
  call->pem = chainPem;
  g_main_context_invoke_full(
      g_main_context_default(), G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto& c = **static_cast<std::shared_ptr<Call>*>(data);
        GError* error = nullptr;
        GTlsCertificate* certificate = g_tls_certificate_new_from_pem(c.pem.c_str(), -1, &error);
        bool ok = certificate != nullptr;
        if (certificate) {
          webkit_web_context_allow_tls_certificate_for_host(c.context, certificate, c.host.c_str());
          g_object_unref(certificate);
        }
        if (error) g_error_free(error);
        std::lock_guard<std::mutex> lock(c.mutex);
        c.ok = ok;
        c.done = true;
        c.cv.notify_all();
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Call>(call), [](gpointer data) { delete static_cast<std::shared_ptr<Call>*>(data); });
  std::unique_lock<std::mutex> lock(call->mutex);
  return call->cv.wait_for(lock, std::chrono::seconds(10), [&] { return call->done; }) && call->ok;
}

// One turn of WebKit's main context, waiting up to `seconds` for an event.
bool dispatchMainContext(double seconds) {
  GMainContext* context = g_main_context_default();
  if (seconds <= 0) return g_main_context_iteration(context, FALSE);
  GSource* timeout = g_timeout_source_new(static_cast<guint>(seconds * 1000.0) + 1);
  g_source_set_callback(timeout, wakeOnly, nullptr, nullptr);
  g_source_attach(timeout, context);
  bool ran = g_main_context_iteration(context, TRUE);
  g_source_destroy(timeout);
  g_source_unref(timeout);
  return ran;
}

}  // namespace

std::string WebKitRuntime::extensionDirectory() {
  const char* env = std::getenv("APP_WEB_EXTENSION_DIR");
  if (env && *env) return env;
  return APP_WEB_EXTENSION_DIR;
}

WebKitRuntime* WebKitRuntime::shared() {
  static WebKitRuntime* runtime = [] {
    auto* r = new WebKitRuntime();  // kept for the life of the process
    if (!r->start()) {
      delete r;
      return static_cast<WebKitRuntime*>(nullptr);
    }
    return r;
  }();
  return runtime;
}

bool WebKitRuntime::start() {
  if (!hasDisplay() && !startPrivateDisplay()) {
    log::write(kLog, __func__, __LINE__, "no display and no Xvfb to start: the web engine cannot run");
    return false;
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    log::write(kLog, __func__, __LINE__, "GTK cannot open the display: the web engine cannot run");
    return false;
  }
  proxy_ = std::make_unique<PageRequestProxy>();
  if (!proxy_->start()) {
    log::write(kLog, __func__, __LINE__, "the page request proxy cannot listen: the web engine cannot run");
    return false;
  }

  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  std::string extensions = extensionDirectory();
  webkit_web_context_set_web_extensions_directory(context_, extensions.c_str());
  bool root = ::geteuid() == 0;
  webkit_web_context_set_sandbox_enabled(context_, !root);
  if (!root && !extensions.empty()) webkit_web_context_add_path_to_sandbox(context_, extensions.c_str(), TRUE);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  // Every http request through the proxy; none is kept out.
  const char* const ignore[] = {nullptr};
  WebKitNetworkProxySettings* proxySettings =
      webkit_network_proxy_settings_new(proxy_->address().c_str(), const_cast<const char* const*>(ignore));
  webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(context_),
                                                         WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxySettings);
  webkit_network_proxy_settings_free(proxySettings);
  // The proxy's certificate for an https host is accepted for that host only.
  proxy_->setTrustHost([context = context_](const std::string& host, const std::string& chainPem) {
    return allowOnMainThread(context, host, chainPem);
  });

  anchor_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context_));
  g_object_ref_sink(anchor_);

  RunLoop::main().setExternalSource({dispatchMainContext, [] { g_main_context_wakeup(g_main_context_default()); }});
  return true;
}

void WebKitRuntime::registerScheme(const std::string& scheme) {
  if (!schemes_.insert(scheme).second) return;
  webkit_web_context_register_uri_scheme(
      context_, scheme.c_str(),
      [](WebKitURISchemeRequest* request, gpointer) {
        WebKitPage* page = WebKitRuntime::shared()->pageOf(webkit_uri_scheme_request_get_web_view(request));
        if (page) {
          page->schemeRequest(request);
          return;
        }
        GError* error = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "no page");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
      },
      nullptr, nullptr);
}

WebKitPage* WebKitRuntime::pageOf(WebKitWebView* view) const {
  auto it = pages_.find(view);
  return it == pages_.end() ? nullptr : it->second;
}

bool WebKitRuntime::pumpUntil(const std::function<bool()>& done, double seconds) {
  gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * 1e6);
  while (!done()) {
    double left = static_cast<double>(deadline - g_get_monotonic_time()) / 1e6;
    if (left <= 0) return done();
    dispatchMainContext(left < 0.05 ? left : 0.05);
  }
  return true;
}

}  // namespace platform::web
