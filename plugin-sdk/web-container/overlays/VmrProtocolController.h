#pragma once
// The protocol page: a plain web page (terms, agreements) that slides up over
// a plug-in page when the page asks for it, and that the user closes with its
// own close button. The web container adds its view over its own, is its
// delegate, and removes the view when told that the page closed.
//
// It loads its URL with a 15-second time-out when there is a network, and
// shows the full-screen failure page otherwise and after any failed load;
// the failure page's retry reloads without checking the network again. The
// shared loading view covers the page while it loads. Main thread.
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

class VmrProtocolController;
namespace platform::ui {
class Button;
}

class VmrProtocolControllerDelegate {
 public:
  virtual ~VmrProtocolControllerDelegate() = default;
  virtual void vmrProtocolControllerClosed(VmrProtocolController& controller) { (void)controller; }
};

class VmrProtocolController : public platform::ui::ViewController, public platform::web::WebViewDelegate {
 public:
  static constexpr double kTimeout = 15;
  static constexpr double kPresentDuration = 0.3;

  static std::shared_ptr<VmrProtocolController> initWithFrame(const platform::ui::Rect& frame,
                                                              const std::string& protocolURL);

  void viewDidLoad() override;
  void createWebView();
  void createCloseButton();
  void startPresentAnimation();
  void loadWebRequest();
  void networkAnomalyView();
  void netWorkReActionClick();
  void changeColorClick();
  void doCloseAction();
  void deleteDatas();

  void webViewDidStartLoad(platform::web::WebView& webView) override;
  void webViewDidFinishLoad(platform::web::WebView& webView) override;
  void didFailLoadWithError(platform::web::WebView& webView, const platform::net::NetError& error) override;

  std::shared_ptr<VmrProtocolControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VmrProtocolControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::string& pluginUid() const { return pluginUid_; }
  void setPluginUid(std::string value) { pluginUid_ = std::move(value); }
  const std::string& protocolURL() const { return protocolURL_; }
  void setProtocolURL(std::string value) { protocolURL_ = std::move(value); }
  const std::shared_ptr<platform::web::WebView>& protocolWebView() const { return protocolWebView_; }
  const std::shared_ptr<platform::ui::View>& currNetworkAnomalyView() const { return currNetworkAnomalyView_; }
  const platform::ui::Rect& originalFrame() const { return originalFrame_; }
  const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }

 private:
  std::shared_ptr<VmrProtocolController> self();

  std::weak_ptr<VmrProtocolControllerDelegate> delegate_;
  std::string pluginUid_;
  std::string protocolURL_;
  std::shared_ptr<platform::web::WebView> protocolWebView_;
  std::shared_ptr<platform::ui::View> currNetworkAnomalyView_;
  std::shared_ptr<platform::ui::Button> closeButton_;
  platform::ui::Rect originalFrame_;
};
