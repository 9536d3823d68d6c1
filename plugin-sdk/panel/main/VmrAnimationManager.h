#pragma once
// The one object that moves the pieces between the panel's left screen and
// its tile page: the left tail (VmrSemicircular) at the tile page's left
// edge, the red point with the unread count that takes the tail's look when
// messages arrive (and bounces in), the tail's cover strip in the mask
// colour ("VelmoraMaskColor" at "VelmoraMaskAlpha" percent, white at 70 %
// when either is missing or empty), and the fold of the tile area while the
// left screen slides in. The main scroll view, the tile layouts and the left
// screen call it with their content offsets (only x is used).
//
// addTailToMainScrollView binds it to the panel set before through
// setMainScrollView, setLeftView and setPluginListView: it builds the tail
// and the strip and observes "VelmoraRenewMessageListNotification" and
// "VelmoraRenewMaskNotification". Binding again removes the old tail, strip
// and red point and keeps one observation of each notification (two would
// bounce twice).
//
// One shared instance for the process; main thread only.
#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

class VmrLeftView;
class VmrMainScrollView;
class VmrMessageRedPointView;
class VmrPluginListView;
class VmrSemicircular;

class VmrAnimationManager {
 public:
  static constexpr const char* kRenewMessageListNotification = "VelmoraRenewMessageListNotification";
  static constexpr const char* kRenewMaskNotification = "VelmoraRenewMaskNotification";
  static constexpr const char* kShowTipsNotification = "ShowTipsNewMessageGuideAnimationName";

  static std::shared_ptr<VmrAnimationManager> sharedVmrAnimationManager();
  ~VmrAnimationManager();

  // ---- binding
  std::shared_ptr<VmrMainScrollView> mainScrollView() const { return mainScrollView_.lock(); }
  void setMainScrollView(const std::shared_ptr<VmrMainScrollView>& view) { mainScrollView_ = view; }
  std::shared_ptr<VmrLeftView> leftView() const { return leftView_.lock(); }
  void setLeftView(const std::shared_ptr<VmrLeftView>& view) { leftView_ = view; }
  std::shared_ptr<VmrPluginListView> pluginListView() const { return pluginListView_.lock(); }
  // A different list also stores its origin as the tiles' default origin.
  void setPluginListView(const std::shared_ptr<VmrPluginListView>& view);
  void addTailToMainScrollView();

  // ---- state
  bool hasMessage() const { return hasMessage_; }
  bool isShowLeftViewTail() const { return isShowLeftViewTail_; }
  bool isShowClientCenter() const { return isShowClientCenter_; }
  const std::shared_ptr<VmrMessageRedPointView>& redPointView() const { return redPointView_; }
  const std::shared_ptr<VmrSemicircular>& leftViewTail() const { return leftViewTail_; }
  const std::shared_ptr<platform::ui::View>& leftTailCoverView() const { return leftTailCoverView_; }
  const std::optional<platform::ui::Color>& leftTailCoverColor() const { return leftTailCoverColor_; }
  platform::ui::Point rightViewDefaultPoint() const { return rightViewDefaultPoint_; }
  platform::ui::Point redPointOffsetStartCenterPoint() const { return redPointOffsetStartCenterPoint_; }
  platform::ui::Point redPointTargetCenterPoint() const { return redPointTargetCenterPoint_; }

  // ---- messages
  void receiveMessage();
  bool bounceAnimationCondition() const;
  void bounceAnimation();
  void removeUnreadMessageCount();
  void resetRedPoint();
  void setLeftTailCoverBgColor();
  void changeTailCoverViewWidth(double width);

  // ---- the tail
  void showLeftTailAndRedPointAnimation();
  void hideLeftTailAndRedPointAnimation();
  void showMainViewLeftDistance(platform::ui::Point offset);
  void hiddenMainViewLeftDistance(platform::ui::Point offset);
  void moveRedPointView(platform::ui::Point offset);
  void moveRightView(platform::ui::Point offset);

  // ---- from the main scroll view
  void mainScrollViewWillBeginDragging(platform::ui::Point offset);
  void mainScrollViewDidScroll(platform::ui::Point offset);
  void mainScrollViewEndDecelerating(platform::ui::Point offset);
  // In style 0 with the flow's strip missing or at offset 0: the flow's message-centre fold starts.
  void resetCoverFlowViewWhenFoldAnimationStart();
  void foldMiddleViewWhenLeftViewVisiable();

  // ---- from the tile layouts' scroll views
  void rightViewWillBeginDragging(platform::ui::Point offset);
  void rightViewDidScroll(platform::ui::Point offset);
  void rightViewBeginOrEndDecelerating(platform::ui::Point offset);

  VmrAnimationManager(const VmrAnimationManager&) = delete;
  VmrAnimationManager& operator=(const VmrAnimationManager&) = delete;

 private:
  VmrAnimationManager() = default;
  void initLeftViewTail();
  void defaultConfig();
  void initLeftTailCoverView();
  void sendTipsNewMessageGuideAnimation();
  void resetLocation();
  void doBounceAnimation(bool move);
  void doBounceAnimationHigher(bool move);
  void changeTailCoverViewAlpha();
  bool isRightViewDragging() const;
  void doFoldAnimationForRightViewExchange();
  void showOrHiddenExchangButtonAtCoverFolowStyle();
  double headerWidth() const;

  bool isShowClientCenter_ = false;
  bool isShowLeftViewTail_ = false;
  std::shared_ptr<VmrMessageRedPointView> redPointView_;
  double adaptRatio_ = 1;
  std::shared_ptr<platform::ui::View> leftTailCoverView_;
  std::optional<platform::ui::Color> leftTailCoverColor_;
  platform::ui::Point redPointOffsetStartCenterPoint_;
  platform::ui::Point rightViewOffsetStartPoint_;
  platform::ui::Point rightViewDefaultPoint_;
  platform::ui::Point redPointTargetCenterPoint_;
  bool hasMessage_ = false;
  bool observing_ = false;
  std::weak_ptr<VmrMainScrollView> mainScrollView_;
  std::weak_ptr<VmrLeftView> leftView_;
  std::weak_ptr<VmrPluginListView> pluginListView_;
  std::shared_ptr<VmrSemicircular> leftViewTail_;
};
