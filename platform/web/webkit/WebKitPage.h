#pragma once
// One page of the web engine (WebKitGTK) for one web view: a WebKitWebView
// in an offscreen window the size of the view, with what the platform's web
// view does on it: loads, history, synchronous evaluation, page function
// calls, native objects published into every frame, recorded dialogs, the
// user agent, read access for file pages, and snapshots for painting.
//
// How it keeps the platform web view's rules on an engine that works
// asynchronously, in another process:
// - The engine's events (navigation questions, load start, finish and
//   failure, calls of published objects) reach the client through the
//   platform's main queue, in the order the engine gave them; a navigation
//   waits for the client's answer. Nothing reaches the client while a
//   synchronous call (evaluate, callFunction, snapshot) waits for the engine:
//   those pump only WebKit's main context, as the phone's web view blocks its
//   main thread.
// - Each pageDidStart is followed by exactly one pageDidFinish or pageDidFail.
//   The start is reported when the engine commits the new document (or ends
//   the load before that), so what only proves a call (a private scheme) is
//   never reported as a load.
//   A refused navigation makes neither. A navigation to a scheme the engine
//   cannot show (allowed by the client) fails with -1002 without a start. A
//   main-document file load outside the read-access folder fails with -1102
//   without a start; file loads of the page's resources outside it are
//   cancelled in the web process.
// - The client is asked about every navigation, frames' included (unless
//   setAsksAboutOwnLoads(false): then not about the loads it told the page
//   to make). The engine does not say which frame navigates nor which
//   document asked: a load this page started (loadRequest, loadHTMLString,
//   loadData, reload, history; matched by URL, in the order they were made)
//   is the main frame's, and has its own URL as mainDocumentURL; any other
//   navigation has the shown page's URL as mainDocumentURL. Only a private
//   scheme's call (handlePrivateScheme) names its caller (requestingDocumentURL,
//   the calling document's origin from the engine's Referer); every other
//   request leaves it "" (unknown, so untrusted).
// - A published object's function runs in the web process, which sends the
//   call with the calling frame's document URL (read there from the frame,
//   never from page script) and whether it is the main frame. The call
//   returns nothing to the page; answers go back as page function calls.
// - Requests with a body (POST) are handed to the page request proxy, which
//   sends them with their body; the engine's API cannot carry one.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/web/WebTypes.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace platform::web {

class WebKitPageClient {
 public:
  virtual ~WebKitPageClient() = default;
  virtual bool pageShouldStart(const WebRequest& request, WebViewNavigationType type) = 0;
  virtual void pageDidStart() = 0;
  virtual void pageDidFinish() = 0;
  virtual void pageDidFail(const net::NetError& error) = 0;
  virtual void pageCalledNative(const PageNativeCall& call) = 0;
};

class WebKitPage {
 public:
  // Null when the engine cannot run here (see WebKitRuntime).
  static std::unique_ptr<WebKitPage> create(WebKitPageClient* client, double width, double height);
  ~WebKitPage();
  WebKitPage(const WebKitPage&) = delete;
  WebKitPage& operator=(const WebKitPage&) = delete;

  void loadRequest(const net::URLRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void loadData(const Data& data, const std::string& mimeType, const std::string& textEncodingName,
                const std::string& baseURL);
  void reload();
  void stopLoading();
  void goBack();
  void goForward();
  bool canGoBack() const;
  bool canGoForward() const;
  // From a load call until that load's end (also while the engine has not
  // started it yet).
  bool isLoading() const;
  // The URLs of the history's back and forward items, "" without one.
  std::string backURL() const;
  std::string forwardURL() const;
  // With `asks` false the page does not ask the client about the loads it
  // was told to make (the caller asked before the call): only about the
  // navigations the page's documents make. True unless set.
  void setAsksAboutOwnLoads(bool asks) { asksOwnLoads_ = asks; }
  // The shown document's URL as its page sees it (after redirects and its own
  // history changes), "" before the first.
  std::string url() const;

  // Runs a script in the main frame and waits for its result as text: "" for
  // undefined, null and a thrown exception; numbers as the language writes
  // them; other values by toString.
  std::string evaluate(const std::string& script);
  // Calls the page function at `functionPath` ("adapter.callback") with
  // `this` the object that holds it; "" when the path names no function.
  std::string callFunction(const std::string& functionPath, const std::vector<ScriptArgument>& arguments);

  // Publishes (or replaces) a native object in every frame of every page
  // shown from now on (from the next document on).
  void publishObject(const std::string& name, const std::vector<std::string>& functions);
  void setReadAccessFolder(const std::string& folder);
  // The user agent of the page's requests and of navigator.userAgent, any
  // text (from the next request and document on).
  void setUserAgent(const std::string& userAgent);
  // The view's size in points; the page's viewport is that size in CSS pixels.
  void setViewportSize(double width, double height);
  // Pixels per point the page is painted at (the renderer's scale; 1 unless
  // set): the engine lays the page out at the viewport's size and paints it
  // `scale` times finer.
  void setScale(double scale);
  double scale() const { return scale_; }

  // The document's scrollable size and the page's scroll offset, in CSS
  // pixels (points); scrollTo moves the page as window.scrollTo does.
  std::pair<double, double> contentSize();
  std::pair<double, double> scrollOffset();
  void scrollTo(double x, double y);

  const std::vector<std::pair<std::string, std::string>>& dialogs() const { return dialogs_; }
  void clearDialogs() { dialogs_.clear(); }

  // The visible part of the page as the engine paints it, at the screen's
  // scale (where the page paints no background, transparent when
  // `transparent`, else the page's white); null when the engine gives none
  // in time.
  std::shared_ptr<cairo_surface_t> snapshot(bool transparent = false);
  // Paints the snapshot into `cr` over width x height user units from the
  // origin (the view's bounds in the renderer's context); false without one.
  bool paint(cairo_t* cr, double width, double height, bool transparent = false);

  // Navigations of this page's documents and frames to `scheme` are calls,
  // not loads: each reaches the client's pageShouldStart once, from the
  // scheme's handler, with the engine's Referer header of the calling
  // document (its origin, for a frame of another origin that frame's own)
  // and the shown page as mainDocumentURL; its answer changes nothing, the
  // request loads nothing, and no start, finish or failure is reported.
  void handlePrivateScheme(const std::string& scheme);
  // The handler's request for this page (WebKitRuntime routes it here).
  void schemeRequest(WebKitURISchemeRequest* request);

  WebKitWebView* view() const { return view_; }

 private:
  WebKitPage(WebKitPageClient* client, double width, double height);
  struct Signals;
  friend struct Signals;

  void sendObjects();
  void reportStart();
  void endLoad();
  // Posts `fn` to the main queue, dropped when this page is gone.
  void later(std::function<void(WebKitPage&)> fn);
  void expectLoad(const std::string& url);
  // Whether the engine's navigation to `url` is one of the loads this page
  // was told to make (and forgets it and the ones before it).
  bool takeExpected(const std::string& url);
  static bool sameURL(const std::string& expected, const std::string& url);
  // Lets an allowed navigation go, or stops one the view cannot show: the
  // failure's code for a main-frame load (-1002, -1102), 0 otherwise.
  int settle(WebKitPolicyDecision* decision, const std::string& url, bool mainFrame);
  bool readableFile(const std::string& url) const;

  WebKitPageClient* client_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::shared_ptr<WebKitPage*> self_;  // cleared when the page goes
  std::vector<std::pair<std::string, std::vector<std::string>>> objects_;
  std::string readFolder_;
  std::string userAgent_;
  double width_ = 0, height_ = 0, scale_ = 1;
  std::vector<std::pair<std::string, std::string>> dialogs_;
  // The loads this page was told to make, oldest first, until the engine asks about them.
  std::deque<std::string> expected_;
  // A load call was made and the engine has not started (or refused) it yet.
  bool awaiting_ = false;
  bool asksOwnLoads_ = true;
  // Idle; Provisional: the engine started a load, nothing reported yet;
  // Committed: its start was reported and its end is not yet.
  enum class Load { Idle, Provisional, Committed };
  Load load_ = Load::Idle;
  std::set<std::string> privateSchemes_;
};

}  // namespace platform::web
