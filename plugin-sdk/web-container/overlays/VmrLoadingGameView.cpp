#include "plugin-sdk/web-container/overlays/VmrLoadingGameView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/overlays/VmrCloseButton.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"

using platform::ui::Color;
using platform::ui::Rect;

namespace {

constexpr double kBarHeight = 40;
constexpr double kBarTextSize = 16;
constexpr double kBarTopGap = 64;
constexpr double kTipHeight = 16;

std::shared_ptr<VmrGlobalVar> state() { return VmrGlobalVar::sharedVmrGlobalVar(); }

}  // namespace

VmrLoadingGameView::VmrLoadingGameView(const Rect& frame) : platform::ui::View(frame) {
  setBackgroundColor(Color::rgb255(244, 245, 239, 0.9));
}

// ---- the shared view

void VmrLoadingGameView::showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view,
                                                   bool haveCloseButton) {
  auto open = state()->webViewController();
  if (open && open->closeBTN()) open->closeBTN()->setHidden(true);
  if (!view || state()->loadingGameView()) return;
  auto shared = std::make_shared<VmrLoadingGameView>(Rect(0, 0, view->frame().width(), view->frame().height()));
  shared->pluginId_ = open ? open->pluginUid() : "";
  shared->isNeedEnterGame_ = true;
  view->addSubview(shared);
  state()->setLoadingGameView(shared);
  if (haveCloseButton) {
    std::weak_ptr<VmrLoadingGameView> weak = shared;
    shared->createCloseButton([weak] {
      if (auto strong = weak.lock()) strong->closeButtonClicked();
    });
  }
}

void VmrLoadingGameView::hideLoadingGameView() {
  auto shared = state()->loadingGameView();
  if (!shared || shared->isHiddenCalled_) return;
  shared->isHiddenCalled_ = true;
  clearLoadingGameObjects();
}

void VmrLoadingGameView::showNetworkTimeoutFloatView() {
  auto shared = state()->loadingGameView();
  if (!shared || shared->networkTimeoutButton_) return;
  const double width = VmrPageLayout::layoutWidth();
  auto bar = platform::ui::Button::initWithFrame(Rect(0, -kBarHeight, width, kBarHeight));
  bar->setBackgroundColor(Color::black());
  bar->setAlpha(0.9);
  bar->setTitle(std::string(kTimeoutTitle), platform::ui::control_state::kNormal);
  bar->setTitleColor(Color::white(), platform::ui::control_state::kNormal);
  bar->titleLabel()->setFont(platform::ui::Font::systemFontOfSize(kBarTextSize));
  std::weak_ptr<VmrLoadingGameView> weak = shared;
  bar->addTarget(shared.get(), [weak](platform::ui::Control&) {
    if (auto strong = weak.lock()) strong->networkTimeoutBtnClicked();
  }, platform::ui::control_event::kTouchUpInside);
  shared->addSubview(bar);
  shared->networkTimeoutButton_ = bar;
  shared->exisitNetworkTimeoutButton_ = true;
  const bool fullHeight = shared->frame().height() == platform::ui::Screen::mainScreen().bounds().height();
  Rect shown = bar->frame();
  shown.origin.y = kBarTopGap - (fullHeight ? 0 : 20);
  platform::ui::ViewAnimation::animateWithDuration(0.5, 0, 0.5, 10, platform::ui::view_animation::kLayoutSubviews,
                                                   [bar, shown] { bar->setFrame(shown); });
}

void VmrLoadingGameView::clearLoadingGameObjects() {
  auto shared = state()->loadingGameView();
  if (!shared) return;
  for (const auto& recognizer : shared->gestureRecognizers()) {
    recognizer->setDelegate({});
    recognizer->setEnabled(false);
  }
  shared->removeFromSuperview();
  state()->setLoadingGameView(nullptr);
  if (auto open = state()->webViewController(); open && open->closeBTN())
    open->closeBTN()->setHidden(open->isHiddenWebCloseButton());
}

// ---- content views

std::shared_ptr<VmrLoadingGameView> VmrLoadingGameView::initWithFrame(const Rect& frame, const std::string& content,
                                                                      bool isNeedEnterGame) {
  auto view = std::make_shared<VmrLoadingGameView>(frame);
  view->isNeedEnterGame_ = isNeedEnterGame;
  view->tipsContent_ = content;
  std::weak_ptr<VmrLoadingGameView> weak = view;
  view->createCloseButton([weak] {
    if (auto strong = weak.lock()) strong->hiddenLoadingView();
  });
  view->createContentTipsLabel();
  return view;
}

void VmrLoadingGameView::createCloseButton(std::function<void()> action) {
  if (closeButton_) return;
  Rect frame = VmrPageLayout::closeButtonDefaultFrame(this->frame().width());
  if (this->frame().height() != platform::ui::Screen::mainScreen().bounds().height()) frame.origin.y = 3;
  closeButton_ = VmrCloseButton::create(frame, false, std::move(action));
  closeButton_->setTag(kCloseButtonTag);
  addSubview(closeButton_);
}

void VmrLoadingGameView::createContentTipsLabel() {
  const double width = platform::ui::Screen::mainScreen().bounds().width();
  contentTipsLabel_ = platform::ui::Label::initWithFrame(Rect(0, frame().height() / 2, width, kTipHeight + 2));
  contentTipsLabel_->setFont(platform::ui::Font::systemFontOfSize(kTipHeight));
  contentTipsLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
  contentTipsLabel_->setBackgroundColor(Color::clear());
  contentTipsLabel_->setTextColor(Color::black());
  contentTipsLabel_->setText(tipsContent_);
  addSubview(contentTipsLabel_);
}

// ---- actions

void VmrLoadingGameView::closeButtonClicked() { closeWebviewController(); }

void VmrLoadingGameView::hiddenLoadingView() {
  auto keep = std::static_pointer_cast<VmrLoadingGameView>(shared_from_this());
  removeFromSuperview();
  if (hiddenLoadingViewBlock_) hiddenLoadingViewBlock_();
}

void VmrLoadingGameView::networkTimeoutBtnClicked() {
  VMR_LOG("网络超时重试按钮被点击");
  if (networkTimeoutButton_) networkTimeoutButton_->removeFromSuperview();
  networkTimeoutButton_.reset();
  exisitNetworkTimeoutButton_ = false;
  if (auto open = state()->webViewController()) open->loadVmrWebView();
}

void VmrLoadingGameView::closeWebviewController() {
  if (auto host = VelmoraLib::share()->uiChangeDelegate()) host->onLoadingGameViewCloseButtonClicked();
  if (auto open = state()->webViewController())
    open->navigateCloseActionWithType(VmrCloseType::Close);
  else
    clearLoadingGameObjects();
}
