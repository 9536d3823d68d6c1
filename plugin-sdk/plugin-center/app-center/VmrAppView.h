#pragma once
// One card of the app download center: one partner app of the catalogue.
// The front face (not installed) shows the app's background picture
// darkened by a black mask at 0.7, its name and shortened description in
// white at 0.5 and its logo; the back face (installed) shows the same in
// full white without the mask. The card flips between the faces (0.9 s,
// from the left) when its app's install state changes. A tap on an
// installed app's card opens "<iosPkg>://"; on another card it pops up the
// round download button, which shrinks away after 3 s (or when another
// card shows its button) and opens the app's store address.
//
// Subviews: the two faces (the back one below, hidden until flipped), the
// card-wide tap button (tag 20151045) on top and, while shown, the download
// button. Both background picture views carry the tag 20150726, both logo
// views 20150926. Pictures come through the SDK's image loaders at the
// creation size; the background falls back to the bundle picture
// "dimension_bgpicsrc_<app id>".
//
// Deviations, where the plain rules would misbehave:
// - The store address comes from the server: only http, https and the
//   store's own schemes are opened; any other (a script URL, this app's own
//   scheme, an unknown one) shows "下载地址错误" and opens nothing.
// - The description is cut at whole characters, never inside a surrogate pair.
// - A flip that ends unfinished still turns the card's interaction back on
//   (only the face flags wait for a finished flip), so no card stays untappable.
// - A redraw for a new record forgets both final-picture flags (not only the
//   logo's), so the new app's background is fetched as well.
// - The 3 s timer and the 0.5 s reset of a destroyed card are cancelled;
//   observers, animation completions and picture answers of a destroyed
//   card do nothing.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "plugin-sdk/core/models/VmrAppListItem.h"
#include "plugin-sdk/plugin-center/app-center/VmrAppViewFlippedNotify.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadButton.h"

class VmrAppView : public platform::ui::View {
 public:
  static constexpr long kBackgroundImageTag = 20150726;
  static constexpr long kLogoTag = 20150926;
  static constexpr long kTapButtonTag = 20151045;
  static constexpr double kFlipDuration = 0.9;
  static constexpr double kHideButtonDelay = 3;
  static constexpr const char* kEvent = "下载中心";
  static constexpr const char* kWrongAddressMessage = "下载地址错误";
  static constexpr const char* kNoNetworkMessage = "您的网络无法连接，请稍后重试";
  static constexpr const char* kDownloadImageSourceNotification = "VelmoraDownloadImageSourceNotification";
  static constexpr const char* kRenewLogoImageNotification = "VelmoraRenewAppViewLogoImageNotification";
  static constexpr const char* kRenewBgImageNotification = "VelmoraRenewAppViewBgImageNotification";
  static constexpr const char* kBundleBackgroundPrefix = "dimension_bgpicsrc_";

  // dimension 1 for a long card, 0 for a short one; the delegate is held weakly.
  static std::shared_ptr<VmrAppView> initWithFrame(const platform::ui::Rect& frame,
                                                   std::shared_ptr<VmrAppListItem> appListItem, int dimension,
                                                   long tag, std::weak_ptr<VmrAppViewFlippedNotify> delegate);
  explicit VmrAppView(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrAppView() override;

  // Both faces made again from the record; an installed app's card shows its back face.
  void reDrawAppView();
  // The record has an `iosPkg` that the download center counts as installed.
  bool appDownloadState() const;
  void flipAnimation() { flipAnimation(true); }
  void flipAnimation(bool animated);

  void clickAppView();
  void clickDownloadBtn();
  void showDownloadButton();
  void hideDownloadButton(bool animated);
  void hideDownloadButtonWithAnimation() { hideDownloadButton(true); }
  void resetDownloadButton();

  void loadAppRemoteImageSources();
  void loadAppLocalLogoImage();
  void getBackgroundImageForView();
  void setAppBGImage(const std::shared_ptr<platform::ui::Image>& image);
  // The picture cut from its top-left corner to the card's aspect ratio.
  std::shared_ptr<platform::ui::Image> getCutImage(const std::shared_ptr<platform::ui::Image>& image) const;
  // The text cut to n x trunc(trunc(W - 2 Gl) / Fs) characters: a longer one
  // keeps ceil(capacity) - 1 of them and "…".
  std::string cutDesString(const std::string& text, float lines) const;
  // White when installed, else white at 0.5.
  platform::ui::Color labelTextColor() const;

  const std::shared_ptr<VmrAppListItem>& appListItem() const { return appListItem_; }
  void setAppListItem(std::shared_ptr<VmrAppListItem> item) { appListItem_ = std::move(item); }
  int trackIndex() const { return trackIndex_; }
  void setTrackIndex(int index) { trackIndex_ = index; }
  int dimension() const { return dimension_; }
  bool isDownload() const { return isDownload_; }
  bool hadFlipped() const { return hadFlipped_; }
  bool isShowDownloadBtn() const { return isShowDownloadBtn_; }
  bool isBtnOnAnimation() const { return isBtnOnAnimation_; }
  bool isLogoImageUpdated() const { return isLogoImageUpdated_; }
  bool isBGImageUpdated() const { return isBGImageUpdated_; }
  const std::shared_ptr<platform::ui::View>& foreGroundView() const { return foreGroundView_; }
  const std::shared_ptr<platform::ui::View>& backGroundView() const { return backGroundView_; }
  const std::shared_ptr<platform::ui::ImageView>& foreBGImageView() const { return foreBGImageView_; }
  const std::shared_ptr<platform::ui::ImageView>& backBGImageView() const { return backBGImageView_; }
  const std::shared_ptr<platform::ui::ImageView>& foreLogoImageView() const { return foreLogoImageView_; }
  const std::shared_ptr<platform::ui::ImageView>& backLogoImageView() const { return backLogoImageView_; }
  const std::shared_ptr<platform::ui::Label>& unInstallAppNameLabel() const { return unInstallAppNameLabel_; }
  const std::shared_ptr<platform::ui::Label>& unInstallAppDesBGView() const { return unInstallAppDesBGView_; }
  const std::shared_ptr<platform::ui::Label>& installAppNameLabel() const { return installAppNameLabel_; }
  const std::shared_ptr<platform::ui::Label>& installAppDesLabel() const { return installAppDesLabel_; }
  const std::shared_ptr<platform::ui::View>& maskView() const { return maskView_; }
  const std::shared_ptr<platform::ui::Button>& tapButton() const { return tapButton_; }
  const std::shared_ptr<VmrDownloadButton>& downloadButton() const { return downloadButton_; }
  const std::weak_ptr<VmrAppViewFlippedNotify>& animationDelegate() const { return animationDelegate_; }
  const platform::ui::Rect& originalFrame() const { return originalFrame_; }
  const std::string& renewAppViewLogoImageNotification() const { return logoNotification_; }
  const std::string& renewAppViewBgImageNotification() const { return bgNotification_; }
  // Whether a store address may be opened (http, https or the store's schemes).
  static bool isOpenableStoreUrl(const std::string& url);

 private:
  std::shared_ptr<VmrAppView> self();
  std::weak_ptr<VmrAppView> weakSelf();
  void initAppContent();
  std::shared_ptr<platform::ui::View> makeFace(std::shared_ptr<platform::ui::ImageView>& picture);
  void makeTexts(const std::shared_ptr<platform::ui::View>& face, bool front);
  std::shared_ptr<platform::ui::ImageView> makeLogo(const std::shared_ptr<platform::ui::View>& face);
  void registerObservers();
  void loadLocalImageCallbackFuncWithImage(const std::shared_ptr<platform::ui::Image>& image, bool final);
  void doFlipAnimation(bool animated);
  void doFlipBackAnimation();
  // The transition between the faces; `flipped` is the back face's flag once it finished.
  void transitionFaces(const std::shared_ptr<platform::ui::View>& from, const std::shared_ptr<platform::ui::View>& to,
                       bool flipped);
  void doShowDownloadButtonAnimation();
  void initDownloadButton();
  void createHideBtnTimer();
  void doHideDownloadButtonAnimation();
  void cancelTimers();
  void track(const std::string& label);
  std::shared_ptr<VmrAppViewFlippedNotify> delegate() const { return animationDelegate_.lock(); }

  std::shared_ptr<VmrAppListItem> appListItem_;
  int trackIndex_ = 0;
  int dimension_ = 0;
  bool isDownload_ = false;
  bool hadFlipped_ = false;
  bool isShowDownloadBtn_ = false;
  bool isBtnOnAnimation_ = false;
  bool isLogoImageUpdated_ = false;
  bool isBGImageUpdated_ = false;
  bool onFlippingBack_ = false;
  std::shared_ptr<platform::ui::View> foreGroundView_;
  std::shared_ptr<platform::ui::View> backGroundView_;
  std::shared_ptr<platform::ui::ImageView> foreBGImageView_;
  std::shared_ptr<platform::ui::ImageView> backBGImageView_;
  std::shared_ptr<platform::ui::ImageView> foreLogoImageView_;
  std::shared_ptr<platform::ui::ImageView> backLogoImageView_;
  std::shared_ptr<platform::ui::Label> unInstallAppNameLabel_;
  std::shared_ptr<platform::ui::Label> unInstallAppDesBGView_;
  std::shared_ptr<platform::ui::Label> installAppNameLabel_;
  std::shared_ptr<platform::ui::Label> installAppDesLabel_;
  std::shared_ptr<platform::ui::View> maskView_;
  std::shared_ptr<platform::ui::Button> tapButton_;
  std::shared_ptr<VmrDownloadButton> downloadButton_;
  std::weak_ptr<VmrAppViewFlippedNotify> animationDelegate_;
  platform::ui::AffineTransform downloadBtnDefaultState_;
  std::shared_ptr<platform::Timer> hideBtnTimer_;
  std::shared_ptr<platform::Timer> resetBtnTimer_;
  std::string logoNotification_;
  std::string bgNotification_;
  platform::ui::Rect originalFrame_;
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> observers_;
};
