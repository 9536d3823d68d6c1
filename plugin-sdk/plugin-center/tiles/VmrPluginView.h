#pragma once
// One tile of the plug-in panel: the square, double-width, circular or
// rounded cell of one top-level plug-in with its background picture, its
// icon (shown by the record's icon rule), its title and subtitle, the red
// point with its count and, on the operation tile, the installed operation
// page. A tap opens the plug-in (VmrOpenPluginViewTool, with the login rule)
// or, on a parent of grouped plug-ins, opens, moves or closes the shared
// sub-plug-in menu. The tile keeps its live content in step with
// VmrGlobalVar pluginBizDataDic (what it shows is kept per layout in
// pluginBizDataDicAtUI, so a new title flips it once), fetches its pictures
// at its creation size through the SDK's image loaders (a picture found on
// disk is never asked for again) and reports taps and counts to analytics.
//
// Subviews, in their order (the tap button on top): the content view (shaped,
// coloured by `iconColor`) holding the background picture, the icon, the two
// labels, the red point, the operation page and the test-environment label,
// then the tap button. The tag is the tile's index in its list at creation;
// the layouts set 10000 + position.
//
// Deviations, where the plain rules would misbehave:
// - Titles are cut at whole characters (VmrTextCut), never inside a surrogate
//   pair; a content entry whose title, subtitle or count is no text is not
//   shown, nor one whose "resultCode" is not "0".
// - The operation page is downloaded code: it runs in a plain web view (no
//   page command bridge), reads only files inside "htmlResource" (the web
//   view's read-access folder) and may navigate only to files in it.
// - Observers, delayed work and picture answers of a destroyed tile do nothing.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/web/WebView.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/plugin-center/tiles/VmrRedPointView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuViewDelegate.h"

class VmrPluginView : public platform::ui::View, public VmrSubMenuViewDelegate {
 public:
  static constexpr const char* kDownloadImageSourceNotification = "VelmoraDownloadImageSourceNotification";
  static constexpr const char* kCheckIconTimeNotification = "VelmoraCheckIconTimeNotification";
  static constexpr const char* kStopGuideNotification = "StopCurrentGuideAnimationName";
  static constexpr const char* kIconVersionKey = "VelmoraPluginListDataIconVersion";
  static constexpr const char* kIconStartTimeKey = "VelmoraPluginListDataIconStartTime";
  static constexpr const char* kIconClickedKey = "VelmoraIsIconClickedNotification";

  static std::shared_ptr<VmrPluginView> initWithPluginListItem(std::shared_ptr<VmrPluginListItem> item, long tag,
                                                               unsigned viewType);
  explicit VmrPluginView(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrPluginView() override;

  // (0, 0, L n + G (n - 1), L) with n the integer value of `colSpan`.
  static platform::ui::Rect getPluginViewFrameBaseModel(const VmrPluginListItem& item);
  // 0: the gap G, 1: the side L, any other key 0.
  static double getConfigDataWithKey(unsigned key);
  // The icon's inset from the right edge by shape.
  double getPluginViewLogoRightDistance() const;
  static double logoRightDistanceForShape(const std::string& shape);

  void clickPluginView();
  void menuView(VmrSubMenuView& menu, const std::string& pluginId) override;
  bool isOpenOrHideSecondLevelMenu();
  void renewPluginContent();
  void checkIconShowTime();
  void loadRemoteImageSources();
  void loadLocalBgImage();
  void loadPluginLocalLogoImage();
  void newPluginShakeAnimation();
  void animationPluginView();
  void changeTitleStr(const std::string& title);
  void changeDetailStr(const std::string& detail);
  void resumePluginContentToDefault();
  void clickPluginViewTalkingData(const std::string& label, const VmrPluginListItem& item);
  // The picture kept at its height, cut (or padded) on the right to the frame's aspect.
  static std::shared_ptr<platform::ui::Image> getScaleImage(const std::shared_ptr<platform::ui::Image>& image,
                                                            const platform::ui::Rect& frame);
  // Seconds since 1970 of a local time "yyyy-MM-dd HH:mm:ss"; 0 when unreadable.
  static double getTimeIntervalWithTimeString(const std::string& text);

  const std::shared_ptr<VmrPluginListItem>& pluginListItem() const { return pluginListItem_; }
  const std::shared_ptr<platform::ui::ImageView>& pluginBGIcon() const { return pluginBGIcon_; }
  const std::shared_ptr<platform::ui::ImageView>& pluginLogoIcon() const { return pluginLogoIcon_; }
  const std::shared_ptr<VmrRedPointView>& redPoint() const { return redPoint_; }
  const std::shared_ptr<platform::web::WebView>& operationWebView() const { return operationWebView_; }
  const std::shared_ptr<platform::ui::View>& contentView() const { return contentView_; }
  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLab_; }
  const std::shared_ptr<platform::ui::Label>& detailLabel() const { return detailLabel_; }
  const std::shared_ptr<platform::ui::Button>& tapButton() const { return tapButton_; }
  unsigned viewType() const { return viewType_; }
  void setViewType(unsigned viewType) { viewType_ = viewType; }
  bool isRepeatView() const { return isRepeatView_; }
  void setIsRepeatView(bool repeat) { isRepeatView_ = repeat; }
  const platform::ui::Rect& originalFrame() const { return originalFrame_; }
  bool isBgImageHasUpdate() const { return isBgImageHasUpdate_; }
  bool isLogoImageHasUpdate() const { return isLogoImageHasUpdate_; }
  // The tile's own picture notifications ("...BGImageNotification-<id>", "...LogoImageNotification-<id>").
  const std::string& renewPluginViewBGImageNotification() const { return bgNotification_; }
  const std::string& renewPluginViewLogoImageNotification() const { return logoNotification_; }

 private:
  class PageDelegate;
  void shapeContentView();
  void createImageViews();
  void createLabels();
  void createRedPoint();
  void initOperationPluginWebView();
  void createTestEnvironmentLabel();
  void registerObservers();
  void createTapButton();
  std::string cutText(const std::string& text, const platform::ui::Label& label, bool circularSingle) const;
  bool isCircular() const;
  bool isCircularSingle() const;
  std::string uiKey(const char* word) const;
  void renewContent(const std::string& title, const std::string& subTitle, const std::string& msgCount);
  void applyIconRule(const std::string& startTime);
  void openPlugin(const std::shared_ptr<VmrPluginListItem>& item);
  std::string position() const;

  std::shared_ptr<VmrPluginListItem> pluginListItem_;
  std::shared_ptr<platform::ui::View> contentView_;
  std::shared_ptr<platform::ui::ImageView> pluginBGIcon_;
  std::shared_ptr<platform::ui::ImageView> pluginLogoIcon_;
  std::shared_ptr<platform::ui::Label> titleLab_;
  std::shared_ptr<platform::ui::Label> detailLabel_;
  std::shared_ptr<VmrRedPointView> redPoint_;
  std::shared_ptr<platform::web::WebView> operationWebView_;
  std::shared_ptr<PageDelegate> pageDelegate_;
  std::shared_ptr<platform::ui::Button> tapButton_;
  unsigned viewType_ = 0;
  bool isRepeatView_ = false;
  bool isBgImageHasUpdate_ = false;
  bool isLogoImageHasUpdate_ = false;
  std::string bgNotification_;
  std::string logoNotification_;
  platform::ui::Rect originalFrame_;
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> observers_;
};
