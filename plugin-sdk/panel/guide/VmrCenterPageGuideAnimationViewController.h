#pragma once
// The centre page's guide queue. While a guide is on show the queue's view
// is black at 70 % behind it (clear behind the new-message tip) and
// VmrGlobalVar isBroadcastingGuideAnimation is YES; stopping clears it.
//
// From viewDidLoad to viewDidDisappear it observes:
//   "ShowGuideAnimationName"          -> showGuideAnimation
//   "StopCurrentGuideAnimationName"   -> stopCurrentAnimation
//   "BroadcastNextGuideAnimationName" -> stopAllAnimation
//   "RemoveTipsNewMessageGuideAnimationAndLeftGuideAnimationName"
//                                     -> removeTipsNewMessageGuideAnimationAndLeftGuideAnimation
//   entering the background           -> enterBackgroundAnimationStop: the guide on
//                                        show goes back to the queue's head, due again
//   coming back to the foreground     -> showGuideAnimation
// A later new-message tip replaces a queued left-edge guide (marking it
// shown) and is queued once. Main thread only.
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationViewController.h"

class VmrCenterPageGuideAnimationViewController : public VmrGuideAnimationViewController {
 public:
  static std::shared_ptr<VmrCenterPageGuideAnimationViewController> initWithGuideAnimationItems(
      std::vector<VmrGuideAnimationItem> items);
  explicit VmrCenterPageGuideAnimationViewController(std::vector<VmrGuideAnimationItem> items);
  ~VmrCenterPageGuideAnimationViewController() override;

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
  void showGuideAnimation() override;
  void stopCurrentAnimation() override;
  void stopAllAnimation() override;

  // Only a new-message tip (type 1) is taken.
  void addGuideAnimationItem(const VmrGuideAnimationItem& item);
  void addTipsNewMessageGuideAnimationItem(const VmrGuideAnimationItem& item);
  void enterBackgroundAnimationStop();
  // The last pending view of the type, or null.
  std::shared_ptr<VmrGuideAnimationView> queryGuideAnimationViewWithType(int type);
  void addObserver();
  void removeObserver();
  void removeTipsNewMessageGuideAnimationAndLeftGuideAnimation();
  void removeLeftGuideAnimation();
  void removeTipsNewMessageGuideAnimation();

 private:
  void removePending(int type);
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> observers_;
};
