#pragma once
// Plays a queue of guides, one at a time, in the items' order. The views are
// made on first use (items of an unknown type are skipped). Each guide's end
// removes it and, unless the application is in the background, shows the
// next after guideAnimationGapTime (0) on the main queue; the queue holds
// the controller until then. When nothing is left (or on stopCurrentAnimation
// with nothing pending, or stopAllAnimation) the complete block tells the
// owner to remove the queue. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ViewController.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationItem.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationView.h"

class VmrGuideAnimationViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<VmrGuideAnimationViewController> initWithGuideAnimationItems(
      std::vector<VmrGuideAnimationItem> items);
  explicit VmrGuideAnimationViewController(std::vector<VmrGuideAnimationItem> items);

  const std::vector<VmrGuideAnimationItem>& guideAnimationItems() const { return guideAnimationItems_; }
  std::vector<std::shared_ptr<VmrGuideAnimationView>>& guideAnimationViews();
  double guideAnimationGapTime() const { return guideAnimationGapTime_; }
  const std::shared_ptr<VmrGuideAnimationView>& currentGuideAnimationView() const { return current_; }
  void setGuideAnimationCompleteBlock(std::function<void()> block) { completeBlock_ = std::move(block); }

  // The item's view, whose end goes on with this queue (held weakly).
  std::shared_ptr<VmrGuideAnimationView> createGuideAnimationViewWithItem(const VmrGuideAnimationItem& item);
  virtual void showGuideAnimation();
  void clearCurrentGuideAnimationAndshowNextGuideAniamtion();
  virtual void stopCurrentAnimation();
  // Marks the pending centre-page guides (types 0 to 2) shown and finishes.
  virtual void stopAllAnimation();

 protected:
  void runCompleteBlock();
  double guideAnimationGapTime_ = 0;
  std::shared_ptr<VmrGuideAnimationView> current_;

 private:
  std::vector<VmrGuideAnimationItem> guideAnimationItems_;
  std::optional<std::vector<std::shared_ptr<VmrGuideAnimationView>>> guideAnimationViews_;
  std::function<void()> completeBlock_;
};
