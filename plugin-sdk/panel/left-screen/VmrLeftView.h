#pragma once
// The panel's left screen, the left page of the main scroll view (made there
// with the frame (0, 0, W, H)). It carries the header strip
// (msgCenterInfoBGView, the tile length U high and userCenterWidth wide,
// RGB 38, 155, 224) along the panel's outer edge: the bottom, or the top when
// the host lays the panel out from the top. The strip carries the
// personal-centre header (VmrMsgCenterInformationView), registered in
// VmrGlobalVar.
//
// Entering the screen with unread messages opens the message list (tag
// 20151535) next to the strip: the unread, not yet displayed messages are
// fetched through the message center's facade, the first ten shown, the list
// sized to its newest row; the animation manager's badge flies into it
// (0.3 s) and the list is revealed by a growing circle (0.35 s); then every
// fetched message is marked displayed (on a global queue) and the unread
// state is cleared. The arrow button on the list's edge away from the strip
// (tags 20150948, its image 20150949) expands the list to every shown row
// within the height limits and collapses it again (0.3 s); a tap that finds
// the list already at the asked frame only toggles the button. While the list is open the main scroll view's tap
// recogniser is off, so taps reach the list. While the login has timed out and protected
// messages exist the list carries the locked bar, and every frame given to
// the list grows by its height. foldMessageListAnimation slides the list
// behind the strip (0.5 s), leaving a strip S high and an unfold button over
// it; leftviewBackAnimation removes the list.
//
// The app centre (VmrDownloadCenterView) fills the screen behind the strip;
// the left screen is its scroll delegate. Entering without new messages
// refreshes it and scrolls it to its resting offset; entering with new
// messages moves it aside under its cover; leaving resets it. After the
// first entry every activation of the application asks whether the
// installed apps changed and, when they did, posts
// "VelmoraGetAppListNotification". The touch area (leftViewVisibleViewFrame)
// is the strip, the gap, the list and the app centre, at the panel's outer
// edge. When the message-centre switch turns to "N" or "H" (any case) on
// "VelmoraRenewMaskNotification", an open list closes.
//
// The unread count is the one the badge shows, read as VmrGlobalVar
// msgCount, which the animation manager sets with the badge's count (and
// clears with it), so a count stays readable while the badge is away. The
// screen's guides (app centre, message list) run in guideAnimationManager;
// leaving the screen removes them.
//
// Main thread only, except the marking of displayed messages.
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Types.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

class VmrLeftViewGuideAnimationManager;
class VmrMessageListView;
class VmrDownloadCenterView;
class VmrMsgCenterInformationView;

class VmrLeftView : public platform::ui::View, public platform::ui::ScrollViewDelegate {
 public:
  static constexpr long kMessageListTag = 20151535;
  static constexpr long kFoldButtonTag = 20173756;
  static constexpr long kArrowButtonTag = 20150948;
  static constexpr long kArrowImageTag = 20150949;
  static constexpr const char* kArrowImage = "leftView_MessageUpOrDown";
  static constexpr const char* kRenewMaskNotification = "VelmoraRenewMaskNotification";

  static std::shared_ptr<VmrLeftView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrLeftView(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<platform::ui::View>& msgCenterInfoBGView() const { return msgCenterInfoBGView_; }
  const std::shared_ptr<VmrMsgCenterInformationView>& msgCenterInfoView() const { return msgCenterInfoView_; }
  const std::shared_ptr<VmrMessageListView>& messageListView() const { return messageListView_; }
  const std::shared_ptr<VmrDownloadCenterView>& downloadCenterView() const { return downloadCenterView_; }
  platform::ui::Rect messageListTargetFrame() const { return messageListTargetFrame_; }
  bool isShowList() const { return isShowList_; }
  bool isShowLockedBar() const { return isShowLockedBar_; }
  // Cleared when a reveal ends.
  bool isShowMessageList() const { return isShowMessageList_; }
  void setIsShowMessageList(bool value) { isShowMessageList_ = value; }

  void leftViewEnterAnimation();
  void leftviewBackAnimation();
  // In the left screen's superview's coordinates.
  platform::ui::Rect leftViewVisibleViewFrame() const;
  void foldMessageListAnimation();
  void unfoldMessageListAnimation();
  void createAppGuideAnimation();
  // The arrow button's action: expands or collapses the list (`sender` the
  // button, whose selected state is toggled; any other sender collapses).
  void fullMsgAction(platform::ui::Control* sender);
  // Made on first use; dropped when the screen is left. Never made while the
  // panel is shown from the top (empty then): no left-screen guide plays there.
  std::shared_ptr<VmrLeftViewGuideAnimationManager> guideAnimationManager();
  // The app centre's scrolling animation ended: the pending action runs once.
  void scrollViewDidEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;

  // ---- geometry
  // The header strip's height: the tile length.
  static double getMessageUserViewHeight();
  static double getMessageListViewWidth();
  // Collapsed: the newest row; full: every shown row, within the height limits.
  double getMessageListViewHeight(bool full) const;
  platform::ui::Rect getMessageTableListFrame(bool full) const;
  // List coordinates: the arrow button sits on the list's edge away from the strip.
  platform::ui::Rect getMessageListDirectionBtnFrame(bool full) const;
  // The arrow image inside its button.
  platform::ui::Rect getMessageListDirectionImageFrame(bool full) const;

 private:
  void createMessageListGuideAnimation();
  void createMessageUserView();
  void initDownloadCenter();
  void drawMsgCenterInfoView();
  void registeRenewVelmoraDataObserver();
  void registeNotification();
  void upDateMsgCenterState();
  static void renewAppList();
  void drawMessageListView();
  void drawUpOrDownView();
  void changeMsgListStateAnimation(bool full);
  void calculateMessageListTargetFrame();
  void resetMessageListViewFrame(platform::ui::Rect frame);
  void messageListPopAnimation();
  void doPopAnimation();
  void messageListViewShowCompleate();
  void removeFoldButton();
  void removeMessageList();
  static void changleMsgListsStatus(std::vector<platform::Json> messages);

  bool isShowList_ = false;
  bool isShowLockedBar_ = false;
  bool isFirstShowLeftView_ = true;
  bool isShowMessageList_ = false;
  std::vector<platform::Json> msgModelArray_;
  std::shared_ptr<platform::ui::ShapeLayer> circleLayer_;
  std::shared_ptr<platform::ui::View> msgCenterInfoBGView_;
  std::shared_ptr<VmrMsgCenterInformationView> msgCenterInfoView_;
  std::shared_ptr<VmrMessageListView> messageListView_;
  std::shared_ptr<VmrDownloadCenterView> downloadCenterView_;
  std::function<void()> scrollAnimationDone_;
  std::shared_ptr<VmrLeftViewGuideAnimationManager> guideAnimationManager_;
  std::shared_ptr<platform::NotificationCenter::Token> activeObserver_;
  std::shared_ptr<platform::NotificationCenter::Token> maskObserver_;
  platform::ui::Rect messageListTargetFrame_;
};
