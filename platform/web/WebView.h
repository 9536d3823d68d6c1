#pragma once
// The platform's web view, on the web engine (WebKitGTK, webkit/WebKitPage.h):
// a view that loads a request, an HTML text or data, runs the page's scripts,
// asks its delegate about every navigation and tells it when loads start,
// finish and fail. The renderer paints the engine's own picture of the page
// (its snapshot at the renderer's scale) wherever the view is drawn. Moving
// the view's scroll view scrolls the page (within the page); the scroll view
// takes the page's own size and offset when a load finishes (the engine
// tells nothing of a page's scrolling in between).
//
// - Everything runs on the main thread. The engine's events reach the view
//   through the platform's run loop (the engine's main context is one of its
//   sources): a test waits for a page with RunLoop::runUntil(condition).
// - Every request of a page goes through platform::net (the page request
//   proxy: shared URL cache and cookie store first; file URLs from disk). The
//   user agent is the user defaults' "UserAgent" when registered or stored,
//   else kDefaultUserAgent, read at each load.
// - The loads the application makes (loadRequest, loadHTMLString, loadData,
//   reload, goBack, goForward) are put to shouldStartLoadWithRequest at once,
//   inside the call, as the phone's view does; a refusal stops the load
//   there. Every navigation a page makes (a link, a form, a location change,
//   a frame's src) is put to it from the run loop before the engine loads
//   anything: the engine works in another process, so the page's script has
//   run on by then. The engine does not say which frame navigates: such a
//   request has the shown page as mainDocumentURL and "" as
//   requestingDocumentURL (unknown, so untrusted), except the calls below.
// - Private schemes (handlePrivateScheme): a navigation of any frame to one
//   is a call, never a load. It reaches shouldStartLoadWithRequest once
//   (navigation type Other) with requestingDocumentURL the calling document's
//   origin ("scheme://host[:port]", a frame of another origin its own, taken
//   by the engine, never from page script); its answer changes nothing and no
//   start, finish or failure follows.
// - Published objects (publishObject): global objects in every frame of the
//   pages shown from the next document on, whose functions send each call,
//   with the calling frame's own document URL read in the engine's web
//   process, to the handler on the main queue. The page's call returns
//   undefined at once; answers go back as page function calls.
// - Each webViewDidStartLoad (when the new document commits) is followed by
//   exactly one webViewDidFinishLoad or didFailLoadWithError (-999 when the
//   load is replaced or stopped, the network layer's codes otherwise). A
//   navigation to a URL the view cannot show (another scheme, allowed by the
//   delegate) fails with -1002 without a start, leaving the page as it was.
// - The view keeps itself alive while it calls out, so a delegate or a page
//   may let go of it from any callback.
// - Where the engine differs from the phone's view, kept as it is: a load
//   replaced before the engine started it reports nothing (once started, it
//   starts and fails with -999); a frame taken out of its page before the
//   engine started its navigation never makes it (a private-scheme call by
//   it is lost: pages keep such frames until the call has arrived); the
//   page's own timers run on the engine's real clock, not the run loop's.
// - Without a display or engine (WebKitRuntime::shared() null) the view shows
//   nothing and its loads do nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/LiveInstances.h"
#include "platform/foundation/Types.h"
#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/web/WebTypes.h"

namespace platform::web {

class WebView;
class WebKitPage;
class PageClient;
class PageScrollView;

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Asked before every navigation; std::nullopt (does not respond) allows it.
  virtual std::optional<bool> shouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                                         WebViewNavigationType navigationType) {
    (void)webView;
    (void)request;
    (void)navigationType;
    return std::nullopt;
  }
  virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
  virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
  virtual void didFailLoadWithError(WebView& webView, const net::NetError& error) {
    (void)webView;
    (void)error;
  }
};

class WebView : public ui::View {
 public:
  explicit WebView(const ui::Rect& frame = {});
  ~WebView() override;
  static std::shared_ptr<WebView> create();
  static std::shared_ptr<WebView> initWithFrame(const ui::Rect& frame);

  // Not retained: its owner clears it (or lets it go) before it goes away.
  void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }

  // ---- loading ----
  void loadRequest(const net::URLRequest& request);
  // baseURL resolves the page's relative addresses; empty means about:blank.
  void loadHTMLString(const std::string& string, const std::string& baseURL);
  void loadData(const Data& data, const std::string& MIMEType, const std::string& textEncodingName,
                const std::string& baseURL);
  void reload();
  void stopLoading();
  void goBack();
  void goForward();
  bool canGoBack() const;
  bool canGoForward() const;
  bool loading() const;
  bool isLoading() const { return loading(); }
  // The request as it was first asked, before any redirect: of the load in
  // progress, else of the page shown (empty URL before any load). Its URL is
  // where the load started, not where the page is: a start URL that answered
  // 302 keeps its own URL here. Never judge the page shown by it.
  WebRequest request() const;
  // The URL of the document shown in the main frame, as its page sees it
  // (location.href): the final URL after every redirect, and after the page's
  // own history changes (pushState, replaceState, a fragment). While a new load
  // waits for its response, the URL asked for; from its response on, the final
  // one. "about:blank" before any load. This is the address a document's
  // origin is judged by; a navigation's caller comes with its request
  // (WebRequest::requestingDocumentURL).
  std::string documentURL() const;

  // Runs a script in the page and waits for it (pumping only the engine, so
  // nothing of the run loop's own work runs meanwhile); answers its result as text: "" for
  // undefined and null and when the script throws (the exception is logged);
  // numbers as the language writes them ("1", "1.5"); objects by toString.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
  // Calls a page function as a value, with `this` the object that holds it:
  // `functionPath` names it from the window ("adapter.callback"). Answers the
  // result as stringByEvaluatingJavaScriptFromString does; "" when the path
  // names no function. The platform's web view has no such call: it lets
  // native code answer a page without a new script text, which the engine
  // would compile anew each time.
  std::string callPageFunction(const std::string& functionPath, const std::vector<ScriptArgument>& arguments);

  // ---- properties ----
  // The page's scroll view (content offset, bounces, delegate); always sized to the view's bounds.
  std::shared_ptr<ui::ScrollView> scrollView();
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
  // Pages may read files only inside this folder from now on (their own
  // document, scripts, images, frames and requests); a main-document file
  // load outside it fails with -1102, other file loads outside it are
  // refused. Without a folder a file page loads its own resources but its
  // scripts read no other file (the engine's rule), and a network page never
  // reads a file. Loads of other schemes are not affected.
  void setReadAccessFolder(const std::string& folder);
  bool allowsInlineMediaPlayback() const { return allowsInlineMediaPlayback_; }
  void setAllowsInlineMediaPlayback(bool allows) { allowsInlineMediaPlayback_ = allows; }
  bool mediaPlaybackRequiresUserAction() const { return mediaPlaybackRequiresUserAction_; }
  void setMediaPlaybackRequiresUserAction(bool required) { mediaPlaybackRequiresUserAction_ = required; }

  // The texts the page's alert() calls gave, in order (confirm and prompt
  // answer false and null and are recorded too, with their kind).
  std::vector<std::string> recordedAlerts() const;
  std::vector<std::pair<std::string, std::string>> recordedDialogs() const;
  void clearRecordedDialogs();

  // The user agent the view sends now.
  static std::string userAgent();

  // ---- native code for pages ----
  // Publishes (or replaces) the global object `name` with the functions
  // `functions` in every frame of the documents shown from now on (from the
  // next document on). Each call of one reaches `handler` later on the main
  // queue, in the order the page made them, with its arguments as texts and
  // the calling frame's document URL (PageNativeCall, WebTypes.h). The
  // handler is not called after the view is gone.
  using NativeCallHandler = std::function<void(const PageNativeCall& call)>;
  void publishObject(const std::string& name, const std::vector<std::string>& functions, NativeCallHandler handler);
  // Makes navigations of this view's frames to `scheme` ("callnative",
  // "gap") calls that reach shouldStartLoadWithRequest with the caller's
  // origin as requestingDocumentURL (see the header's comment).
  void handlePrivateScheme(const std::string& scheme);
  // The platform's count of web views alive now (platform/foundation/LiveInstances.h).
  static std::size_t liveInstanceCount() { return LiveInstances<WebView>::count(); }

  void setFrame(const ui::Rect& frame) override;
  std::string describe() const override;

 private:
  friend class PageClient;
  friend class PageScrollView;
  std::shared_ptr<void> keepAlive();
  void attachScrollView();
  // The renderer's painter of web views' scroll views (registered once per process start-over).
  static void installPagePainter();
  void paintPage(ui::GraphicsContext& context, const ui::Rect& area);
  // Asks the delegate about a load the application makes; false when refused.
  bool askAboutOwnLoad(const std::string& url, WebViewNavigationType type);
  void startOwnLoad(const net::URLRequest& request);
  // The scroll view's content size and offset follow the page's.
  void updateContentSize();
  void followPageScroll();
  void scrollPageTo(const ui::Point& offset);

  std::weak_ptr<WebViewDelegate> delegate_;
  std::unique_ptr<PageClient> client_;
  std::unique_ptr<WebKitPage> page_;
  std::shared_ptr<PageScrollView> scrollView_;
  std::vector<std::pair<std::string, NativeCallHandler>> handlers_;
  // The request of the load in progress or of the page shown.
  WebRequest request_;
  // The load in progress was made by the application (not by the page).
  bool ownLoad_ = false;
  // The scroll view is being moved to the page's offset (no echo back).
  bool followingPage_ = false;
  bool scalesPageToFit_ = false;
  bool allowsInlineMediaPlayback_ = false;
  bool mediaPlaybackRequiresUserAction_ = true;
  LiveInstances<WebView> live_;
};

}  // namespace platform::web
