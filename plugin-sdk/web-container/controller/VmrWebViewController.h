#pragma once
// The plug-in SDK's web container: a full-screen view controller showing the
// pages of one catalogue plug-in in a KVHybridWebView. It gives the page the
// SDK's user agent, loads it directly or through one of the two offline
// caches by the plug-in's mode, sends the first request as a plain request or
// as a login form, shows the shared loading view and the network failure page
// while the page loads, decides what the page may navigate to (handing
// "callnative" URLs to VmrWebViewBridge), runs its own page scripts, draws the
// movable close button, the protocol page and the message banner, and closes
// the page by one of three close types.
//
// The sources follow the ideas: creation and loading (VmrWebViewController.cpp),
// navigation, page scripts and closing (...Closing.cpp), the close button and
// its positions (...CloseButton.cpp), the protocol page and the banner
// (...Overlays.cpp); the picture flow is VmrPictureFlow (picture/).
//
// Deviations, where the plain rules would misbehave:
// - The login form goes only to a start URL of a trusted origin of the
//   plug-in (VmrPageTrust: its base URL's, its stored catalogue entry's, or
//   one the host added); any other start URL gets a plain GET, so addresses
//   that pages or the login flow put into the item never receive the ticket.
// - The container's user agent is built from the platform's own agent, read
//   once before any container registers one, so a second container never
//   makes ".../velMora/velMora"; otherUserAgent keeps what was registered when
//   this container opened, so closing one container over another restores
//   the other's. Without ";" in the platform's agent the middle part is empty.
// - An empty base URL loads directly: a cache domain of "" would hand every
//   later request of the process to the caches.
// - Cache completions from other threads start the first request on the main
//   queue, and none after the controller went away; a cache result block that
//   is called more than once starts one request.
// - Releasing the page view clears the bridge's latest-request page only when
//   it is this container's page.
// - A successful load removes a network failure page still shown.
// - When the controller was not presented, closing runs its after-dismissal
//   steps on the next turn of the main run loop.
// - No log line carries the ticket, signature or form body; URLs are logged
//   with scheme, host and path only.
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "platform/foundation/LiveInstances.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Types.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/web-container/bridge/VmrPageOrigin.h"
#include "plugin-sdk/web-container/overlays/VmrProtocolController.h"

class VmrGlobalVar;
class VmrMessageNotifyView;
class VmrMsgModel;
class VmrPictureFlow;
class VmrPluginListItem;
class VmrVoicePanel;
class VmrWebViewBridge;
namespace platform::ui {
class Button;
}

// How a plug-in page is closed; decides what follows once it is gone.
enum class VmrCloseType : int {
  BackToLogin = 0,  // plug-in data kept; the host is asked to log in
  Close = 1,        // plug-in data cleared; nothing more
  Reopen = 2,       // plug-in data kept; the current catalogue item opens again with login
};

class VmrWebViewController : public platform::ui::ViewController,
                             public KVWebViewDelegate,
                             public platform::ui::ScrollViewDelegate,
                             public VmrProtocolControllerDelegate {
 public:
  // Notifications the container observes while its view exists.
  static constexpr const char* kCloseButtonNotification = "VelmoraWebViewCloseButtonNotification";
  static constexpr const char* kCloseButtonShowOrHiddenNotification = "VelmoraWebViewCloseButtonShowOrHidden";
  static constexpr const char* kShowProtocolNotification = "VelmoraShowProtocolWebViewNotification";
  static constexpr const char* kVoiceShowKeyboardMICNotification = "VelmoraVoiceShowKeyboardMICNotification";
  static constexpr const char* kShowWebViewMessageNotification = "VelmoraShowWebViewMessageNotification";
  static constexpr const char* kTakeAndCropPicureNotification = "VelmoraTakeAndCropPicureNotification";
  // Posted each time the view disappears.
  static constexpr const char* kWebviewDisappearNotification = "VmrWebviewDisappear";
  // The optional voice panel's class in the class registry.
  static constexpr const char* kVoicePanelClassName = "VmrVoiceControlPanel";
  static constexpr double kTimeout = 10;
  static constexpr double kTimeoutOn2G = 30;
  // The schemes of the navigation policy besides the bridge's "callnative":
  // closing to reopen the plug-in, and the app store.
  static constexpr const char* kReopenScheme = "redirecttosdknativeplugin";
  static constexpr const char* kAppStoreScheme = "itms-apps";

  // A controller for the item's pages; nothing is loaded before its view is.
  static std::shared_ptr<VmrWebViewController> initWithAppModel(const std::shared_ptr<VmrPluginListItem>& item,
                                                               bool needDownloadWebVersionFile);
  ~VmrWebViewController() override;
  // The platform's count of containers alive now (platform/foundation/LiveInstances.h).
  static std::size_t liveInstanceCount() { return platform::LiveInstances<VmrWebViewController>::count(); }

  // ---- life cycle
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  bool shouldAutorotate() const override { return true; }
  unsigned supportedInterfaceOrientations() const override;
  platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
  bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) const;
  bool prefersStatusBarHidden() const override { return true; }

  // ---- loading
  // Shows the loading view, then loads directly or through a cache.
  void loadVmrWebView();
  // Prepares the offline web cache or the plug-in web cache, then loads.
  void vmrLoadWebCache();
  // Sends the first request.
  void vmrLoadWebView();
  // The first request as vmrLoadWebView sends it now.
  platform::net::URLRequest firstRequest() const;
  // "IPHONE OS" + the platform's own agent from its first ";" + "/velMora".
  std::string getVelmoraUserAgent() const;
  // otherUserAgent becomes the agent the platform's web views send now.
  void saveOtherUserAgent();
  // Registers a user agent for every web view of the process.
  static void setSuffixUserAgent(const std::string& userAgent);
  // The platform's own agent, read once before any container registers one.
  static std::string platformUserAgent();
  platform::ui::Rect standardFrameForSelfView() const;
  void networkAbnomalView();
  void clearVmrWebviewResource();

  // ---- page view delegate
  std::optional<bool> shouldStartLoadWithRequest(KVHybridWebView& webView, const platform::web::WebRequest& request,
                                                 platform::web::WebViewNavigationType navigationType) override;
  void webViewDidFinishLoad(KVHybridWebView& webView) override;
  void didFailLoadWithError(KVHybridWebView& webView, const platform::net::NetError& error) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

  // ---- closing and page scripts
  // The close button: the voice panel's objects go, then close type 1.
  void navigateCloseAction();
  void navigateCloseActionWithType(VmrCloseType type);
  void dismissModalViewControllerAnimated(bool animated, bool isClearResource, VmrCloseType closeType);
  void clearWebViewPluginData();
  void closeWebViewController();
  // The page's own back action ("App.callbacks.__leftAction__();"), its result.
  std::string executeHTMLLeftActionFunction();
  void applicationWillResignActive();
  void showKeyboardAndMIC(const platform::Notification& notification);
  void clearVoiceObjects();
  // The loading view a page asks for, and its removal.
  void showLoadingViewWithContent(const std::string& content, bool isNeedEnterGame);
  void hiddenLoadingView();

  // ---- the close button
  void createNavigationView();
  platform::ui::Rect closeButtonDefaultFrame() const;
  void handleCloseButtonShowOrHidden(const platform::Notification& notification);
  void handleCloseButton(const platform::Notification& notification);
  void absolutePositionByDirection(const std::string& direction, const std::optional<std::string>& relativePosition);
  void moveCloseButtonToOriginalPostion();
  void moveCloseButtonToDefaultPostion();

  // ---- the protocol page and the banner
  void openProtocolWebView(const platform::Notification& notification);
  void vmrProtocolControllerClosed(VmrProtocolController& controller) override;
  void handleNotityMessageView(const platform::Notification& notification);
  void createNotifyMessageView();
  void showNotityMessageView(const VmrMsgModel& message);
  void hideNotifyMessageView();

  // ---- the picture flow of "takeAndCropPicure" (VmrPictureFlow, made on first use)
  void takeAndCropPicure(const platform::Notification& notification);
  const std::shared_ptr<VmrPictureFlow>& pictureFlow() const { return pictureFlow_; }

  // ---- properties
  const std::string& pluginUid() const { return pluginUid_; }
  void setPluginUid(std::string value) { pluginUid_ = std::move(value); }
  const std::string& urlString() const { return urlString_; }
  void setUrlString(std::string value) { urlString_ = std::move(value); }
  const std::string& url4BadNetWork() const { return url4BadNetWork_; }
  void setUrl4BadNetWork(std::string value) { url4BadNetWork_ = std::move(value); }
  const std::string& htmlCacheable() const { return htmlCacheable_; }
  void setHtmlCacheable(std::string value) { htmlCacheable_ = std::move(value); }
  const std::string& htmlBaseUrl() const { return htmlBaseUrl_; }
  // The origins its pages are trusted from, as VmrPageTrust found them when
  // first asked (the catalogue and the host's setting as they stood then);
  // nothing before.
  const std::optional<std::vector<VmrPageOrigin>>& trustedOrigins() const { return trustedOrigins_; }
  void setTrustedOrigins(std::vector<VmrPageOrigin> origins) const { trustedOrigins_ = std::move(origins); }
  void setHtmlBaseUrl(std::string value) { htmlBaseUrl_ = std::move(value); }
  const std::string& needLogin() const { return needLogin_; }
  void setNeedLogin(std::string value) { needLogin_ = std::move(value); }
  // Nothing when the item had none.
  const std::optional<std::string>& hasMessage() const { return hasMessage_; }
  void setHasMessage(std::optional<std::string> value) { hasMessage_ = std::move(value); }
  const std::string& willLoadingUrlString() const { return willLoadingUrlString_; }
  bool needDownloadWebVersionFile() const { return needDownloadWebVersionFile_; }
  const std::string& otherUserAgent() const { return otherUserAgent_; }
  void setOtherUserAgent(std::string value) { otherUserAgent_ = std::move(value); }
  const std::shared_ptr<KVHybridWebView>& hybidWebView() const { return hybidWebView_; }
  const std::shared_ptr<platform::ui::View>& networkAnomalyView() const { return networkAnomalyView_; }
  platform::Json& webPageInfoDic() { return webPageInfoDic_; }
  void setWebPageInfoDic(platform::Json value) { webPageInfoDic_ = std::move(value); }

  const std::shared_ptr<platform::ui::Button>& closeBTN() const { return closeBTN_; }
  bool isHiddenWebCloseButton() const { return isHiddenWebCloseButton_; }
  void setIsHiddenWebCloseButton(bool value) { isHiddenWebCloseButton_ = value; }
  bool closeBTNCanMove() const { return closeBTNCanMove_; }
  const std::string& closeBTNOriginalPosition() const { return closeBTNOriginalPosition_; }

  const std::shared_ptr<VmrVoicePanel>& panelView() const { return panelView_; }
  const platform::Json& voiceArgArr() const { return voiceArgArr_; }
  // The page-requested loading view (the panel's VmrLoadingGameView), while shown.
  const std::shared_ptr<platform::ui::View>& loadingView() const { return loadingView_; }

  const std::shared_ptr<VmrMessageNotifyView>& notifyMessageView() const { return notifyMessageView_; }
  bool isNotifyMesaageViewShow() const { return isNotifyMesaageViewShow_; }
  double notifyMessageHeight() const { return notifyMessageHeight_; }
  const std::shared_ptr<VmrProtocolController>& protocolController() const { return protocolController_; }

 private:
  VmrWebViewController() = default;
  std::shared_ptr<VmrWebViewController> self();
  void createWebView();
  void observeNotifications();
  void afterDismissal(VmrCloseType closeType);
  void animateCloseButtonTo(const platform::ui::Rect& frame);

  // The process-wide objects the release touches, held from the creation on,
  // so a controller released late (at exit, after the process start-over) never
  // reaches a singleton that is gone or a new one.
  std::shared_ptr<VmrWebViewBridge> bridge_;
  std::shared_ptr<VmrGlobalVar> state_;

  std::string pluginUid_;
  std::string urlString_;
  std::string url4BadNetWork_;
  std::string htmlCacheable_;
  std::string htmlBaseUrl_;
  mutable std::optional<std::vector<VmrPageOrigin>> trustedOrigins_;
  std::string needLogin_;
  std::optional<std::string> hasMessage_;
  std::string willLoadingUrlString_;
  bool needDownloadWebVersionFile_ = false;
  std::string otherUserAgent_;
  std::shared_ptr<KVHybridWebView> hybidWebView_;
  std::shared_ptr<platform::ui::View> networkAnomalyView_;
  platform::Json webPageInfoDic_;

  std::shared_ptr<platform::ui::Button> closeBTN_;
  bool isHiddenWebCloseButton_ = false;
  bool closeBTNCanMove_ = false;
  std::string closeBTNOriginalPosition_;

  std::shared_ptr<VmrVoicePanel> panelView_;
  platform::Json voiceArgArr_;
  std::shared_ptr<platform::ui::View> loadingView_;

  std::shared_ptr<VmrMessageNotifyView> notifyMessageView_;
  bool isNotifyMesaageViewShow_ = false;
  double notifyMessageHeight_ = 0;
  std::shared_ptr<VmrProtocolController> protocolController_;
  std::shared_ptr<VmrPictureFlow> pictureFlow_;
  platform::LiveInstances<VmrWebViewController> live_;
};
