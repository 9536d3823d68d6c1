#pragma once
// The in-app web browser screen: a view controller whose web view fills its
// view and loads the URL it was made with (given as text) when the view
// loads. Its title becomes the page's title when the page has finished. In a
// navigation controller its page starts below the bars.
// Main thread.
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

namespace platform::web {

class WebBrowserViewController : public ui::ViewController, public WebViewDelegate {
 public:
  static std::shared_ptr<WebBrowserViewController> initWithURLString(const std::string& urlString);

  const std::string& urlString() const { return urlString_; }
  // The web view (the controller's view is loaded first).
  std::shared_ptr<WebView> webView();

  void loadView() override;
  void viewDidLoad() override;
  void webViewDidFinishLoad(WebView& webView) override;

 private:
  std::string urlString_;
  std::shared_ptr<WebView> webView_;
};

}  // namespace platform::web
