// The card's taps and its download button.
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/notice/VmrProgressHUDView.h"
#include "plugin-sdk/plugin-center/app-center/VmrAppView.h"

using namespace platform::ui;

void VmrAppView::track(const std::string& label) {
  VmrTalkingData::trackEventTargetAppIdPosId(kEvent, label, appListItem_->appId, std::to_string(trackIndex_));
}

bool VmrAppView::isOpenableStoreUrl(const std::string& url) {
  auto parsed = platform::Url::parse(url);
  if (!parsed) return false;
  // Schemes ignore case, so "HTTPS" is lowered to match "https". An address that can't be parsed
  // has already been refused.
  const std::string scheme = platform::text::toLowerAscii(parsed->scheme());
  return scheme == "http" || scheme == "https" || scheme == "itms" || scheme == "itms-apps";
}

void VmrAppView::clickAppView() {
  // Goes by the flag from the last redraw or flip and doesn't ask the download center again.
  if (isDownload_) {
    track("已下载点击");
    Application::shared().openURL(appListItem_->iosPkg + "://");
    return;
  }
  if (!isShowDownloadBtn_) showDownloadButton();
}

void VmrAppView::clickDownloadBtn() {
  // Done first, so the button pales and goes away whether or not the store can be opened.
  hideDownloadButton(false);
  track("下载按钮点击");
  std::shared_ptr<View> window = Application::shared().keyWindow();
  if (!VmrTools::networkAvailable()) {
    VmrProgressHUDView::showFailProgressHUDToView(window, kNoNetworkMessage);
    return;
  }
  const std::string& url = appListItem_->iosUrl;
  auto& application = Application::shared();
  // The scheme check comes before the system is asked, so an app that happens to be installed for
  // some other scheme can't be opened from here.
  if (isOpenableStoreUrl(url) && application.canOpenURL(url))
    application.openURL(url);
  else
    VmrProgressHUDView::showFailProgressHUDToView(window, kWrongAddressMessage);
}

void VmrAppView::showDownloadButton() {
  // Refuses a second start while the button is up or moving. The flag and the interaction switched
  // off below are restored by the animation's completion.
  if (isShowDownloadBtn_ || isBtnOnAnimation_) return;
  isBtnOnAnimation_ = true;
  setUserInteractionEnabled(false);
  doShowDownloadButtonAnimation();
  track("未下载点击");
}

void VmrAppView::initDownloadButton() {
  downloadButton_ = VmrDownloadButton::initWithAppSize(appListItem_->appSize);
  downloadButton_->setClipsToBounds(true);
  downloadButton_->setCenter(Point{bounds().width() / 2, bounds().height() / 2});
  std::weak_ptr<VmrAppView> weak = weakSelf();
  downloadButton_->addTarget(this, [weak](Control&) {
    if (auto card = weak.lock()) card->clickDownloadBtn();
  }, control_event::kTouchUpInside);
  // Kept as the base for the scales of both animations, so they don't build on each other.
  downloadBtnDefaultState_ = downloadButton_->transform();
  addSubview(downloadButton_);
}

void VmrAppView::doShowDownloadButtonAnimation() {
  // resetDownloadButton drops the button, so each new showing normally makes one from the record's
  // current app size.
  if (!downloadButton_) initDownloadButton();
  // Told before the button grows, which gives the listener time to put away the one on another
  // card.
  if (auto listener = delegate()) listener->willShowDownloadBtnAtAppView(self());
  downloadButton_->setTransform(downloadBtnDefaultState_.scale(0, 0));
  auto button = downloadButton_;
  const AffineTransform shown = downloadBtnDefaultState_.scale(1, 1);
  std::weak_ptr<VmrAppView> weak = weakSelf();
  ViewAnimation::animateWithDuration(
      0.3, 0, 0.6, 15, view_animation::kAllowUserInteraction, [button, shown] { button->setTransform(shown); },
      [weak](bool) {
        auto card = weak.lock();
        if (!card) return;
        // The delay starts once the button has popped up, so the 0.3 s of the animation doesn't
        // count towards it.
        card->createHideBtnTimer();
        if (auto listener = card->delegate()) listener->doShowDownloadBtnAtAppView(card);
        card->isShowDownloadBtn_ = true;
        card->isBtnOnAnimation_ = false;
        card->setUserInteractionEnabled(true);
      });
}

void VmrAppView::createHideBtnTimer() {
  if (hideBtnTimer_) hideBtnTimer_->invalidate();
  std::weak_ptr<VmrAppView> weak = weakSelf();
  hideBtnTimer_ = platform::Timer::timer(kHideButtonDelay, false, [weak](platform::Timer&) {
    if (auto card = weak.lock()) card->hideDownloadButtonWithAnimation();
  });
  // The common modes keep the timer firing while a scroll view is being dragged.
  hideBtnTimer_->addToRunLoop(platform::RunLoop::Mode::Common);
}

void VmrAppView::hideDownloadButton(bool animated) {
  // Cancelled on both paths, so the timer can't start a second hide after a tap or a call from
  // outside.
  if (hideBtnTimer_) {
    hideBtnTimer_->invalidate();
    hideBtnTimer_.reset();
  }
  if (animated) {
    if (!isShowDownloadBtn_ || isBtnOnAnimation_) return;
    isBtnOnAnimation_ = true;
    doHideDownloadButtonAnimation();
    return;
  }
  // After a tap the button only turns pale and stays for half a second. A further call in that
  // time starts the wait again.
  if (downloadButton_) downloadButton_->setBackgroundColor(Color::white().withAlpha(0.5));
  if (resetBtnTimer_) resetBtnTimer_->invalidate();
  std::weak_ptr<VmrAppView> weak = weakSelf();
  resetBtnTimer_ = platform::Timer::scheduledTimer(0.5, false, [weak](platform::Timer&) {
    if (auto card = weak.lock()) card->resetDownloadButton();
  });
}

void VmrAppView::doHideDownloadButtonAnimation() {
  if (!downloadButton_) {
    // Still has to run without a button, because it clears the animation flag the caller has just
    // set.
    resetDownloadButton();
    return;
  }
  setUserInteractionEnabled(false);
  auto button = downloadButton_;
  const AffineTransform grown = downloadBtnDefaultState_.scale(1.2, 1.2);
  const AffineTransform gone = downloadBtnDefaultState_.scale(0.01, 0.01);
  std::weak_ptr<VmrAppView> weak = weakSelf();
  // Two chained steps, a swell to 1.2 in 0.1 s and a shrink to 0.01 in 0.2 s. The blocks hold the
  // button themselves, so it outlasts a reset in between.
  ViewAnimation::animateWithDuration(
      0.1, 0, view_animation::kAllowUserInteraction, [button, grown] { button->setTransform(grown); },
      [weak, button, gone](bool) {
        if (!weak.lock()) return;
        ViewAnimation::animateWithDuration(0.2, [button, gone] { button->setTransform(gone); }, [weak](bool) {
          auto card = weak.lock();
          if (!card) return;
          // The listener hears of the end before the reset, while the button and its flags are
          // still in place.
          if (auto listener = card->delegate()) listener->endShowDownloadBtnAtAppView(card);
          card->resetDownloadButton();
        });
      });
}

// Both ways of hiding end here. It may be called in any state, since timer and button are checked,
// and it leaves the card ready for a new showing.
void VmrAppView::resetDownloadButton() {
  if (resetBtnTimer_) {
    resetBtnTimer_->invalidate();
    resetBtnTimer_.reset();
  }
  if (downloadButton_) downloadButton_->removeFromSuperview();
  downloadButton_.reset();
  isShowDownloadBtn_ = false;
  isBtnOnAnimation_ = false;
  setUserInteractionEnabled(true);
}
