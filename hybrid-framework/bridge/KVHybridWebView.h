#pragma once
// The hybrid framework's web view: a view holding an inner web view whose pages
// reach native commands through the page-side object "Tessarin_NATIVE"
// (published by the engine into every frame: Tessarin_NATIVE.call(message)
// and .callnative(message) hand the message, with the calling frame's own
// document URL, to the bridge object later on the main queue; the page's call
// returns undefined, and the command's answer comes back as a call of
// adapter.callback or Tessarin._callback). The delegate hears of navigations
// and loads as the inner web view reports them; bridge calls never reach it.
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/bridge/KVScriptBridge.h"
#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/View.h"
#include "platform/web/WebView.h"

class KVHybridWebView;
class KVHybridProtocol;

// Told of navigations and load events; every operation optional.
class KVWebViewDelegate {
 public:
  virtual ~KVWebViewDelegate() = default;
  virtual std::optional<bool> shouldStartLoadWithRequest(KVHybridWebView& /*webView*/,
                                                         const platform::web::WebRequest& /*request*/,
                                                         platform::web::WebViewNavigationType /*navigationType*/) {
    return std::nullopt;
  }
  virtual void webViewDidStartLoad(KVHybridWebView& /*webView*/) {}
  virtual void webViewDidFinishLoad(KVHybridWebView& /*webView*/) {}
  virtual void didFailLoadWithError(KVHybridWebView& /*webView*/, const platform::net::NetError& /*error*/) {}
};

// The inner web view, holding the script bridge: the published native objects.
class KVBridgedWebView : public platform::web::WebView {
 public:
  explicit KVBridgedWebView(const platform::ui::Rect& frame) : platform::web::WebView(frame) {}
  KVScriptBridge& scriptBridge() { return scriptBridge_; }

 private:
  KVScriptBridge scriptBridge_;
};

class KVHybridWebView : public platform::ui::View, public platform::web::WebViewDelegate {
 public:
  static constexpr const char* kPageObjectName = "Tessarin_NATIVE";

  static std::shared_ptr<KVHybridWebView> create();
  static std::shared_ptr<KVHybridWebView> initWithFrame(const platform::ui::Rect& frame);

  // Makes the inner web view and the bridge object once; later calls change nothing.
  void initWebView();
  void setFrame(const platform::ui::Rect& frame) override;

  void setDelegate(const std::weak_ptr<KVWebViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<KVWebViewDelegate> delegate() const { return delegate_.lock(); }
  // The host of the last navigation that was allowed.
  const std::string& domain() const { return domain_; }
  std::shared_ptr<KVBridgedWebView> webView() const { return webView_; }
  std::shared_ptr<KVHybridProtocol> bridgeObject() const { return protocol_; }

  void loadURL(const std::string& url);
  // Nothing for an empty path; percent escapes are removed first.
  void loadLocalURL(const std::string& path);
  void loadRequest(const platform::net::URLRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void loadData(const platform::Data& data, const std::string& MIMEType, const std::string& textEncodingName,
                const std::string& baseURL);
  void reload();
  void stopLoading();
  void goBack();
  void goForward();
  bool canGoBack() const;
  bool canGoForward() const;
  bool loading() const;

  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
  // Evaluates "javascript:Tessarin._callback('<id>', <status>, '<json>')" (or
  // null for no JSON) synchronously and returns the result.
  // Calls a page function as a value (platform::web::WebView::callPageFunction).
  std::string callPageFunction(const std::string& functionPath,
                               const std::vector<platform::web::ScriptArgument>& arguments);
  std::string insertJavaScript(const std::string& callbackID, int status, const std::optional<std::string>& json);

  // The inner web view's delegate calls.
  std::optional<bool> shouldStartLoadWithRequest(platform::web::WebView& webView,
                                                 const platform::web::WebRequest& request,
                                                 platform::web::WebViewNavigationType navigationType) override;
  void webViewDidStartLoad(platform::web::WebView& webView) override;
  void webViewDidFinishLoad(platform::web::WebView& webView) override;
  void didFailLoadWithError(platform::web::WebView& webView, const platform::net::NetError& error) override;

 private:
  // Only the factories make one: initWebView needs the view held by a shared_ptr.
  explicit KVHybridWebView(const platform::ui::Rect& frame);

  std::weak_ptr<KVWebViewDelegate> delegate_;
  std::string domain_;
  std::shared_ptr<KVBridgedWebView> webView_;
  std::shared_ptr<KVHybridProtocol> protocol_;
};
