/*
 * Drives one WebKitGTK view in an offscreen window and reports its loads to a WebKitPageClient.
 * The load methods note their URL with expectLoad() before they call the engine; the handlers in
 * Signals then move load_ from Idle through Provisional to Committed and back, and tell the client
 * by way of later(), which drops the call if the page has gone. evaluate, callFunction and
 * snapshot turn asynchronous engine calls into synchronous ones by pumping until a shared Pending
 * is done or the time is up. What the engine cannot carry in a request is left with the
 * PageRequestProxy.
 */
#include "platform/web/webkit/WebKitPage.h"

#include <webkit2/webkit2.h>

#include <cmath>
#include <filesystem>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/web/webkit/PageRequestProxy.h"
#include "platform/web/webkit/WebKitRuntime.h"

namespace platform::web {
namespace {

const char* const kLog = "webview";
// How long a synchronous call waits for the engine.
constexpr double kSyncSeconds = 10.0;

// The result of a synchronous call, shared with a callback that may come late.
struct Pending {
  // Set after the result, since the pumping caller tests only this flag.
  bool done = false;
  std::string text;
  // Owned here until snapshot() takes it over and sets it to null. A picture that comes after the
  // caller gave up is destroyed with the last holder.
  cairo_surface_t* surface = nullptr;
  ~Pending() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// null and undefined become "" rather than those words. jsc_value_to_string() returns a new
// string, which has to be freed with g_free().
std::string valueText(JSCValue* value) {
  if (!value || jsc_value_is_undefined(value) || jsc_value_is_null(value)) return "";
  char* s = jsc_value_to_string(value);
  std::string out = s ? s : "";
  g_free(s);
  return out;
}

// Ends both evaluate() and callFunction(); call picks the finish function that belongs to the one
// that started it. data is a shared_ptr on the heap, which keeps the Pending alive even if the
// caller has timed out, and is deleted here.
void finishScript(GObject* source, GAsyncResult* result, gpointer data, bool call) {
  auto* holder = static_cast<std::shared_ptr<Pending>*>(data);
  GError* error = nullptr;
  JSCValue* value = call ? webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error)
                         : webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value) {
    (*holder)->text = valueText(value);
    g_object_unref(value);
  } else {
    // text stays empty after a failure, so the caller sees the same as for an empty result and
    // only the log tells the reason.
    log::write(kLog, "evaluate", __LINE__, std::string("the page's script failed: ") + (error ? error->message : "?"));
    if (error) g_error_free(error);
  }
  (*holder)->done = true;
  delete holder;
}

// The dump is quoted and escaped, so evaluate() can place any script inside its wrapper as a
// string literal.
std::string jsonText(const std::string& s) { return Json(s).dump(); }

WebViewNavigationType navigationType(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return WebViewNavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return WebViewNavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return WebViewNavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return WebViewNavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return WebViewNavigationType::FormResubmitted;
    default: return WebViewNavigationType::Other;
  }
}

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return "";
  std::string s = url.substr(0, colon);
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Expects the lower case that schemeOf() returns. A scheme not listed, such as mailto, is refused
// by settle().
bool showableScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "about" || scheme == "data" ||
         scheme == "blob";
}

void copyHeader(const char* name, const char* value, gpointer data) {
  static_cast<net::HTTPHeaders*>(data)->add(name, value);
}

WebRequest requestOf(WebKitURIRequest* r) {
  WebRequest out;
  out.url = webkit_uri_request_get_uri(r) ? webkit_uri_request_get_uri(r) : "";
  // Without a method from the engine, the default of WebRequest stays.
  if (const char* m = webkit_uri_request_get_http_method(r)) out.httpMethod = m;
  if (SoupMessageHeaders* h = webkit_uri_request_get_http_headers(r)) soup_message_headers_foreach(h, copyHeader, &out.headers);
  return out;
}

net::NetError errorOf(GError* error, const std::string& url, PageRequestProxy& proxy) {
  // The engine sees only a closed connection, while the proxy knows why it was closed, so its
  // record goes first. Taking it also removes it, and a later load of the same URL does not report
  // it again.
  if (auto failure = proxy.takeFailure(url)) return *failure;
  int code = net::errc::kUnknown;
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED: code = net::errc::kCancelled; break;
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST: code = net::errc::kFileDoesNotExist; break;
      case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL: code = net::errc::kUnsupportedURL; break;
      default: code = net::errc::kNetworkConnectionLost; break;
    }
  } else if (error->domain == WEBKIT_POLICY_ERROR) {
    // A load interrupted by a policy decision was stopped on purpose, so it counts as cancelled
    // and not as a fault of the network.
    code = error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE ? net::errc::kCancelled
                                                                                      : net::errc::kUnsupportedURL;
  } else {
    // The proxy closed the connection without a reply it could give.
    code = net::errc::kNetworkConnectionLost;
  }
  return net::NetError::make(code, net::NetError::standardDescription(code), url);
}

// What settle() returns for a file outside the folder set by setReadAccessFolder().
constexpr int kNoPermissionsToReadFile = -1102;

// The calling document's origin ("scheme://host[:port]") from the Referer the
// engine sets (to another scheme it sends the origin alone, with a "/");
// "" without one.
std::string refererOrigin(const std::string& referer) {
  auto scheme = referer.find("://");
  if (scheme == std::string::npos) return "";
  auto path = referer.find('/', scheme + 3);
  return path == std::string::npos ? referer : referer.substr(0, path);
}

}  // namespace

// The engine's signals, each handed the page.
struct WebKitPage::Signals {
  static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer data) {
    // TRUE tells the engine that the decision is made here or will be made later; FALSE leaves it
    // to the engine.
    auto* page = static_cast<WebKitPage*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // the engine's own rule for what it shows
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebRequest request = requestOf(webkit_navigation_action_get_request(action));
    WebViewNavigationType kind = navigationType(webkit_navigation_action_get_navigation_type(action));
    if (page->privateSchemes_.count(schemeOf(request.url))) {
      // The scheme's handler asks the client, with the caller's Referer.
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    // True only for a URL that expectLoad() noted; the match uses the entry up, so this must be
    // asked once per decision.
    bool mainFrame = page->takeExpected(request.url);
    std::string shown = page->url();
    request.mainDocumentURL = mainFrame || shown.empty() ? request.url : shown;
    if (mainFrame && !page->asksOwnLoads_) {
      // The caller asked before it made the load.
      if (int code = page->settle(decision, request.url, true)) {
        std::string url = request.url;
        // Posted rather than called, so that the client's code does not run inside the engine's
        // signal.
        page->later([code, url](WebKitPage& p) {
          p.client_->pageDidFail(net::NetError::make(code, net::NetError::standardDescription(code), url));
        });
      }
      return TRUE;
    }
    // The engine waits for as long as the decision is referenced, which lets the client be asked
    // from the run loop. The deleter gives the reference back even when later() drops the call
    // because the page has gone.
    g_object_ref(decision);
    auto held = std::shared_ptr<WebKitPolicyDecision>(decision, [](WebKitPolicyDecision* d) {
      g_object_unref(d);  // an undecided decision is ignored by the engine as it goes
    });
    page->later([held, request, kind, mainFrame](WebKitPage& p) {
      bool allow = p.client_->pageShouldStart(request, kind);
      if (!allow) {
        webkit_policy_decision_ignore(held.get());
        // No load will start now, so loadChanged() will not clear the flag.
        if (mainFrame) p.awaiting_ = false;
        return;
      }
      if (int code = p.settle(held.get(), request.url, mainFrame))
        p.client_->pageDidFail(net::NetError::make(code, net::NetError::standardDescription(code), request.url));
    });
    return TRUE;
  }

  static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* page = static_cast<WebKitPage*>(data);
    // awaiting_ covers the gap between asking for a load and this signal; from here on load_ tells
    // that one is running.
    if (event == WEBKIT_LOAD_STARTED) page->awaiting_ = false;
    if (event == WEBKIT_LOAD_STARTED && page->load_ == Load::Idle) {
      // Only the step out of Idle begins an activity, so a second start during a running load does
      // not count twice. endLoad() or the destructor ends it.
      page->load_ = Load::Provisional;
      RunLoop::main().beginActivity();
    } else if (event == WEBKIT_LOAD_COMMITTED && page->load_ == Load::Provisional) {
      page->reportStart();
    } else if (event == WEBKIT_LOAD_FINISHED && page->load_ != Load::Idle) {
      // Does nothing if the commit was already reported; otherwise it makes sure that the client
      // hears pageDidStart before pageDidFinish.
      page->reportStart();
      // load_ is Idle before the posted pageDidFinish runs, so a client that starts a new load
      // there begins from a clean state.
      page->endLoad();
      page->later([](WebKitPage& p) { p.client_->pageDidFinish(); });
    }
  }

  static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* page = static_cast<WebKitPage*>(data);
    std::string url = uri ? uri : "";
    // Worked out before the early returns, so that the proxy's record for this URL is used up even
    // when nothing is reported.
    net::NetError failure = errorOf(error, url, WebKitRuntime::shared()->proxy());
    page->awaiting_ = false;
    // The load has already been ended, for example by processGone(), and must not be reported
    // twice.
    if (page->load_ == Load::Idle) return TRUE;
    if (page->load_ == Load::Provisional && page->privateSchemes_.count(schemeOf(url))) {
      // A page's navigation to a private scheme was a call, handed over by
      // the scheme's handler: no load to report.
      page->endLoad();
      return TRUE;
    }
    // A client hears pageDidStart before pageDidFail even if the load failed before anything was
    // committed.
    page->reportStart();
    page->endLoad();
    page->later([failure](WebKitPage& p) { p.client_->pageDidFail(failure); });
    return TRUE;  // no error page: the view keeps what it showed
  }

  static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    // No dialog is shown: the text goes to dialogs_ and the script goes on at once, with false as
    // the answer to confirm() and no text set for prompt().
    auto* page = static_cast<WebKitPage*>(data);
    const char* message = webkit_script_dialog_get_message(dialog);
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_ALERT: page->dialogs_.emplace_back("alert", message ? message : ""); break;
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        page->dialogs_.emplace_back("confirm", message ? message : "");
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
      case WEBKIT_SCRIPT_DIALOG_PROMPT: page->dialogs_.emplace_back("prompt", message ? message : ""); break;
      default: webkit_script_dialog_confirm_set_confirmed(dialog, TRUE); break;  // leaving the page
    }
    return TRUE;
  }

  static gboolean userMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
    auto* page = static_cast<WebKitPage*>(data);
    // Messages with another name are left to the engine's default handling.
    if (g_strcmp0(webkit_user_message_get_name(message), "call") != 0) return FALSE;
    GVariant* params = webkit_user_message_get_parameters(message);
    // Checked before unpacking, because g_variant_get() needs a format that fits the value. A
    // "call" of another shape is dropped but still counts as handled.
    if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE("(sssasb)"))) return TRUE;
    PageNativeCall call;
    const char *object, *function, *frame;
    GVariantIter* args;
    gboolean main;
    // The & formats borrow their strings from params, so they are copied into call before the
    // handler returns; the posted call runs after the message may have gone. The iterator is newly
    // allocated and has to be freed.
    g_variant_get(params, "(&s&s&sasb)", &object, &function, &frame, &args, &main);
    call.object = object;
    call.function = function;
    call.frameURL = frame;
    call.mainFrame = main;
    const char* arg;
    while (g_variant_iter_next(args, "&s", &arg)) call.arguments.emplace_back(arg);
    g_variant_iter_free(args);
    page->later([call](WebKitPage& p) { p.client_->pageCalledNative(call); });
    return TRUE;
  }

  static void processGone(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* page = static_cast<WebKitPage*>(data);
    log::write(kLog, __func__, __LINE__,
               reason == WEBKIT_WEB_PROCESS_CRASHED ? "the web process crashed" : "the web process ended");
    // A load cut off with its process is ended here, else load_ and its activity would stay open.
    // With no load running, only the log tells of it.
    if (page->load_ != Load::Idle) {
      page->reportStart();
      page->endLoad();
      page->later([](WebKitPage& p) {
        p.client_->pageDidFail(net::NetError::make(net::errc::kNetworkConnectionLost,
                                                   net::NetError::standardDescription(net::errc::kNetworkConnectionLost),
                                                   ""));
      });
    }
  }
};

std::unique_ptr<WebKitPage> WebKitPage::create(WebKitPageClient* client, double width, double height) {
  // The constructor uses the runtime without a check, so this test has to come first.
  if (!WebKitRuntime::shared()) return nullptr;
  return std::unique_ptr<WebKitPage>(new WebKitPage(client, width, height));
}

// self_ is a shared cell that holds the page's address. later() keeps a weak reference to it, and
// the destructor empties it.
WebKitPage::WebKitPage(WebKitPageClient* client, double width, double height)
    : client_(client), self_(std::make_shared<WebKitPage*>(this)) {
  // Every page shares the runtime's web process (a view related to its
  // anchor), each with settings of its own.
  WebKitSettings* settings = webkit_settings_new();
  // Pages are painted by snapshot, never on a screen: no GPU compositing.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", WebKitRuntime::shared()->anchorView(),
                                       "settings", settings, nullptr));
  // The view has a reference of its own by now; this drops the one from webkit_settings_new().
  g_object_unref(settings);
  // The offscreen window gives the view a size and a layout without a window on the screen;
  // snapshot() relies on that size.
  window_ = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // Needs both view_ and window_, so it cannot come earlier.
  setViewportSize(width, height);
  gtk_widget_show_all(window_);
  // The handlers get a plain pointer to the page, which is why the destructor has to disconnect
  // them before the page goes.
  g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::loadFailed), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(Signals::scriptDialog), this);
  g_signal_connect(view_, "user-message-received", G_CALLBACK(Signals::userMessage), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Signals::processGone), this);
  WebKitRuntime::shared()->rememberPage(view_, this);
}

WebKitPage::~WebKitPage() {
  *self_ = nullptr;
  // Gives back the activity of a load that will not reach endLoad().
  if (load_ != Load::Idle) RunLoop::main().endActivity();
  WebKitRuntime::shared()->forgetPage(view_);
  // Comes before stop_loading, which can emit load-failed: that handler would otherwise run on a
  // page that is being destroyed.
  g_signal_handlers_disconnect_by_data(view_, this);
  webkit_web_view_stop_loading(view_);
  gtk_widget_destroy(window_);  // and the view with it
}

// Runs fn on the main run loop, after the current handler has returned. Whether the page still
// exists is tested when fn is due and not when it is posted, so the client may destroy the page in
// between.
void WebKitPage::later(std::function<void(WebKitPage&)> fn) {
  std::weak_ptr<WebKitPage*> weak = self_;
  RunLoop::main().post([weak, fn = std::move(fn)] {
    auto self = weak.lock();
    if (self && *self) fn(**self);
  });
}

// Has to be called before the engine call it announces, since decidePolicy() looks the URL up. The
// list keeps eight entries; a ninth pushes out the oldest.
void WebKitPage::expectLoad(const std::string& url) {
  expected_.push_back(url);
  if (expected_.size() > 8) expected_.pop_front();
  awaiting_ = true;
}

// With a, b and c expected, a question for b removes a and b and leaves c. A URL that is not found
// changes nothing.
bool WebKitPage::takeExpected(const std::string& url) {
  for (auto it = expected_.begin(); it != expected_.end(); ++it)
    if (sameURL(*it, url)) {
      // The loads asked for before it were replaced without a question.
      expected_.erase(expected_.begin(), it + 1);
      return true;
    }
  return false;
}

bool WebKitPage::sameURL(const std::string& expected, const std::string& url) {
  if (expected == url) return true;
  // The engine writes an empty path as "/" and the scheme and host in small letters.
  auto normal = [](const std::string& u) {
    GUri* parsed = g_uri_parse(u.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE), nullptr);
    if (!parsed) return u;
    gchar* n = g_uri_to_string(parsed);
    g_uri_unref(parsed);
    std::string out = n ? n : u;
    g_free(n);
    return out;
  };
  return normal(expected) == normal(url);
}

// Uses or ignores the decision and returns 0, or the error code that the caller has to report to
// the client.
int WebKitPage::settle(WebKitPolicyDecision* decision, const std::string& url, bool mainFrame) {
  std::string scheme = schemeOf(url);
  if (showableScheme(scheme) && (scheme != "file" || readableFile(url))) {
    webkit_policy_decision_use(decision);
    return 0;
  }
  webkit_policy_decision_ignore(decision);
  // A refused frame stays without its content, but the page around it has not failed, so there is
  // nothing to report.
  if (!mainFrame) return 0;
  awaiting_ = false;
  // A showable scheme gets this far only as a file that readableFile() refused.
  return showableScheme(scheme) ? kNoPermissionsToReadFile : net::errc::kUnsupportedURL;
}

bool WebKitPage::readableFile(const std::string& url) const {
  // Without a folder set, no file is refused here.
  if (readFolder_.empty()) return true;
  gchar* local = g_filename_from_uri(url.c_str(), nullptr, nullptr);
  if (!local) return false;
  std::string path = local;
  g_free(local);
  std::error_code ec;
  // Resolves links and ".." as far as the path exists, so a link inside the folder that leads out
  // of it is judged by its target.
  std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  std::filesystem::path folder = std::filesystem::weakly_canonical(readFolder_, ec);
  if (ec) return false;
  // For the folder /a/b, the file /a/b/c.html gives "c.html" and passes, while /a/bc gives "../bc"
  // and fails. A comparison of the text's beginning would let the second one in.
  auto rel = file.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

void WebKitPage::loadRequest(const net::URLRequest& request) {
  WebKitURIRequest* r = webkit_uri_request_new(request.url.c_str());
  if (SoupMessageHeaders* h = webkit_uri_request_get_http_headers(r)) {
    for (const auto& [name, value] : request.headers.fields())
      // The engine's request carries no body: a length of one would make the
      // proxy wait for bytes that never come (the proxy's request has its own).
      if (g_ascii_strcasecmp(name.c_str(), "Content-Length") != 0)
        soup_message_headers_replace(h, name.c_str(), value.c_str());
    // The engine's API sends GET without a body nor a time-out: the proxy
    // puts the method, the body and the request's time-out in (once).
    if (request.hasBody() || request.httpMethod != "GET" || request.timeoutInterval != net::URLRequest().timeoutInterval) {
      // Reached for a body, for a method other than GET or for a time-out that differs from the
      // default; a plain GET needs no token.
      Data data;
      std::string contentType;
      net::NetError error;
      if (auto body = request.hasBody() ? net::encodeBody(request.body, &error, request.url) : std::nullopt) {
        data = std::move(body->data);
        contentType = body->contentType;
      }
      std::string token =
          WebKitRuntime::shared()->proxy().holdBody(request.httpMethod, std::move(data), std::move(contentType),
                                                    request.timeoutInterval);
      // The engine carries only this token. The proxy's forward() takes it out again and puts in
      // what holdBody() kept.
      soup_message_headers_replace(h, PageRequestProxy::kBodyTokenHeader, token.c_str());
    }
  }
  expectLoad(request.url);
  webkit_web_view_load_request(view_, r);
  g_object_unref(r);
}

void WebKitPage::loadHTMLString(const std::string& html, const std::string& baseURL) {
  // A document without a base URL has the address about:blank, so that is the one decidePolicy()
  // will be asked about.
  expectLoad(baseURL.empty() ? "about:blank" : baseURL);
  webkit_web_view_load_html(view_, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
}

void WebKitPage::loadData(const Data& data, const std::string& mimeType, const std::string& textEncodingName,
                          const std::string& baseURL) {
  expectLoad(baseURL.empty() ? "about:blank" : baseURL);
  // g_bytes_new() copies the data, so the caller's buffer need not outlive this call.
  GBytes* bytes = g_bytes_new(data.data(), data.size());
  webkit_web_view_load_bytes(view_, bytes, mimeType.empty() ? nullptr : mimeType.c_str(),
                             textEncodingName.empty() ? nullptr : textEncodingName.c_str(),
                             baseURL.empty() ? nullptr : baseURL.c_str());
  g_bytes_unref(bytes);
}

void WebKitPage::reload() {
  // A reload asks for the address now shown, so that is the one to expect.
  expectLoad(url());
  webkit_web_view_reload(view_);
}

void WebKitPage::stopLoading() {
  // An entry left here could later pass a frame's navigation to the same URL for the page's own
  // load.
  expected_.clear();
  awaiting_ = false;
  webkit_web_view_stop_loading(view_);
}

void WebKitPage::goBack() {
  // Without an entry to go to, no load would start, and the awaiting_ set by expectLoad() would
  // keep isLoading() true.
  if (!canGoBack()) return;
  expectLoad(backURL());
  webkit_web_view_go_back(view_);
}

void WebKitPage::goForward() {
  if (!canGoForward()) return;
  expectLoad(forwardURL());
  webkit_web_view_go_forward(view_);
}

bool WebKitPage::canGoBack() const { return webkit_web_view_can_go_back(view_); }
bool WebKitPage::canGoForward() const { return webkit_web_view_can_go_forward(view_); }
// awaiting_ covers a load that is asked for but not yet started, load_ one that the signals have
// reported, and the last test what the engine itself says.
bool WebKitPage::isLoading() const { return awaiting_ || load_ != Load::Idle || webkit_web_view_is_loading(view_); }

std::string WebKitPage::backURL() const {
  WebKitBackForwardListItem* item = webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(view_));
  const char* u = item ? webkit_back_forward_list_item_get_uri(item) : nullptr;
  return u ? u : "";
}

std::string WebKitPage::forwardURL() const {
  WebKitBackForwardListItem* item =
      webkit_back_forward_list_get_forward_item(webkit_web_view_get_back_forward_list(view_));
  const char* u = item ? webkit_back_forward_list_item_get_uri(item) : nullptr;
  return u ? u : "";
}

void WebKitPage::reportStart() {
  // Only the step from Provisional to Committed tells the client, so a load gives one pageDidStart
  // however many handlers call this.
  if (load_ != Load::Provisional) return;
  load_ = Load::Committed;
  later([](WebKitPage& p) { p.client_->pageDidStart(); });
}

void WebKitPage::endLoad() {
  // The handlers can call this for a load that is already over; the test keeps beginActivity() and
  // endActivity() in pairs.
  if (load_ == Load::Idle) return;
  load_ = Load::Idle;
  RunLoop::main().endActivity();
}

void WebKitPage::handlePrivateScheme(const std::string& scheme) {
  // decidePolicy() and loadFailed() look here with what schemeOf() returns, so the scheme has to
  // be given in lower case.
  privateSchemes_.insert(scheme);
  WebKitRuntime::shared()->registerScheme(scheme);
}

void WebKitPage::schemeRequest(WebKitURISchemeRequest* schemeRequest) {
  WebRequest request;
  request.url = webkit_uri_scheme_request_get_uri(schemeRequest);
  if (const char* m = webkit_uri_scheme_request_get_http_method(schemeRequest)) request.httpMethod = m;
  if (SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(schemeRequest))
    soup_message_headers_foreach(h, copyHeader, &request.headers);
  std::string shown = url();
  // While nothing is shown yet, the request stands as its own main document.
  request.mainDocumentURL = shown.empty() ? request.url : shown;
  request.requestingDocumentURL = refererOrigin(request.valueForHTTPHeaderField("Referer"));
  // The request loads nothing: it ends at once, and the client hears of it.
  GError* error = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "handled by the view");
  webkit_uri_scheme_request_finish_error(schemeRequest, error);
  g_error_free(error);
  // The client's answer is not used, because the request has already ended and there is nothing
  // left to allow.
  later([request](WebKitPage& p) { p.client_->pageShouldStart(request, WebViewNavigationType::Other); });
}

std::string WebKitPage::url() const {
  const char* u = webkit_web_view_get_uri(view_);
  return u ? u : "";
}

// (0,eval) is an indirect eval: it runs in the global scope, so a var in the script becomes a
// global and the wrapper's r stays out of its sight. "1+1" comes back as "2".
std::string WebKitPage::evaluate(const std::string& script) {
  // The script runs as a program of its own at the window's scope, and its
  // completion value comes back as text whatever it is.
  std::string wrapped = "(function(){var r=(0,eval)(" + jsonText(script) +
                        ");return r===undefined||r===null?'':String(r);})()";
  // Shared with the callback, which may come after this method has returned.
  auto pending = std::make_shared<Pending>();
  webkit_web_view_evaluate_javascript(
      view_, wrapped.c_str(), static_cast<gssize>(wrapped.size()), nullptr, nullptr, nullptr,
      [](GObject* s, GAsyncResult* r, gpointer d) { finishScript(s, r, d, false); },
      new std::shared_ptr<Pending>(pending));
  WebKitRuntime::shared()->pumpUntil([&] { return pending->done; }, kSyncSeconds);
  // Still "" if the time ran out; a late result goes into a Pending that nobody reads any more.
  return pending->text;
}

// The loop keeps the owner of each step in t: for "a.b.f" it ends with t as a.b and f as the
// function, so this is a.b inside the call. A missing step, or a value that cannot be called,
// gives "".
std::string WebKitPage::callFunction(const std::string& functionPath, const std::vector<ScriptArgument>& arguments) {
  // One body for every call, so the engine compiles it once.
  static const char body[] =
      "var p=path.split('.'),t=window,f=window;"
      "for(var i=0;i<p.length;i++){t=f;f=(f===undefined||f===null)?undefined:f[p[i]];}"
      "if(typeof f!=='function')return '';"
      "var r=f.apply(t,JSON.parse(args));return r===undefined||r===null?'':String(r);";
  Json list = Json::array();
  for (const auto& a : arguments) {
    // JSON has no NaN or infinity, so such a number is passed as null, just like a null argument.
    if (std::holds_alternative<std::nullptr_t>(a)) list.push_back(nullptr);
    else if (auto* b = std::get_if<bool>(&a)) list.push_back(*b);
    else if (auto* d = std::get_if<double>(&a)) list.push_back(std::isfinite(*d) ? Json(*d) : Json(nullptr));
    else list.push_back(std::get<std::string>(a));
  }
  std::string argsText = list.dump();
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  // The path and the arguments travel as values and not as script text, so the path needs no
  // quoting and the body stays the same for each call.
  g_variant_builder_add(&builder, "{sv}", "path", g_variant_new_string(functionPath.c_str()));
  g_variant_builder_add(&builder, "{sv}", "args", g_variant_new_string(argsText.c_str()));
  // The engine takes its own reference and leaves a floating one alone: the
  // arguments are held here and let go after the call (else one leaks per call).
  GVariant* parameters = g_variant_ref_sink(g_variant_builder_end(&builder));
  auto pending = std::make_shared<Pending>();
  webkit_web_view_call_async_javascript_function(
      view_, body, -1, parameters, nullptr, nullptr, nullptr,
      [](GObject* s, GAsyncResult* r, gpointer d) { finishScript(s, r, d, true); },
      new std::shared_ptr<Pending>(pending));
  g_variant_unref(parameters);
  WebKitRuntime::shared()->pumpUntil([&] { return pending->done; }, kSyncSeconds);
  return pending->text;
}

void WebKitPage::publishObject(const std::string& name, const std::vector<std::string>& functions) {
  // A name published again gets its new functions in its old place, so it is not listed twice.
  for (auto& [n, f] : objects_)
    if (n == name) {
      f = functions;
      sendObjects();
      return;
    }
  objects_.emplace_back(name, functions);
  sendObjects();
}

// Sends the complete list each time, as pairs of a name and its function names, and not just what
// changed.
void WebKitPage::sendObjects() {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a(sas)"));
  for (const auto& [name, functions] : objects_) {
    GVariantBuilder names;
    g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
    for (const auto& f : functions) g_variant_builder_add(&names, "s", f.c_str());
    // The "as" in the format takes the inner builder itself and ends it, so names needs no
    // g_variant_builder_end().
    g_variant_builder_add(&builder, "(sas)", name.c_str(), &names);
  }
  webkit_web_view_send_message_to_page(view_, webkit_user_message_new("objects", g_variant_builder_end(&builder)),
                                       nullptr, nullptr, nullptr);
}

void WebKitPage::setReadAccessFolder(const std::string& folder) {
  // readableFile() tests the page's navigations against this; what a file page reads by itself is
  // governed by the setting and the message below.
  readFolder_ = folder;
  // A file page reads other files only with a folder to read in (the
  // extension cancels every file request outside it).
  webkit_settings_set_allow_file_access_from_file_urls(webkit_web_view_get_settings(view_), !folder.empty());
  webkit_web_view_send_message_to_page(view_, webkit_user_message_new("read-access", g_variant_new_string(folder.c_str())),
                                       nullptr, nullptr, nullptr);
}

namespace {
// What the engine's setting takes: printable ASCII with balanced
// parentheses (its rule is stricter; a text it refuses is still carried by
// the extension).
bool settingTakes(const std::string& userAgent) {
  int depth = 0;
  for (char c : userAgent) {
    // Where char is signed, bytes above 0x7f are negative and fail the first test; where it is
    // unsigned they fail the second.
    if (c < 0x20 || c > 0x7e) return false;
    if (c == '(') ++depth;
    // Stops at the first parenthesis that closes nothing, so ")(" is refused although its count
    // ends at zero.
    if (c == ')' && --depth < 0) return false;
  }
  return depth == 0 && !userAgent.empty();
}
}  // namespace

void WebKitPage::setUserAgent(const std::string& userAgent) {
  // The same text again needs neither a new setting nor a message.
  if (userAgent == userAgent_) return;
  userAgent_ = userAgent;
  if (settingTakes(userAgent)) webkit_settings_set_user_agent(webkit_web_view_get_settings(view_), userAgent.c_str());
  webkit_web_view_send_message_to_page(view_, webkit_user_message_new("user-agent", g_variant_new_string(userAgent.c_str())),
                                       nullptr, nullptr, nullptr);
}

void WebKitPage::setViewportSize(double width, double height) {
  // Kept unscaled, so that setScale() can work out the widget's size again.
  width_ = width;
  height_ = height;
  // The widget is scale times the viewport, and the page's zoom brings its
  // CSS pixels back to the viewport's size.
  int w = std::max(1, static_cast<int>(std::lround(width * scale_)));
  // A height of 480 at scale 2 makes the widget 960 high. The lower bound of 1 keeps a zero or
  // negative size from reaching GTK.
  int h = std::max(1, static_cast<int>(std::lround(height * scale_)));
  gtk_widget_set_size_request(GTK_WIDGET(view_), w, h);
  gtk_window_resize(GTK_WINDOW(window_), w, h);
}

void WebKitPage::setScale(double scale) {
  // Zero, a negative number and NaN all fail the comparison and give a scale of 1.
  scale_ = scale > 0 ? scale : 1;
  webkit_web_view_set_zoom_level(view_, scale_);
  // The widget's size depends on scale_, so it is set again from the stored viewport.
  setViewportSize(width_, height_);
}

namespace {
// "800,1200" gives 800 and 1200, as strtod() stops at the comma. A text without one, such as the
// "" of a failed script, gives zeros.
std::pair<double, double> numberPair(const std::string& text) {
  auto comma = text.find(',');
  if (comma == std::string::npos) return {0, 0};
  return {std::strtod(text.c_str(), nullptr), std::strtod(text.c_str() + comma + 1, nullptr)};
}
}  // namespace

// Whether the root element or the body holds the full extent depends on the document, so the
// larger one counts; either may be missing and then counts as 0.
std::pair<double, double> WebKitPage::contentSize() {
  return numberPair(evaluate(
      "(function(){var e=document.documentElement,b=document.body;"
      "return Math.max(e?e.scrollWidth:0,b?b.scrollWidth:0)+','+Math.max(e?e.scrollHeight:0,b?b.scrollHeight:0);})()"));
}

std::pair<double, double> WebKitPage::scrollOffset() { return numberPair(evaluate("scrollX+','+scrollY")); }

void WebKitPage::scrollTo(double x, double y) {
  // The path has one step, so the function is called on window itself. A coordinate that is not
  // finite becomes 0.
  callFunction("scrollTo", {std::isfinite(x) ? x : 0.0, std::isfinite(y) ? y : 0.0});
}

bool WebKitPage::paint(cairo_t* cr, double width, double height, bool transparent) {
  auto surface = snapshot(transparent);
  if (!surface) return false;
  int pixelsWide = cairo_image_surface_get_width(surface.get()), pixelsHigh = cairo_image_surface_get_height(surface.get());
  // The sizes are divisors below, so an empty picture has to be turned away here.
  if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
  cairo_save(cr);
  // The clip is set before the scaling, so it is in the caller's units.
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  // Fits the picture's pixels to the size asked for: 640 pixels painted at a width of 320 give a
  // factor of 0.5.
  cairo_scale(cr, width / pixelsWide, height / pixelsHigh);
  cairo_set_source_surface(cr, surface.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

std::shared_ptr<cairo_surface_t> WebKitPage::snapshot(bool transparent) {
  // GTK gives the widget a new size on its next frame: the picture waits for
  // it, so that it shows the page at the size and scale asked for.
  int w = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
  // Has to be rounded just as in setViewportSize(); with another result the wait below would not
  // see its size and would run for its whole time.
  int h = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
  GtkWidget* widget = GTK_WIDGET(view_);
  WebKitRuntime::shared()->pumpUntil(
      [&] { return gtk_widget_get_allocated_width(widget) == w && gtk_widget_get_allocated_height(widget) == h; },
      kSyncSeconds);
  // The callback gets a holder of its own on the heap, so a picture that comes after the time is
  // up still has somewhere to go and is then freed.
  auto pending = std::make_shared<Pending>();
  webkit_web_view_get_snapshot(
      view_, WEBKIT_SNAPSHOT_REGION_VISIBLE,
      transparent ? WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND : WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* s, GAsyncResult* r, gpointer d) {
        auto* holder = static_cast<std::shared_ptr<Pending>*>(d);
        GError* error = nullptr;
        (*holder)->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(s), r, &error);
        if (error) g_error_free(error);
        (*holder)->done = true;
        delete holder;
      },
      new std::shared_ptr<Pending>(pending));
  WebKitRuntime::shared()->pumpUntil([&] { return pending->done; }, kSyncSeconds);
  // Either the engine gave no picture or the time ran out.
  if (!pending->surface) return nullptr;
  cairo_surface_t* s = pending->surface;
  // The returned pointer owns the surface from here on; without this, ~Pending() would destroy it
  // as well.
  pending->surface = nullptr;
  return std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy);
}

}  // namespace platform::web
