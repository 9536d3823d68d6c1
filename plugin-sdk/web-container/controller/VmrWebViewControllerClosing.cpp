// The web container's navigation policy, its own page scripts, the voice
// panel, the page-requested loading view and every way a page is closed.
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/bridge/VmrPageTrust.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/controller/VmrVoicePanel.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::text::equalsIgnoreCase;

namespace {

// The scheme of a URL text as written ("" without one).
std::string schemeOf(const std::string& url) {
  const auto colon = url.find(':');
  return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

}  // namespace

// ---- navigation policy

std::optional<bool> VmrWebViewController::shouldStartLoadWithRequest(KVHybridWebView& webView,
                                                                     const platform::web::WebRequest& request,
                                                                     platform::web::WebViewNavigationType) {
  const std::string scheme = schemeOf(request.url);
  if (scheme == VmrWebViewBridge::kScheme) {
    auto page = std::static_pointer_cast<KVHybridWebView>(webView.shared_from_this());
    const auto result =
        VmrWebViewBridge::sharedVmrWebViewBridge()->executeHTMLRequest(request.url, page, request.requestingDocumentURL);
    if (result == VmrBridgeResult::CloseWebView) navigateCloseAction();
    return false;
  }
  if (scheme == kReopenScheme) {
    navigateCloseActionWithType(VmrCloseType::Reopen);
    webView.stopLoading();
    return false;
  }
  if (scheme == kAppStoreScheme) {
    // Another app opens: only for a page the plug-in trusts (VmrPageTrust), as the page commands that open apps.
    VmrRequestContext caller;
    caller.page = std::static_pointer_cast<KVHybridWebView>(webView.shared_from_this());
    caller.documentURL = request.requestingDocumentURL;
    if (auto inner = webView.webView()) caller.mainDocumentURL = inner->documentURL();
    if (!VmrPageTrust::isTrustedCall(caller)) {
      VMR_LOG_WARNING("refused itms-apps from " + VmrPageOrigin::describe(caller.documentURL));
      return false;
    }
    auto& application = platform::ui::Application::shared();
    if (!application.canOpenURL(request.url)) return true;
    webView.stopLoading();
    application.openURL(request.url);
    VMR_LOG("拦截到H5请求打开appstore，由SDK代为打开");
    return false;
  }
  return true;
}

// ---- closing

void VmrWebViewController::navigateCloseAction() {
  clearVoiceObjects();
  navigateCloseActionWithType(VmrCloseType::Close);
}

void VmrWebViewController::navigateCloseActionWithType(VmrCloseType type) {
  auto keep = self();
  setSuffixUserAgent(otherUserAgent_);
  VmrPanelSeam::shared()->clearLoadingGameObjects();
  VmrTalkingData::trackEventPluginIdExtraDic("插件内容页", "关闭按钮", pluginUid_, webPageInfoDic_);
  webPageInfoDic_ = nullptr;
  switch (type) {
    case VmrCloseType::Reopen: dismissModalViewControllerAnimated(false, false, type); break;
    case VmrCloseType::Close: dismissModalViewControllerAnimated(false, true, type); break;
    case VmrCloseType::BackToLogin: dismissModalViewControllerAnimated(false, false, type); break;
  }
  if (auto host = VelmoraLib::share()->uiChangeDelegate()) host->onClosePluginView();
}

void VmrWebViewController::dismissModalViewControllerAnimated(bool animated, bool isClearResource,
                                                              VmrCloseType closeType) {
  auto keep = self();
  if (!animated && isClearResource) clearWebViewPluginData();
  if (hasMessage_ && equalsIgnoreCase(*hasMessage_, "Y"))
    VmrPluginCenterSeam::shared()->requestOneSpecialPluginContent(0, pluginUid_);

  std::weak_ptr<VmrWebViewController> weak = keep;
  auto after = [weak, closeType] {
    if (auto controller = weak.lock()) controller->afterDismissal(closeType);
  };
  if (presentingViewController()) {
    dismissViewControllerAnimated(false, after);
  } else {
    // Shown without a presentation: nothing to dismiss, the follow-up still runs.
    platform::DispatchQueue::main()->async([keep, closeType] { keep->afterDismissal(closeType); });
  }
}

void VmrWebViewController::afterDismissal(VmrCloseType closeType) {
  auto pluginCenter = VmrPluginCenterSeam::shared();
  pluginCenter->closePluginView();
  if (closeType == VmrCloseType::Reopen) {
    pluginCenter->openWebViewWithPluginModel(VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem(), true);
  } else if (closeType == VmrCloseType::BackToLogin) {
    VmrTools::onBackToLogin();
  }
}

void VmrWebViewController::clearWebViewPluginData() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setActionType(0);
  if (auto item = state->pluginListItem()) item->type = state->pluginOpenType();
  state->setPluginListItem(nullptr);
  // The recorded controller may be this one: keep it alive to the end of the call.
  auto recorded = state->webViewController();
  state->setWebViewController(nullptr);
}

void VmrWebViewController::closeWebViewController() { dismissModalViewControllerAnimated(false, true, VmrCloseType::Close); }

// ---- page scripts

std::string VmrWebViewController::executeHTMLLeftActionFunction() {
  if (!hybidWebView_) return "";
  const std::string result = hybidWebView_->stringByEvaluatingJavaScriptFromString("App.callbacks.__leftAction__();");
  VMR_LOG("callJSRusult: " + std::to_string(result.size()) + " characters");
  return result;
}

void VmrWebViewController::applicationWillResignActive() {
  if (VmrGlobalVar::sharedVmrGlobalVar()->screenPosValue() == 1 && hybidWebView_)
    hybidWebView_->stringByEvaluatingJavaScriptFromString("goQr();");
}

// ---- the voice panel

void VmrWebViewController::showKeyboardAndMIC(const platform::Notification& notification) {
  voiceArgArr_ = notification.userInfo;
  auto panel = platform::ClassRegistry::create<VmrVoicePanel>(kVoicePanelClassName);
  if (!panel) return;
  panel->initWithPlugiId(pluginUid_);
  panel->setVoiceArgArr(voiceArgArr_);
  panel->setWebView(hybidWebView_ ? hybidWebView_->webView() : nullptr);
  if (panelView_) panelView_->removeFromSuperview();
  panelView_ = panel;
  if (!hybidWebView_) return;
  auto loading = VmrPanelSeam::shared()->sharedLoadingGameView();
  if (loading && loading->superview().get() == hybidWebView_.get())
    hybidWebView_->insertSubviewBelow(panel, loading);
  else
    hybidWebView_->addSubview(panel);
}

void VmrWebViewController::clearVoiceObjects() {
  if (!panelView_) return;
  panelView_->removeFromSuperview();
  panelView_.reset();
  if (auto host = VelmoraLib::share()->uiChangeDelegate()) host->onCloseVoicePluginView();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setVoiceParamsDic(platform::Json::object());
  state->setVoiceViewController(nullptr);
}

// ---- the page-requested loading view

void VmrWebViewController::showLoadingViewWithContent(const std::string& content, bool isNeedEnterGame) {
  if (loadingView_ || !hybidWebView_) return;
  std::weak_ptr<VmrWebViewController> weak = self();
  loadingView_ = VmrPanelSeam::shared()->contentLoadingView(hybidWebView_->bounds(), content, isNeedEnterGame, [weak] {
    auto controller = weak.lock();
    if (!controller) return;
    controller->loadingView_.reset();
    controller->closeWebViewController();
  });
  if (!loadingView_) return;
  if (closeBTN_) closeBTN_->setHidden(true);
  hybidWebView_->addSubview(loadingView_);
}

void VmrWebViewController::hiddenLoadingView() {
  if (!loadingView_) return;
  if (loadingView_->superview()) loadingView_->removeFromSuperview();
  if (closeBTN_) closeBTN_->setHidden(false);
  loadingView_.reset();
}
