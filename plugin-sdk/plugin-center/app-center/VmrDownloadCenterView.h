#pragma once
// The app download center on the panel's left screen: the catalogue's
// partner apps as cards (VmrAppView) of two lengths, packed into N columns
// (the screen metrics' apps per line) by a fixed pattern repeated every 2 N
// cards, column 1 on the right; from the top the cards stack downwards below
// the personal-centre header, otherwise upwards from the bottom above it.
// The centre scrolls vertically. When the message list unfolds, the centre
// shrinks to 90 % and slides under a dark gradient cover (inserted at index
// 0 of the panel's main scroll view) with a clear button over it; a tap on
// that button brings the centre back and folds the message list away.
//
// Tags: card k has 20150827 + k; the dimming overlay a card gets during the
// transitions 20150704; the clear button goes just below the left view's
// subview tagged 20151535 (its message list).
//
// The left screen makes the centre with its bounds and its header's frame,
// adds it below the header and hands it the left view with the two calls the
// centre makes of it (setLeftView). The centre rebuilds its cards when the
// catalogue's count changes and otherwise, while the left screen shows,
// flips or redraws only the cards whose app changed.
//
// Deviations, where the plain rules would misbehave:
// - With no apps the centre hides (and drops its cards) instead of leaving
//   the view tree, since nothing would put it back; a load that brings apps
//   shows it again.
// - Making room for new messages does nothing while there are no cards (the
//   frame would get a negative height).
// - A rebuild forgets the cards whose buttons were appearing, so the removed
//   cards go away (and with them their timers).
//
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"
#include "plugin-sdk/plugin-center/app-center/VmrAppView.h"
#include "plugin-sdk/plugin-center/app-center/VmrAppViewFlippedNotify.h"

class VmrDownloadCenterView : public platform::ui::ScrollView, public VmrAppViewFlippedNotify {
 public:
  static constexpr long kFirstCardTag = 20150827;
  static constexpr long kOverlayTag = 20150704;
  static constexpr long kMessageListTag = 20151535;
  static constexpr double kHiddenScale = 0.9;
  static constexpr double kTransitionDuration = 0.5;
  static constexpr double kMakeRoomDuration = 0.3;

  // The left screen as the centre calls it.
  struct LeftView {
    std::weak_ptr<platform::ui::View> view;
    std::function<void()> foldMessageListAnimation;
    std::function<void()> createAppGuideAnimation;
  };

  // One entry of a pattern table: the column (1 is the rightmost) and the length.
  struct PatternEntry {
    int column;
    bool isLong;
  };
  // The pattern for N = 3, or for any other N.
  static const std::vector<PatternEntry>& patternFor(int perLine);

  // The host view frame V. The page width P is the panel width
  // (VmrScreenAdaptation::panelWidth): the app centre lies inside the left
  // screen, so it is laid out against the same width, also on a screen
  // taller than 735 points but narrower than 414.
  static platform::ui::Rect hostViewFrame();

  static std::shared_ptr<VmrDownloadCenterView> initWithFrame(const platform::ui::Rect& frame,
                                                              const platform::ui::Rect& userCenterFrame);
  explicit VmrDownloadCenterView(const platform::ui::Rect& frame) : ScrollView(frame) {}
  ~VmrDownloadCenterView() override;

  void setLeftView(LeftView leftView) { leftView_ = std::move(leftView); }

  // The catalogue changed: reload, cover and, under the cover, make room again.
  void updateAppList();
  // Reloads the catalogue; rebuilds the cards or refreshes their install state.
  void updateAppView();
  // Makes room for new messages (once until a reset) and goes under the cover.
  void onRecvNewMsg(bool animated);
  void onUnfoldMessageListAnimation() { transformDownloadCenter(true, true); }
  // Back to the default frame and out from under the cover, without animation.
  void resetDownloadCenterView();
  // Scrolls to the top (laid out from the top) or the bottom, animated.
  void resetDownloadCenterOffset();
  // The frame's height plus the header gap.
  double getDownloadCenterHeight() const;
  bool isUnderCover() const { return isUnderCover_; }
  // Nothing while there are no apps or the frame has no height; else hides or shows.
  void transformDownloadCenter(bool hide, bool animated);
  void drawDownloadCenterCover();
  void updateCoverFrame();
  void onClickHideView();

  std::optional<bool> willShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) override;
  std::optional<bool> doShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) override;
  void endShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) override;

  const std::vector<std::shared_ptr<VmrAppListItem>>& appModelArray() const { return appModelArray_; }
  const std::vector<std::shared_ptr<VmrAppView>>& appViewArray() const { return appViewArray_; }
  const std::vector<std::shared_ptr<VmrAppView>>& appAnimationArr() const { return appAnimationArr_; }
  const std::shared_ptr<platform::ui::View>& downloadCenterCover() const { return downloadCenterCover_; }
  const std::shared_ptr<platform::ui::GradientLayer>& coverGradientLayer() const { return gradientLayer_; }
  const std::shared_ptr<platform::ui::Button>& transBtn() const { return transBtn_; }
  bool origAdjusted() const { return origAdjusted_; }
  bool hasContent() const { return hasContent_; }
  double downloadCenterHeight() const { return downloadCenterHeight_; }
  const platform::ui::Rect& userCenterFrame() const { return userCenterFrame_; }
  const platform::ui::Rect& downloadCenterDefaultFrame() const { return downloadCenterDefaultFrame_; }

 private:
  std::shared_ptr<VmrDownloadCenterView> self();
  platform::ui::Rect initialFrame();
  void prepareDarwAppView();
  void drawAppView();
  void updateAppViewState();
  void updateDownloadCenterFrame();
  void hideDownloadCenterWithAnimation(bool animated);
  void doHideDownloadCenterAnimationWithScale(double scale);
  void showDownloadCenterWithAnimation(bool animated);
  void addUnhiddenBtn();
  void moveUnderCover();
  std::vector<std::shared_ptr<platform::ui::View>> addOverlays(double alpha);
  void removeOverlays();
  double coverAlpha() const;

  std::vector<std::shared_ptr<VmrAppListItem>> appModelArray_;
  std::vector<std::shared_ptr<VmrAppView>> appViewArray_;
  std::vector<std::shared_ptr<VmrAppView>> appAnimationArr_;
  std::shared_ptr<platform::ui::View> downloadCenterCover_;
  std::shared_ptr<platform::ui::GradientLayer> gradientLayer_;
  std::shared_ptr<platform::ui::Button> transBtn_;
  bool isUnderCover_ = false;
  bool origAdjusted_ = false;
  bool hasContent_ = false;
  double downloadCenterHeight_ = 0;
  platform::ui::Rect userCenterFrame_;
  platform::ui::Rect downloadCenterDefaultFrame_;
  LeftView leftView_;
  std::shared_ptr<platform::NotificationCenter::Token> observer_;
};
