/*
 * Checks whether a stored banner may play, then runs the play from build-up to its single end.
 * showBanner keeps the item, builds the views and loads the pictures; with both pictures present a
 * delayed removeBannerView slides the view out and calls bannerShowDone, otherwise bannerShowDone
 * runs at once. A tap or the background takes the view off early but leaves the delayed call in
 * place, so the closing notifications still go out. The banner must be owned by a shared_ptr,
 * since its callbacks are built from shared_from_this.
 */
#include "plugin-sdk/panel/banner/VmrBannerView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "plugin-sdk/core/images/VmrLocalImageLoader.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

using namespace platform::ui;

namespace {

constexpr const char* kRemoveSelector = "removeBannerView";

bool isWebAddress(const std::string& url) {
  return platform::text::hasPrefixIgnoreCase(url, "http://") || platform::text::hasPrefixIgnoreCase(url, "https://");
}

}  // namespace

std::shared_ptr<VmrBannerView> VmrBannerView::initWithFrame(const Rect& frame) {
  return std::make_shared<VmrBannerView>(frame);
}

VmrBannerView::~VmrBannerView() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  platform::RunLoop::main().cancelPerforms(this);
  VMR_LOG("Banner广告销毁");
}

// For callbacks kept by the notification center or by the view's own button: a strong pointer in
// the button would form a cycle and the banner would not be freed.
std::weak_ptr<VmrBannerView> VmrBannerView::weakSelf() {
  return std::static_pointer_cast<VmrBannerView>(shared_from_this());
}

std::optional<double> VmrBannerView::convertStringToDate(const std::string& text) {
  return platform::date::parse(text, kDatePattern, kBannerTimeZone);
}

bool VmrBannerView::isBannerEffective(const VmrBannerItem& item) {
  const auto start = convertStringToDate(item.startTime);
  const auto end = convertStringToDate(item.endTime);
  if (!start || !end) return false;
  const long long now = platform::clock::wallNowMillis();
  // Parsed seconds are scaled to milliseconds to match the clock. With an end of 11:00:00, a clock
  // at 11:00:00.250 is already past it.
  return *start * 1000 <= static_cast<double>(now) && static_cast<double>(now) <= *end * 1000;
}

std::optional<std::string> VmrBannerView::imagePath(const VmrBannerItem& item) {
  return VmrTools::imagePathAtDocumentWithUrl(item.imgUrl, item.imgType);
}

bool VmrBannerView::isBannerReady(const VmrBannerItem& item) {
  if (!isBannerEffective(item)) {
    VMR_LOG("banner不在生效期内！");
    return false;
  }
  // Only the file's presence is tested here; a file that does not decode is found out in
  // loadLocalBannerImage, which then skips the play.
  const auto path = imagePath(item);
  if (path) VMR_LOG("banner保存路径 " + *path);
  if (!path || !platform::FileManager::fileExistsAtPath(*path)) {
    VMR_LOG("banner不在沙盒内！");
    return false;
  }
  return true;
}

void VmrBannerView::showBanner(const std::shared_ptr<VmrBannerItem>& item) {
  if (!item) return;
  // Must be set before loadLocalBannerImage, which dereferences it without a check.
  vmrBannerItem_ = item;
  setUserInteractionEnabled(true);
  auto weak = weakSelf();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kApplicationDidEnterBackgroundNotification, nullptr,
      [weak](const platform::Notification&) {
        if (auto banner = weak.lock()) banner->removeFromSuperview();
      },
      weak);
  // The image views have to exist before the loading step puts pictures into them.
  buildViewTree();
  loadLocalBannerImage();
}

void VmrBannerView::buildViewTree() {
  const double width = VmrScreenAdaptation::panelWidth();
  auto adaptation = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double length = adaptation->pluginLength();
  // Despite its name this is the mascot's top edge, used as y below: a length of 100 at a ratio of
  // 0.5 gives 100 - 140 * 0.5 = 30.
  doraemonHeight_ = length - kMascotRise * adaptation->adaptRatio();

  bannerImageView_ = ImageView::initWithFrame(Rect(0, 0, width, length));
  addSubview(bannerImageView_);

  doraemonImageView_ = ImageView::initWithFrame(Rect(0, doraemonHeight_, doraemonWidth_, length));
  doraemonImageView_->setContentMode(ContentMode::ScaleAspectFit);
  addSubview(doraemonImageView_);

  auto button = Button::buttonWithType(ButtonType::Custom);
  button->setFrame(Rect(0, 0, width, length));
  auto weak = weakSelf();
  button->addTarget(
      this,
      [weak](Control&) {
        if (auto banner = weak.lock()) banner->clickBanner();
      },
      control_event::kTouchUpInside);
  // Added last, so the button lies over both pictures and receives the tap across the whole
  // banner.
  tapButton_ = button;
  addSubview(tapButton_);
}

void VmrBannerView::loadLocalBannerImage() {
  const auto& item = *vmrBannerItem_;
  auto source = VmrImageSourceType::NotFound;
  const auto path = VmrLocalImageLoader::iteratesLocalImage("0", item.imgType, item.imgUrl, 0, 0, &source);
  std::shared_ptr<Image> picture;
  if (source != VmrImageSourceType::NotFound && path && !path->empty()) {
    // "PNG" becomes "png" and loads; "jpeg" matches none of the three, so the picture stays null
    // and the play is skipped.
    const std::string type = platform::text::toLowerAscii(item.imgType);
    if (type == "gif" || type == "jpg" || type == "png") picture = VmrLocalImageLoader::imageAtPath(*path, type);
  }
  std::shared_ptr<Image> mascot;
  if (auto mascotPath = VmrTools::bundlePathForFileName(std::string(kMascotImageName) + ".png"))
    mascot = VmrLocalImageLoader::imageAtPath(*mascotPath, "png");

  // Both pictures are required; one alone is not shown.
  if (picture && mascot) {
    bannerImageView_->setClipsToBounds(true);
    bannerImageView_->setContentMode(ContentMode::ScaleAspectFill);
    bannerImageView_->setImage(picture);
    doraemonImageView_->setImage(mascot);
    invokeDelegate();
    // The delayed call holds the banner, so the play ends also after a tap removed it.
    auto self = std::static_pointer_cast<VmrBannerView>(shared_from_this());
    // The slide starts 3 s from here and takes 1 s, so the play ends after 4 s.
    platform::RunLoop::main().performAfter(this, kRemoveSelector, kShowSeconds, [self] { self->removeBannerView(); });
    return;
  }
  // The same order as in a full play: the tile list is asked for first, then the play ends.
  invokeDelegate();
  bannerShowDone();
  VMR_LOG("无广告素材，不加载BannerView");
}

void VmrBannerView::removeBannerView() {
  auto self = std::static_pointer_cast<VmrBannerView>(shared_from_this());
  // Moves left by one full width: a 375 wide view at x 375 goes from center 562.5 to 187.5, which
  // puts its left edge at 0.
  const Point moved{center().x - frame().width(), center().y};
  ViewAnimation::animateWithDuration(
      kLeaveDuration, 0, view_animation::kTransitionFlipFromRight, [self, moved] { self->setCenter(moved); },
      [self](bool) {
        self->bannerShowDone();
        VMR_LOG("Banner广告播放完成");
      });
}

void VmrBannerView::bannerShowDone() {
  // The flag is set before anything is called, so a nested or later call returns here. It is not
  // reset, so one view object ends one play.
  if (isShowDone_) return;
  isShowDone_ = true;
  auto keep = shared_from_this();  // removing the view may drop the last owner
  // Scrolling is back on and the view is gone before the notifications go out, so observers find
  // the panel in its final state.
  allowScrollAfterBannerShowing();
  removeFromSuperview();
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(kShowNewPluginGuideNotification);
  center.post(kRenewMessageListNotification);
}

void VmrBannerView::allowScrollAfterBannerShowing() {
  auto target = bannerDelegate();
  // With the delegate gone nothing is restored, but the caller still removes the view and posts.
  if (!target) return;
  target->allowScrollAfterBannerShowing();
  target->setIsBannerShowing(false);
}

void VmrBannerView::invokeDelegate() {
  if (auto target = bannerDelegate()) target->showPluginListView();
}

void VmrBannerView::clickBanner() {
  // An empty link, like a refused one below, leaves the banner up and its play running.
  if (!vmrBannerItem_ || vmrBannerItem_->linkUrl.empty()) return;
  if (!isWebAddress(vmrBannerItem_->linkUrl)) {
    VMR_LOG("banner链接不是网页地址，不打开");
    return;
  }
  auto page = std::make_shared<VmrPluginListItem>();
  page->url = vmrBannerItem_->linkUrl;
  page->needLogin = vmrBannerItem_->loginType;
  auto keep = shared_from_this();
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(page, true);
  // isShowDone_ stays false here, so the delayed removeBannerView still reaches bannerShowDone,
  // which tells the delegate a second time and posts the notifications.
  allowScrollAfterBannerShowing();
  removeFromSuperview();
}
