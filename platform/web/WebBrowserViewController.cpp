#include "platform/web/WebBrowserViewController.h"

#include "platform/ui/Screen.h"

namespace platform::web {

std::shared_ptr<WebBrowserViewController> WebBrowserViewController::initWithURLString(const std::string& urlString) {
  auto controller = std::make_shared<WebBrowserViewController>();
  controller->urlString_ = urlString;
  return controller;
}

std::shared_ptr<WebView> WebBrowserViewController::webView() {
  view();
  return webView_;
}

void WebBrowserViewController::loadView() {
  // The page starts below the bars (the phone's browser screen insets its
  // page; the web view here has no inset of its own).
  setEdgesForExtendedLayout(ui::rect_edge::kNone);
  webView_ = WebView::initWithFrame(ui::Screen::mainScreen().bounds());
  webView_->setAutoresizingMask(ui::autoresizing::kFlexibleWidth | ui::autoresizing::kFlexibleHeight);
  setView(webView_);
}

void WebBrowserViewController::viewDidLoad() {
  std::shared_ptr<WebViewDelegate> self = sharedAs<WebBrowserViewController>();
  webView_->setDelegate(self);
  webView_->loadRequest(net::URLRequest(urlString_));
}

void WebBrowserViewController::webViewDidFinishLoad(WebView& webView) {
  std::string title = webView.stringByEvaluatingJavaScriptFromString("document.title");
  if (!title.empty()) setTitle(title);
}

}  // namespace platform::web
