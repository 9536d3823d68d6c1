#pragma once
// The panel's root: a paged scroll view of two pages, each the panel width W
// (the screen's width, 414 on screens wider than 735 points), the left
// screen (0, 0, W, H) and the tile page (the tile list at x = W), with the
// breathe bar above the tile page (panel shown from the top) or below it,
// and over the tile page's bottom row either the banner or the centre-page
// guide container. The content size is twice the frame width.
//
// It decides which touches the panel keeps (shouldLoseClickAtPointInside:
// YES keeps one, NO lets it reach the host page), collapses to the breathe
// bar and expands again when the host asks (animationUp, animationDown),
// goes back to the tile page's home (scrollToVelmoraHomePage), reacts to the
// red point and the breathe bar, and starts the guides. Its readers
// (isScrolling, isAnimationUp, isShowLeftView, isBannerShowing, ...) are the
// panel's shared state.
//
// The one host whose app id equals the fixed host id (VmrSettings
// panelFixedHostId, empty by default so no host matches; compared ignoring
// case) collapses differently while the panel is shown from the top.
//
// Made with initWithFrame, which registers it as VmrGlobalVar's main scroll
// view and builds its pages. Delegates are held weakly by the children, the
// red point's and the bar's among them. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointViewDelegate.h"
#include "plugin-sdk/panel/banner/VmrBannerViewDelegate.h"
#include "plugin-sdk/panel/breathe/VmrBreathViewDelegate.h"
#include "plugin-sdk/panel/scroll/VmrScrollView.h"

class VmrBreatheView;
class VmrCenterPageGuideAnimationViewContainer;
class VmrLeftView;
class VmrPluginListView;

class VmrMainScrollView : public VmrScrollView,
                          public VmrBreathViewDelegate,
                          public VmrBannerViewDelegate,
                          public VmrMessageRedPointViewDelegate {
 public:
  static constexpr const char* kShowGuideAnimationNotification = "ShowGuideAnimationName";
  static constexpr const char* kShowNewPluginGuideNotification = "vmrShowNewPluginGuideAnimation";
  static constexpr const char* kStopGuideNotification = "StopCurrentGuideAnimationName";
  static constexpr const char* kRemoveTipsAndLeftGuideNotification =
      "RemoveTipsNewMessageGuideAnimationAndLeftGuideAnimationName";
  static constexpr const char* kRenewMessageListNotification = "VelmoraRenewMessageListNotification";
  static constexpr const char* kDownloadImageSourceNotification = "VelmoraDownloadImageSourceNotification";
  static constexpr const char* kShowTipsNotification = "ShowTipsNewMessageGuideAnimationName";
  static constexpr const char* kWebviewDisappearNotification = "VmrWebviewDisappear";
  static constexpr double kBarHeight = 30;
  static constexpr double kAnimationDuration = 0.5;

  static std::shared_ptr<VmrMainScrollView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMainScrollView(const platform::ui::Rect& frame) : VmrScrollView(frame) {}
  ~VmrMainScrollView() override;

  // The host's view settings lay the panel out from the top of its page.
  static bool isShownFromTop();
  // The host is the fixed host (and the panel is shown from the top).
  static bool isFixedHostFromTop();

  const std::shared_ptr<VmrLeftView>& leftView() const { return leftView_; }
  const std::shared_ptr<VmrPluginListView>& pluginListView() const { return pluginListView_; }
  const std::shared_ptr<VmrBreatheView>& breathView() const { return breathView_; }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& tapGestureRecognizer() const { return tap_; }
  const std::shared_ptr<VmrCenterPageGuideAnimationViewContainer>& centerPageGuideAnimationViewContainer() const {
    return guideContainer_;
  }
  bool isScrolling() const { return isScrolling_; }
  bool isAnimationUp() const { return isAnimationUp_; }
  bool isShowLeftView() const { return isShowLeftView_; }
  bool isBannerShowing() const { return isBannerShowing_; }
  void setIsBannerShowing(bool showing) override { isBannerShowing_ = showing; }
  // The banner's phase is over: scrolling back on.
  void allowScrollAfterBannerShowing() override { setScrollEnabled(true); }
  // 0 at drag start, 1 towards the tile page, 2 towards the left screen.
  int scrollDirection() const { return scrollDirection_; }
  const platform::ui::Rect& originalFrame() const { return originalFrame_; }

  // The tile page shows: |offset - W| <= 1e-6.
  bool isMainScrollOnMainScreen() const;
  // The tile area's inner scroll view at offset 0 (style 0 the flow's, 1 the
  // wall's, a missing one counts as 0); NO in any other style.
  bool isRightScrollOnMainScreen() const;

  // ---- the host's operations
  void scrollToVelmoraHomePage();
  void animationUp();
  void animationDown();

  // ---- the children's
  // The bar's link opens as a plug-in page only when it is an http or https
  // address (it comes from the server); every tap is recorded.
  void clickAnimationDown(const std::string& url, int withMessageType) override;
  void showPluginListView() override;
  void redPointClick() override;

  // ---- guides
  void createCenterGuideAnimationViewContainerWithTypes(const std::vector<int>& types);
  void clearCenterPageGuideAnimationView();
  void showTipsNewMessageGuideAnimation();
  void showNewPluginGuideAnimation();
  // A plug-in page went away.
  void webviewControllerDisapper();

  // ---- touches
  bool pointInside(platform::ui::Point point, const platform::ui::Event* event) override;
  bool shouldLoseClickAtPointInside(platform::ui::Point point);
  void mainScrollViewTapped();

 private:
  class Scrolling;
  friend class Scrolling;

  void registerNotification();
  void initScreenViews();
  void showCenterPageGuideAnimationOrBannerView();
  void createBannerView();
  void configAnimationManager();
  void drawBreathView();
  void resetScrollDirection();
  void doAnimationForLeftView();
  void settled();

  void animationIsUP(bool up);
  void animationUpPerform();
  void animationDownPerform();
  // The tile area's inner scroll view: the wall's in style 1 (or, with
  // `wallUnlessFlow`, in any style but 0), else the flow's.
  std::shared_ptr<platform::ui::ScrollView> innerScrollView(bool wallUnlessFlow = false) const;
  // 0 the middle (tiles), 1 the wall's right part, 2 the left screen.
  int viewTypeOnClicked() const;
  bool couldClickAtPoint(platform::ui::Point point) const;
  bool couldClickAtView(const platform::ui::View& view, double viewFrameY, platform::ui::Point point) const;
  std::weak_ptr<VmrMainScrollView> weakSelf();

  double beginOffsetX_ = 0;
  platform::ui::Rect originalFrame_;
  bool isScrolling_ = false;
  bool isAnimationUp_ = false;
  bool isShowLeftView_ = false;
  bool isBannerShowing_ = false;
  bool observingTips_ = false;
  std::shared_ptr<VmrLeftView> leftView_;
  std::shared_ptr<VmrPluginListView> pluginListView_;
  std::shared_ptr<VmrBreatheView> breathView_;
  int scrollDirection_ = 0;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tap_;
  std::shared_ptr<VmrCenterPageGuideAnimationViewContainer> guideContainer_;
  std::shared_ptr<Scrolling> scrolling_;
};
