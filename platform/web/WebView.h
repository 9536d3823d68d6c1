#pragma once
// The platform's in-process web view: a view that loads a request, an HTML
// text or data, runs the page's scripts (JavaScriptCore) on a document tree
// built with gumbo, asks its delegate about every navigation and tells it when
// loads start, finish and fail. The renderer paints its page (style sheets
// and layout on litehtml) wherever the view is drawn, in its scroll view,
// which scrolls it; the view draws a white canvas under the page while it is
// opaque.
//
// - Everything runs on the main thread. Page timers are run-loop timers.
// - Documents, scripts, images, frames and XMLHttpRequests load through
//   platform::net (shared URL cache and cookie store first; file URLs from
//   disk). The user agent is the user defaults' "UserAgent" when registered
//   or stored, else kDefaultUserAgent.
// - Every navigation (a load, reload, back/forward, link click, form, location
//   change, and a frame whose src is set while it is in the document or that
//   is inserted with one) is put to shouldStartLoadWithRequest synchronously,
//   while the page's script waits. A refusal stops that navigation. The
//   request names the document that made the navigation (its final URL; a
//   frame's own, never its parent's) apart from the main document it belongs
//   to (WebTypes.h). An allowed http(s) or file frame loads its own document.
// - An allowed navigation of the page replaces the document at once with a new
//   one in a new script context: what is evaluated from webViewDidStartLoad
//   belongs to the new page and is there before its scripts run.
// - Each webViewDidStartLoad is followed by exactly one webViewDidFinishLoad
//   (after the document, its scripts and images, DOMContentLoaded and load)
//   or didFailLoadWithError (-999 when the load is replaced or stopped, the
//   network layer's codes otherwise). A navigation to a URL the view cannot
//   show (another scheme, allowed by the delegate) fails with -1002 without a
//   start, leaving the page as it was.
// - The view keeps itself alive while it calls out, so a delegate or a page
//   may let go of it from any callback.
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
class WebEngine;
class EngineBridge;

namespace dom {
class Document;
}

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

  // Runs a script in the page at once and answers its result as text: "" for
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
  // document, scripts, images, frames and requests); other file loads fail
  // with -1102. Loads of other schemes are not affected.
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

  // The document shown (for tests and tools).
  std::shared_ptr<dom::Document> document() const;
  // For tests and tools: the script objects of the page's nodes not collected
  // yet (after a full collection when `collectFirst`), and how many of them
  // the page keeps because they carry its state.
  struct ScriptObjectCounts {
    std::size_t live = 0;
    std::size_t held = 0;
  };
  ScriptObjectCounts scriptObjectCounts(bool collectFirst = true);
  // The platform's count of web views alive now (platform/foundation/LiveInstances.h).
  static std::size_t liveInstanceCount() { return LiveInstances<WebView>::count(); }

  void setFrame(const ui::Rect& frame) override;
  std::string describe() const override;

 private:
  friend class EngineBridge;
  std::shared_ptr<void> keepAlive();
  void attachScrollView();
  // The renderer's painter of web views' scroll views (registered once per process start-over).
  static void installPagePainter();
  void paintPage(ui::GraphicsContext& context, const ui::Rect& area);
  // The scroll view's content size follows the page's.
  void updateContentSize();

  std::weak_ptr<WebViewDelegate> delegate_;
  std::unique_ptr<EngineBridge> bridge_;
  std::unique_ptr<WebEngine> engine_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  bool scalesPageToFit_ = false;
  bool allowsInlineMediaPlayback_ = false;
  bool mediaPlaybackRequiresUserAction_ = true;
  LiveInstances<WebView> live_;
};

}  // namespace platform::web
