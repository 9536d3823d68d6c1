#pragma once
// The panel's animation coordinator, as far as the tile layouts need it until
// the panel is built: while the left screen slides in (the main scroll view
// between its pages) it narrows the cover flow or the wall's left part to
// the visible part of the tile page and masks it (the message-centre fold,
// started when the flow is at rest at its start and ended when it is back at
// the page width); while the wall pages to its second page it narrows the
// left part the same way and darkens the wall; in cover-flow style it fades
// the layout-switch button in once the strip has moved. The left screen's
// tail, red point and bounce belong to the panel and do nothing yet
// (hasMessage is NO).
//
// One shared instance; main thread only.
#include <memory>

#include "platform/ui/Geometry.h"

class VmrAnimationManager {
 public:
  static std::shared_ptr<VmrAnimationManager> sharedVmrAnimationManager();

  bool hasMessage() const { return false; }
  void bounceAnimation() {}
  void showLeftTailAndRedPointAnimation() {}
  void hideLeftTailAndRedPointAnimation() {}
  void showMainViewLeftDistance(platform::ui::Point offset) { (void)offset; }

  // In style 0 with the flow's strip missing or at offset 0: the flow's message-centre fold starts.
  void resetCoverFlowViewWhenFoldAnimationStart();
  void foldMiddleViewWhenLeftViewVisiable();
  void mainScrollViewDidScroll(platform::ui::Point offset);

  // From the tile layouts' scroll views, with their offset.
  void rightViewWillBeginDragging(platform::ui::Point offset) { (void)offset; }
  void rightViewDidScroll(platform::ui::Point offset);
  void rightViewBeginOrEndDecelerating(platform::ui::Point offset) { (void)offset; }

  VmrAnimationManager(const VmrAnimationManager&) = delete;
  VmrAnimationManager& operator=(const VmrAnimationManager&) = delete;

 private:
  VmrAnimationManager() = default;
  void doFoldAnimationForRightViewExchange();
  void showOrHiddenExchangButtonAtCoverFolowStyle();
};
