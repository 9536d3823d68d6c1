#pragma once
// The operation banner played over the bottom row of the tile page when the
// panel first shows its home page: the full-width picture with the mascot on
// its left edge, for 3 s, then a 1 s slide out to the left. A tap opens the
// banner's link as a plug-in page with the banner's login type as its
// need-login value.
//
// isBannerReady: the play period contains now and the picture is stored.
// The period's texts ("y-M-d HH:mm:ss") are wall-clock times of UTC+8 and are
// compared with the true now, both ends included, whatever the device's zone.
// The picture type is compared ignoring case: "gif" plays animated, "jpg" and
// "png" still; any other type (also "jpeg"), a picture that does not load or
// a missing mascot skip the play at once.
//
// End of play (once per play, also when skipped): the panel's scrolling back
// on and its banner flag cleared (through the banner delegate, so also after
// the view has left the panel), the view removed,
// "vmrShowNewPluginGuideAnimation" and "VelmoraRenewMessageListNotification"
// posted. A tap ends the banner phase at once and removes the view; the
// scheduled slide still ends the play later. Entering the background removes
// the view at once.
//
// Links are opened only for http or https addresses. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "plugin-sdk/core/models/VmrBannerItem.h"
#include "plugin-sdk/panel/banner/VmrBannerViewDelegate.h"

class VmrBannerView : public platform::ui::View {
 public:
  static constexpr double kShowSeconds = 3.0;
  static constexpr double kLeaveDuration = 1.0;
  static constexpr double kMascotWidth = 125;
  static constexpr double kMascotRise = 140;
  static constexpr const char* kMascotImageName = "VmrBannerDoraemon";
  static constexpr const char* kBannerDictKey = "kVmrBannerJSONDict";
  static constexpr const char* kShowNewPluginGuideNotification = "vmrShowNewPluginGuideAnimation";
  static constexpr const char* kRenewMessageListNotification = "VelmoraRenewMessageListNotification";
  static constexpr const char* kDatePattern = "y-M-d HH:mm:ss";
  static constexpr const char* kBannerTimeZone = "GMT+8";

  static std::shared_ptr<VmrBannerView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrBannerView(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrBannerView() override;

  static bool isBannerEffective(const VmrBannerItem& item);
  static bool isBannerReady(const VmrBannerItem& item);
  // Seconds since 1970 of a UTC+8 "y-M-d HH:mm:ss" text; nothing for another form.
  static std::optional<double> convertStringToDate(const std::string& text);
  // The stored picture's path, when the item's type gives one.
  static std::optional<std::string> imagePath(const VmrBannerItem& item);

  void showBanner(const std::shared_ptr<VmrBannerItem>& item);
  void loadLocalBannerImage();
  void clickBanner();
  void removeBannerView();
  void bannerShowDone();
  void allowScrollAfterBannerShowing();
  void invokeDelegate();

  std::shared_ptr<VmrBannerViewDelegate> bannerDelegate() const { return bannerDelegate_.lock(); }
  void setBannerDelegate(const std::shared_ptr<VmrBannerViewDelegate>& delegate) { bannerDelegate_ = delegate; }

  const std::shared_ptr<VmrBannerItem>& vmrBannerItem() const { return vmrBannerItem_; }
  const std::shared_ptr<platform::ui::ImageView>& bannerImageView() const { return bannerImageView_; }
  const std::shared_ptr<platform::ui::ImageView>& doraemonImageView() const { return doraemonImageView_; }
  const std::shared_ptr<platform::ui::Button>& tapButton() const { return tapButton_; }
  double doraemonWidth() const { return doraemonWidth_; }
  double doraemonHeight() const { return doraemonHeight_; }

 private:
  void buildViewTree();
  std::weak_ptr<VmrBannerView> weakSelf();

  std::shared_ptr<VmrBannerItem> vmrBannerItem_;
  std::shared_ptr<platform::ui::ImageView> bannerImageView_;
  std::shared_ptr<platform::ui::ImageView> doraemonImageView_;
  std::shared_ptr<platform::ui::Button> tapButton_;
  double doraemonWidth_ = kMascotWidth;
  double doraemonHeight_ = 0;
  bool isShowDone_ = false;
  std::weak_ptr<VmrBannerViewDelegate> bannerDelegate_;
};
