#pragma once
// The panel's left screen, the left page of the main scroll view (made there
// with the frame (0, 0, W, H)). It carries the header strip
// (msgCenterInfoBGView, the tile length U high and userCenterWidth wide,
// RGB 38, 155, 224) along the panel's outer edge: the bottom, or the top when
// the host lays the panel out from the top.
//
// What the app centre and the panel call is here from the start:
// foldMessageListAnimation (the app centre was tapped under an open message
// list), createAppGuideAnimation (the app centre's show animation ended),
// leftViewEnterAnimation and leftviewBackAnimation (the panel settled on or
// left the screen) and leftViewVisibleViewFrame (the part that keeps
// touches). Until the app centre and the message list live on this screen
// the touch area is the whole page and the other steps have nothing to move.
//
// Main thread only.
#include <memory>

#include "platform/ui/View.h"

class VmrLeftView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrLeftView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrLeftView(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<platform::ui::View>& msgCenterInfoBGView() const { return msgCenterInfoBGView_; }

  void leftViewEnterAnimation();
  void leftviewBackAnimation();
  // In the left screen's superview's coordinates.
  platform::ui::Rect leftViewVisibleViewFrame() const;
  void foldMessageListAnimation();
  void createAppGuideAnimation();

  // The header strip's height: the tile length.
  static double getMessageUserViewHeight();

 private:
  void createMessageUserView();

  std::shared_ptr<platform::ui::View> msgCenterInfoBGView_;
};
