/*
 * Shows one web page in a view that slides up, with a loading view during the load and a failure
 * page when it cannot load. viewDidLoad builds the web view first, because both the load and the
 * failure page return early without one. Web view callbacks then show or hide the shared loading
 * view, and a failed load leads to the failure page, whose button starts the load again. Closing
 * takes the web view apart and then tells the delegate, which is held weakly and may be gone.
 */
#include "plugin-sdk/web-container/overlays/VmrProtocolController.h"

#include "platform/net/URLCache.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/overlays/VmrCloseButton.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"

using platform::ui::Color;
using platform::ui::Rect;

// Only stores the values; the view is built later in viewDidLoad, which takes its size and final
// place from originalFrame_.
std::shared_ptr<VmrProtocolController> VmrProtocolController::initWithFrame(const Rect& frame,
                                                                            const std::string& protocolURL) {
  auto controller = std::make_shared<VmrProtocolController>();
  controller->originalFrame_ = frame;
  controller->protocolURL_ = protocolURL;
  return controller;
}

std::shared_ptr<VmrProtocolController> VmrProtocolController::self() {
  return std::static_pointer_cast<VmrProtocolController>(shared_from_this());
}

// The start frame must be set before the animation, which moves the view from there to
// originalFrame_. The load begins at once and does not wait for the slide to end.
void VmrProtocolController::viewDidLoad() {
  // The page starts one page-height down, under its final place.
  view()->setFrame(Rect(originalFrame_.x(), originalFrame_.height(), originalFrame_.width(), originalFrame_.height()));
  createWebView();
  createCloseButton();
  startPresentAnimation();
  if (VmrTools::networkAvailable())
    loadWebRequest();
  else
    networkAnomalyView();
}

void VmrProtocolController::createWebView() {
  auto viewInfo = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  // Without a current view info, the colour comes from a default-constructed one.
  view()->setBackgroundColor(viewInfo ? viewInfo->pluginViewStatusBarColor : VmrViewInfo().pluginViewStatusBarColor);
  const double top = VmrPageLayout::pageTopOffset();
  // With a top offset of 20, a frame of 375 x 667 at the origin gives a web view at y = 20 that is
  // 647 high, so its bottom edge stays at 667.
  Rect frame = originalFrame_;
  frame.origin.y += top;
  frame.size.height -= 20;
  protocolWebView_ = platform::web::WebView::initWithFrame(frame);
  protocolWebView_->setBackgroundColor(Color::white());
  protocolWebView_->setDelegate(std::weak_ptr<platform::web::WebViewDelegate>(
      std::static_pointer_cast<platform::web::WebViewDelegate>(self())));
  view()->addSubview(protocolWebView_);
}

void VmrProtocolController::createCloseButton() {
  // The controller owns the button and the button holds this callback, so the capture is weak to
  // avoid a cycle.
  std::weak_ptr<VmrProtocolController> weak = self();
  closeButton_ = VmrCloseButton::create(VmrPageLayout::closeButtonDefaultFrame(view()->frame().width()), true, [weak] {
    if (auto strong = weak.lock()) strong->doCloseAction();
  });
  view()->addSubview(closeButton_);
}

void VmrProtocolController::startPresentAnimation() {
  auto page = view();
  // The block gets its own copies of the view pointer and the frame, so it does not depend on the
  // controller.
  const Rect frame = originalFrame_;
  platform::ui::ViewAnimation::animateWithDuration(kPresentDuration, [page, frame] { page->setFrame(frame); });
}

void VmrProtocolController::loadWebRequest() {
  // The web view is null after deleteDatas, so a late retry does nothing.
  if (!protocolWebView_) return;
  protocolWebView_->loadRequest(platform::net::URLRequest(protocolURL_, kTimeout));
}

void VmrProtocolController::networkAnomalyView() {
  // Repeated failures replace the failure page instead of stacking one on another.
  if (currNetworkAnomalyView_) currNetworkAnomalyView_->removeFromSuperview();
  if (!protocolWebView_) return;
  currNetworkAnomalyView_ =
      VmrTools::createFullScreenNetworkAnomalyViewOnView(view(), protocolWebView_->frame(), protocolWebView_);
  std::weak_ptr<VmrProtocolController> weak = self();
  // Only the first button among the direct subviews is wired. Touch down colours it, and touch up
  // inside starts the retry.
  for (const auto& subview : currNetworkAnomalyView_->subviews()) {
    auto button = platform::ui::viewCast<platform::ui::Button>(subview);
    if (!button) continue;
    button->addTarget(this, [weak](platform::ui::Control&) {
      if (auto strong = weak.lock()) strong->changeColorClick();
    }, platform::ui::control_event::kTouchDown);
    button->addTarget(this, [weak](platform::ui::Control&) {
      if (auto strong = weak.lock()) strong->netWorkReActionClick();
    }, platform::ui::control_event::kTouchUpInside);
    break;
  }
}

void VmrProtocolController::changeColorClick() {
  if (!currNetworkAnomalyView_) return;
  // Looks the button up again in the same order as networkAnomalyView, so it colours the button
  // that was wired there.
  for (const auto& subview : currNetworkAnomalyView_->subviews()) {
    if (auto button = platform::ui::viewCast<platform::ui::Button>(subview)) {
      button->setBackgroundColor(Color::rgb255(255, 216, 166));
      return;
    }
  }
}

void VmrProtocolController::netWorkReActionClick() {
  // The old page goes before the load starts; if the load fails again, didFailLoadWithError puts
  // up a new one.
  if (currNetworkAnomalyView_) currNetworkAnomalyView_->removeFromSuperview();
  currNetworkAnomalyView_.reset();
  loadWebRequest();
}

void VmrProtocolController::doCloseAction() {
  // The delegate may drop its last reference to this controller while it is being told of the
  // close; this one keeps the object alive until the method returns.
  auto keep = self();
  // Must come before deleteDatas, which clears pluginUid_.
  VmrTalkingData::trackEventPluginIdExtraDic("插件内容页", "协议关闭", pluginUid_, nullptr);
  deleteDatas();
  if (auto d = delegate()) d->vmrProtocolControllerClosed(*this);
}

// Can be called again: once the web view is gone, a second call only clears the already empty id.
void VmrProtocolController::deleteDatas() {
  if (protocolWebView_) {
    // The delegates are detached only while this controller is still the web view's delegate, and
    // before stopLoading, so that stopping a load cannot call back here and bring up the failure
    // page.
    if (protocolWebView_->delegate().get() == static_cast<platform::web::WebViewDelegate*>(this)) {
      protocolWebView_->setDelegate({});
      protocolWebView_->scrollView()->setDelegate({});
    }
    protocolWebView_->stopLoading();
    platform::net::URLCache::sharedURLCache()->removeAllCachedResponses();
    protocolWebView_->removeFromSuperview();
    protocolWebView_.reset();
  }
  pluginUid_.clear();
}

void VmrProtocolController::webViewDidStartLoad(platform::web::WebView&) {
  VmrPanelSeam::shared()->showLoadingGameViewOnView(view(), true);
}

void VmrProtocolController::webViewDidFinishLoad(platform::web::WebView&) {
  VmrPanelSeam::shared()->hideLoadingGameView();
}

void VmrProtocolController::didFailLoadWithError(platform::web::WebView&, const platform::net::NetError&) {
  // The loading view is hidden first so that it does not stay over the failure page.
  VmrPanelSeam::shared()->hideLoadingGameView();
  networkAnomalyView();
}
