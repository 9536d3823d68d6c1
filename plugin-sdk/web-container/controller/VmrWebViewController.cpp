// The web container's creation, page view, user agent, load sequence, first
// request, load results, network failure page and release.
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

#include <atomic>

#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLCache.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/bridge/VmrPageTrust.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/controller/VmrLoginForm.h"
#include "plugin-sdk/web-container/controller/VmrVoicePanel.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"
#include "plugin-sdk/web-container/webcache/VmrJQCacheProtocal.h"

using platform::text::equalsIgnoreCase;
using platform::ui::Color;
using platform::ui::Rect;

namespace {

// A controller is filled from a catalogue record and does nothing more until its view loads.
// viewDidLoad then builds the page view and calls loadVmrWebView, which goes to vmrLoadWebView
// either directly or after one of two caches has started. The delegate callbacks end the loading
// view or put up the failure page, whose button enters loadVmrWebView again. Cache results,
// notifications and button taps hold the controller weakly, so a pending one does not keep a
// closed page alive. The destructor ends the cycle through clearVmrWebviewResource.
constexpr int kNetworkStatus2G = 4;

// A step for a completion that may come on any thread: it runs on the main
// thread (at once when called there) and only while the controller lives.
// The controller is locked on the main thread only, so it is never released
// elsewhere.
std::function<void()> onMainWhileAlive(std::weak_ptr<VmrWebViewController> weak,
                                       std::function<void(VmrWebViewController&)> step) {
  // The inner step copies both captures rather than moving them: the returned function may be
  // called again, and a queued step must outlive this call.
  return [weak = std::move(weak), step = std::move(step)] {
    auto run = [weak, step] {
      if (auto controller = weak.lock()) step(*controller);
    };
    if (platform::RunLoop::isMainThread())
      run();
    else
      platform::DispatchQueue::main()->async(run);
  };
}

// The platform's own user agent, read once before any container registers one.
struct PlatformAgent {
  // Empty until platformUserAgent first fills it, and again after the reset registered below.
  std::optional<std::string> agent;
};

// The state is allocated once and not deleted, so code running during static destruction can still
// read it. The static initialiser also makes sure that the reset is registered just once.
PlatformAgent& platformAgent() {
  static PlatformAgent* state = [] {
    auto* made = new PlatformAgent();
    platform::ProcessServices::add([made] { made->agent.reset(); });
    return made;
  }();
  return *state;
}

// Gives "" when the environment has no address for the manifest action.
std::string manifestURL() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetNewWebCacheManifest).value_or("");
}

}  // namespace

// ---- creation

std::shared_ptr<VmrWebViewController> VmrWebViewController::initWithAppModel(
    const std::shared_ptr<VmrPluginListItem>& item, bool needDownloadWebVersionFile) {
  // The constructor is private, which rules out std::make_shared.
  auto controller = std::shared_ptr<VmrWebViewController>(new VmrWebViewController());
  controller->needDownloadWebVersionFile_ = needDownloadWebVersionFile;
  // Both are set before the item is looked at, because the destructor uses state_ without a check,
  // even for a controller made from a null item.
  controller->bridge_ = VmrWebViewBridge::sharedVmrWebViewBridge();
  controller->state_ = VmrGlobalVar::sharedVmrGlobalVar();
  if (item) {
    controller->urlString_ = item->url;
    controller->url4BadNetWork_ = item->url4BadNetWork;
    controller->pluginUid_ = item->pluginUid;
    controller->htmlCacheable_ = item->h5Cacheable;
    controller->htmlBaseUrl_ = item->h5BaseUrl;
    controller->needLogin_ = item->needLogin;
    if (!item->hasMessage.empty()) controller->hasMessage_ = item->hasMessage;
  }
  return controller;
}

// The page view goes first, while bridge_ is still held. Then the picture results in the shared
// state are emptied, so that they do not outlast this container. self() must not be used from here
// on: shared_from_this throws once the last owner is gone.
VmrWebViewController::~VmrWebViewController() {
  clearVmrWebviewResource();
  state_->setImageCropItem(nullptr);
  state_->setTakePictureSuccess("");
  state_->setTakePictureError("");
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Works only while a shared_ptr owns the controller, so not from a constructor or the destructor.
std::shared_ptr<VmrWebViewController> VmrWebViewController::self() {
  return std::static_pointer_cast<VmrWebViewController>(shared_from_this());
}

// ---- life cycle

void VmrWebViewController::viewDidLoad() {
  // Set before createWebView, which derives the page view's frame from it.
  view()->setFrame(standardFrameForSelfView());
  if (auto host = VelmoraLib::share()->uiChangeDelegate()) host->onOpenPluginView();
  // Must come before setSuffixUserAgent, or otherUserAgent_ would hold this container's own agent
  // instead of the one to restore.
  saveOtherUserAgent();
  createWebView();
  setSuffixUserAgent(getVelmoraUserAgent());
  // The button has to exist before the failure page below, which brings it back to the front.
  createNavigationView();
  // Being offline does not end the sequence: the load is still started, and its result decides
  // whether the failure page stays.
  if (!VmrTools::networkAvailable()) networkAbnomalView();
  loadVmrWebView();
  observeNotifications();
}

void VmrWebViewController::createWebView() {
  auto viewInfo = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  // Without view info from the host, the default colour of a fresh VmrViewInfo is used.
  view()->setBackgroundColor(viewInfo ? viewInfo->pluginViewStatusBarColor : VmrViewInfo().pluginViewStatusBarColor);
  Rect frame = view()->frame();
  // The page view starts at the layout's top offset and is 20 shorter than the container: a view
  // 568 high gets a page view 548 high.
  frame.origin.y = VmrPageLayout::pageTopOffset();
  frame.size.height -= 20;
  hybidWebView_ = KVHybridWebView::initWithFrame(frame);
  hybidWebView_->setBackgroundColor(Color::white());
  auto me = self();
  // The controller owns the page view, so the page view gets only a weak reference back; a strong
  // one would form a cycle and the destructor would never run.
  hybidWebView_->setDelegate(std::weak_ptr<KVWebViewDelegate>(std::static_pointer_cast<KVWebViewDelegate>(me)));
  if (auto inner = hybidWebView_->webView()) {
    auto scroll = inner->scrollView();
    scroll->setDelegate(std::weak_ptr<platform::ui::ScrollViewDelegate>(
        std::static_pointer_cast<platform::ui::ScrollViewDelegate>(me)));
    scroll->setBounces(false);
    inner->setScalesPageToFit(true);
    // The schemes of the navigation policy are calls, never loads: the
    // engine then names the calling document (its origin) with each, which
    // the bridge's and the app store's trust checks judge. (An app store
    // address the platform cannot open therefore loads nothing either; the
    // engine could not show it.)
    for (const char* scheme : {VmrWebViewBridge::kScheme, kReopenScheme, kAppStoreScheme})
      inner->handlePrivateScheme(scheme);
  }
  view()->addSubview(hybidWebView_);
}

// Each closure locks the controller for the length of its handler, so a handler that closes the
// page cannot destroy the object it is running in. Passing `this` as the observer is what lets the
// destructor remove all of these with one call.
void VmrWebViewController::observeNotifications() {
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<VmrWebViewController> weak = self();
  std::weak_ptr<void> owner = weak;
  auto observe = [&](const char* name, void (VmrWebViewController::*handler)(const platform::Notification&)) {
    center.addObserver(this, name, nullptr, [weak, handler](const platform::Notification& notification) {
      if (auto controller = weak.lock()) ((*controller).*handler)(notification);
    }, owner);
  };
  observe(kCloseButtonNotification, &VmrWebViewController::handleCloseButton);
  observe(kCloseButtonShowOrHiddenNotification, &VmrWebViewController::handleCloseButtonShowOrHidden);
  observe(kShowProtocolNotification, &VmrWebViewController::openProtocolWebView);
  observe(kVoiceShowKeyboardMICNotification, &VmrWebViewController::showKeyboardAndMIC);
  observe(kShowWebViewMessageNotification, &VmrWebViewController::handleNotityMessageView);
  observe(kTakeAndCropPicureNotification, &VmrWebViewController::takeAndCropPicure);
  center.addObserver(this, platform::ui::kApplicationWillResignActiveNotification, nullptr,
                     [weak](const platform::Notification&) {
                       if (auto controller = weak.lock()) controller->applicationWillResignActive();
                     },
                     owner);
}

void VmrWebViewController::viewDidDisappear(bool animated) {
  platform::ui::ViewController::viewDidDisappear(animated);
  platform::NotificationCenter::defaultCenter().post(kWebviewDisappearNotification);
}

// The cache is shared by the process, so this drops the responses of other requests too.
void VmrWebViewController::didReceiveMemoryWarning() {
  platform::net::URLCache::sharedURLCache()->removeAllCachedResponses();
}

unsigned VmrWebViewController::supportedInterfaceOrientations() const {
  return platform::ui::orientation_mask::kPortrait;
}

platform::ui::InterfaceOrientation VmrWebViewController::preferredInterfaceOrientationForPresentation() const {
  return platform::ui::InterfaceOrientation::Portrait;
}

bool VmrWebViewController::shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) const {
  return orientation == platform::ui::InterfaceOrientation::Portrait;
}

// Asks viewIfLoaded, so computing the frame does not itself load the view; before that an empty
// rectangle goes to the layout.
Rect VmrWebViewController::standardFrameForSelfView() const {
  return VmrPageLayout::standardFrameForSelfView(viewIfLoaded() ? viewIfLoaded()->frame() : Rect());
}

// ---- user agent

std::string VmrWebViewController::platformUserAgent() {
  // The first call fixes the value, so it has to happen before setSuffixUserAgent; a later first
  // read would return an agent that already ends in "/velMora".
  auto& state = platformAgent();
  if (!state.agent) state.agent = platform::web::WebView::userAgent();
  return *state.agent;
}

void VmrWebViewController::saveOtherUserAgent() {
  // Called for its effect alone: it stores the platform's agent while that can still be read. For
  // a second container the two values differ, as the next line then reads the first container's
  // agent.
  platformUserAgent();
  otherUserAgent_ = platform::web::WebView::userAgent();
}

std::string VmrWebViewController::getVelmoraUserAgent() const {
  const std::string own = platformUserAgent();
  // For example "Mozilla/5.0 (iPhone; CPU) X" becomes "IPHONE OS; CPU) X/velMora".
  const auto semicolon = own.find(';');
  return "IPHONE OS" + (semicolon == std::string::npos ? std::string() : own.substr(semicolon)) + "/velMora";
}

void VmrWebViewController::setSuffixUserAgent(const std::string& userAgent) {
  auto defaults = platform::UserDefaults::standard();
  defaults->registerDefault("UserAgent", platform::Json(userAgent));
  defaults->synchronize();
}

// ---- loading

void VmrWebViewController::loadVmrWebView() {
  VmrPanelSeam::shared()->showLoadingGameViewOnView(hybidWebView_, true);
  // Case is ignored, so "n" counts too. Every other mode, an empty one included, goes through
  // vmrLoadWebCache.
  if (equalsIgnoreCase(htmlCacheable_, "N")) {
    vmrLoadWebView();
    return;
  }
  vmrLoadWebCache();
}

void VmrWebViewController::vmrLoadWebCache() {
  if (htmlBaseUrl_.empty()) {
    VMR_LOG("the plug-in has no base URL: its page loads without a cache");
    vmrLoadWebView();
    return;
  }
  std::weak_ptr<VmrWebViewController> weak = self();
  // Shared by both caches below; a cache that finishes after the page was closed finds no
  // controller and sends nothing.
  auto load = onMainWhileAlive(weak, [](VmrWebViewController& controller) { controller.vmrLoadWebView(); });

  if (equalsIgnoreCase(htmlCacheable_, "Y")) {
    // The result code is ignored: the page loads whether or not the cache could be prepared.
    JQCacheManager::share()->startWebCacheWithRootDirectory(pluginUid_, htmlBaseUrl_, "", "", true,
                                                            [load](int) { load(); });
    return;
  }

  // Reached by modes other than "Y" and "N", such as an empty one.
  JQCacheManager::share()->addTarget(VmrJQCacheProtocal::sharedVmrJQCacheProtocal(), htmlBaseUrl_);
  // Shared and atomic because the result block may be copied and called from different threads.
  // exchange returns the old value: the first result sees false and loads, a second sees true and
  // is dropped.
  auto started = std::make_shared<std::atomic<bool>>(false);
  const bool accepted = KVInterface_HybridCache::enablePluginWebCache(
      htmlBaseUrl_, manifestURL(), pluginUid_, true,
      [load, started](const std::optional<platform::Json>&, KVWebCacheResult) {
        if (!started->exchange(true)) load();
      });
  // A refused start must still lead to a request, so the page is loaded without the cache.
  if (!accepted) {
    VMR_LOG_WARNING("新离线缓存启动失败");
    vmrLoadWebView();
  }
}

platform::net::URLRequest VmrWebViewController::firstRequest() const {
  // On 2G the low-bandwidth address is taken with the 30 second limit. If that address is empty,
  // urlString_ is used, still with 30 seconds. On other networks it is urlString_ with 10 seconds.
  const bool on2G = VmrTools::currentNetworkStatus() == kNetworkStatus2G;
  const std::string& chosen = on2G && !url4BadNetWork_.empty() ? url4BadNetWork_ : urlString_;
  platform::net::URLRequest request(platform::text::trim(chosen), on2G ? kTimeoutOn2G : kTimeout);
  auto login = VelmoraLib::share()->loginInfo();
  const bool wantsLogin = equalsIgnoreCase(needLogin_, "Y") || equalsIgnoreCase(needLogin_, "H");
  // The form needs a non-empty ticket as well as mode "Y" or "H"; otherwise the request stays as
  // built above.
  if (login && !login->ssoTicket.empty() && wantsLogin) {
    // The check runs on the trimmed URL of the request itself, the one the form would really be
    // sent to.
    if (VmrPageTrust::isTrustedURL(request.url, this))
      VmrLoginForm::apply(request);
    else
      VMR_LOG("the start page is not on the plug-in's host: no login form for " + platform::loggableUrl(request.url));
  }
  return request;
}

void VmrWebViewController::vmrLoadWebView() {
  const bool on2G = VmrTools::currentNetworkStatus() == kNetworkStatus2G;
  // Makes the same choice as firstRequest but records the address untrimmed, so it can differ from
  // the request's URL in surrounding spaces.
  willLoadingUrlString_ = on2G && !url4BadNetWork_.empty() ? url4BadNetWork_ : urlString_;
  auto request = firstRequest();
  VMR_LOG("load " + platform::loggableUrl(request.url) + " by " + request.httpMethod);
  if (hybidWebView_) hybidWebView_->loadRequest(request);
}

// ---- load results

void VmrWebViewController::webViewDidFinishLoad(KVHybridWebView&) {
  VmrPanelSeam::shared()->setLoadingGameViewComplete();
  VmrPanelSeam::shared()->hideLoadingGameView();
  if (networkAnomalyView_) {
    networkAnomalyView_->removeFromSuperview();
    networkAnomalyView_.reset();
  }
  // With the voice panel open, the page is told the panel's height: 216 gives
  // toBottom(216.000000,216.000000).
  if (panelView_ && hybidWebView_) {
    const double height = panelView_->frame().height();
    hybidWebView_->stringByEvaluatingJavaScriptFromString(platform::format("toBottom(%f,%f)", height, height));
  }
}

void VmrWebViewController::didFailLoadWithError(KVHybridWebView&, const platform::net::NetError& error) {
  namespace errc = platform::net::errc;
  VMR_LOG_WARNING("load failed with " + std::to_string(error.code));
  // Connection failures replace the loading view with the failure page. A timeout only adds the
  // panel's timeout view. Any other code also takes away an earlier failure page, so the page view
  // shows again.
  switch (error.code) {
    case errc::kNotConnectedToInternet:
    case errc::kServerCertificateUntrusted:
    case errc::kCannotConnectToHost:
    case errc::kNetworkConnectionLost:
    case errc::kCannotFindHost:
      VmrPanelSeam::shared()->hideLoadingGameView();
      networkAbnomalView();
      break;
    case errc::kTimedOut:
      VmrPanelSeam::shared()->showNetworkTimeoutFloatView();
      break;
    default:
      VmrPanelSeam::shared()->hideLoadingGameView();
      if (networkAnomalyView_) {
        networkAnomalyView_->removeFromSuperview();
        networkAnomalyView_.reset();
      }
      break;
  }
}

// ---- network failure page

void VmrWebViewController::networkAbnomalView() {
  // Removing the old page first keeps repeated failures from stacking views.
  if (networkAnomalyView_) networkAnomalyView_->removeFromSuperview();
  if (!hybidWebView_) return;
  networkAnomalyView_ = VmrTools::createFullScreenNetworkAnomalyViewOnView(view(), hybidWebView_->frame(), hybidWebView_);
  // The failure page covers the screen; without this the user could not reach the close button.
  if (closeBTN_) view()->bringSubviewToFront(closeBTN_);
  std::weak_ptr<VmrWebViewController> weak = self();
  // Only the first button found gets the retry handlers.
  for (const auto& subview : networkAnomalyView_->subviews()) {
    auto button = platform::ui::viewCast<platform::ui::Button>(subview);
    if (!button) continue;
    button->addTarget(this, [](platform::ui::Control& sender) {
      sender.setBackgroundColor(Color::rgb255(255, 216, 166));
    }, platform::ui::control_event::kTouchDown);
    button->addTarget(this, [weak](platform::ui::Control& sender) {
      sender.setBackgroundColor(Color::rgb255(255, 238, 217));
      auto controller = weak.lock();
      // While still offline a tap changes nothing but the colour, and the failure page stays. Once
      // online, the whole sequence runs again, cache start included.
      if (!controller || !VmrTools::networkAvailable()) return;
      if (controller->networkAnomalyView_) controller->networkAnomalyView_->removeFromSuperview();
      controller->networkAnomalyView_.reset();
      controller->loadVmrWebView();
    }, platform::ui::control_event::kTouchUpInside);
    break;
  }
}

// ---- release

void VmrWebViewController::clearVmrWebviewResource() {
  // A controller whose view never loaded has nothing to release.
  if (!hybidWebView_) return;
  if (auto inner = hybidWebView_->webView()) {
    // The delegates are detached before stopLoading, so that stopping cannot call back into a
    // controller that is being destroyed.
    inner->scrollView()->setDelegate({});
    inner->setDelegate({});
  }
  hybidWebView_->setDelegate({});
  hybidWebView_->stopLoading();
  platform::net::URLCache::sharedURLCache()->removeAllCachedResponses();
  hybidWebView_->removeFromSuperview();
  // By now the bridge may point to a newer container's page, which must stay. hybidWebView_ is not
  // reset here, so a later call goes through the same steps again.
  if (bridge_->hybridWebView() == hybidWebView_) bridge_->setHybridWebView(nullptr);
}
