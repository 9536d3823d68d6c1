#include "hybrid-framework/bridge/KVHybridWebView.h"

#include "hybrid-framework/bridge/KVHybridProtocol.h"
#include "hybrid-framework/bridge/KVScript.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UrlEncoding.h"

using platform::ui::Rect;
using platform::web::WebRequest;
using platform::web::WebViewNavigationType;

KVHybridWebView::KVHybridWebView(const Rect& frame) : platform::ui::View(frame) {}

std::shared_ptr<KVHybridWebView> KVHybridWebView::create() { return initWithFrame(Rect()); }

std::shared_ptr<KVHybridWebView> KVHybridWebView::initWithFrame(const Rect& frame) {
  auto view = std::shared_ptr<KVHybridWebView>(new KVHybridWebView(frame));
  view->initWebView();
  if (view->webView_) view->webView_->setFrame(Rect{{0, 0}, frame.size});
  return view;
}

void KVHybridWebView::initWebView() {
  if (webView_) return;
  Rect inner{{0, 0}, bounds().size};
  webView_ = std::make_shared<KVBridgedWebView>(inner);
  auto self = std::static_pointer_cast<KVHybridWebView>(shared_from_this());
  webView_->setDelegate(std::weak_ptr<platform::web::WebViewDelegate>(
      std::static_pointer_cast<platform::web::WebViewDelegate>(self)));
  addSubview(webView_);
  protocol_ = KVHybridProtocol::initWithWebView(self);
  KVScriptBridge::Published published;
  published.selectors = {"call:", "callnative:"};
  std::weak_ptr<KVHybridProtocol> weakProtocol = protocol_;
  auto forward = [weakProtocol](bool native) {
    return [weakProtocol, native](const std::vector<KVScriptBridge::Argument>& args,
                                  const std::string& callingDocumentURL) -> std::optional<std::string> {
      auto protocol = weakProtocol.lock();
      if (!protocol) return std::nullopt;
      std::string message = !args.empty() && args[0].text ? *args[0].text : std::string();
      if (native)
        protocol->callnative(message, callingDocumentURL);
      else
        protocol->call(message, callingDocumentURL);
      return std::nullopt;
    };
  };
  published.operations["call:"] = forward(false);
  published.operations["callnative:"] = forward(true);
  // Frames navigated to the bridge's own scheme are calls, not loads.
  webView_->handlePrivateScheme(KVScriptBridge::kScheme);
  std::weak_ptr<KVBridgedWebView> weakInner = webView_;
  webView_->scriptBridge().attach(*webView_, [weakInner](const std::string& path,
                                                         const std::vector<platform::web::ScriptArgument>& args) {
    auto inner = weakInner.lock();
    return inner ? inner->callPageFunction(path, args) : std::string();
  });
  webView_->scriptBridge().registerObject(kPageObjectName, std::move(published));
}

void KVHybridWebView::setFrame(const Rect& frame) {
  platform::ui::View::setFrame(frame);
  if (webView_) webView_->setFrame(Rect{{0, 0}, bounds().size});
}

void KVHybridWebView::loadURL(const std::string& url) { loadRequest(platform::net::URLRequest(url)); }

void KVHybridWebView::loadLocalURL(const std::string& path) {
  if (path.empty()) return;
  std::string plain = platform::url::percentDecode(path).value_or(path);
  loadRequest(platform::net::URLRequest(platform::Url::fileUrl(plain).absoluteString()));
}

void KVHybridWebView::loadRequest(const platform::net::URLRequest& request) {
  if (webView_) webView_->loadRequest(request);
}
void KVHybridWebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  if (webView_) webView_->loadHTMLString(html, baseURL);
}
void KVHybridWebView::loadData(const platform::Data& data, const std::string& MIMEType,
                               const std::string& textEncodingName, const std::string& baseURL) {
  if (webView_) webView_->loadData(data, MIMEType, textEncodingName, baseURL);
}
void KVHybridWebView::reload() {
  if (webView_) webView_->reload();
}
void KVHybridWebView::stopLoading() {
  if (webView_) webView_->stopLoading();
}
void KVHybridWebView::goBack() {
  if (webView_) webView_->goBack();
}
void KVHybridWebView::goForward() {
  if (webView_) webView_->goForward();
}
bool KVHybridWebView::canGoBack() const { return webView_ && webView_->canGoBack(); }
bool KVHybridWebView::canGoForward() const { return webView_ && webView_->canGoForward(); }
bool KVHybridWebView::loading() const { return webView_ && webView_->loading(); }

std::string KVHybridWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  return webView_ ? webView_->stringByEvaluatingJavaScriptFromString(script) : std::string();
}

std::string KVHybridWebView::callPageFunction(const std::string& functionPath,
                                              const std::vector<platform::web::ScriptArgument>& arguments) {
  return webView_ ? webView_->callPageFunction(functionPath, arguments) : std::string();
}

std::string KVHybridWebView::insertJavaScript(const std::string& callbackID, int status,
                                              const std::optional<std::string>& json) {
  return stringByEvaluatingJavaScriptFromString(kv_script::resultScript(false, callbackID, json, status));
}

std::optional<bool> KVHybridWebView::shouldStartLoadWithRequest(platform::web::WebView&, const WebRequest& request,
                                                                WebViewNavigationType navigationType) {
  if (KVScriptBridge::isBridgeCall(request.url)) {
    std::weak_ptr<KVBridgedWebView> weakInner = webView_;
    webView_->scriptBridge().handleBridgeCall(
        request.url, [weakInner](const std::string& path, const std::vector<platform::web::ScriptArgument>& args) {
          auto inner = weakInner.lock();
          return inner ? inner->callPageFunction(path, args) : std::string();
        },
        request.requestingDocumentURL);
    return false;
  }
  if (auto d = delegate()) {
    auto allowed = d->shouldStartLoadWithRequest(*this, request, navigationType);
    if (allowed && !*allowed) return false;
  }
  auto url = platform::Url::parse(request.url);
  domain_ = url ? url->host() : std::string();
  return true;
}

void KVHybridWebView::webViewDidStartLoad(platform::web::WebView&) {
  auto keep = shared_from_this();
  if (auto d = delegate()) d->webViewDidStartLoad(*this);
}

void KVHybridWebView::webViewDidFinishLoad(platform::web::WebView&) {
  auto keep = shared_from_this();
  if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void KVHybridWebView::didFailLoadWithError(platform::web::WebView&, const platform::net::NetError& error) {
  auto keep = shared_from_this();
  if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}
