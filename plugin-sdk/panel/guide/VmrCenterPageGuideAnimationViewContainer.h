#pragma once
// The container of the centre-page guides over the tile page's bottom row.
// It makes one item per due type (the container's bounds as frame), runs
// them in a VmrCenterPageGuideAnimationViewController (its view fills the
// container; the controller is a child of the host's controller when there
// is one) and starts it. addGuideAnimationType queues the new-message tip
// (1) whatever type it is given. When the queue is done the broadcasting
// flag is cleared and clearCenterPageGuideAnimationView drops the controller
// and calls the completion block (the panel removes the container there).
// It never takes a touch: touches reach the panel below. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

class VmrCenterPageGuideAnimationViewController;

class VmrCenterPageGuideAnimationViewContainer : public platform::ui::View {
 public:
  static std::shared_ptr<VmrCenterPageGuideAnimationViewContainer> initWithFrame(const platform::ui::Rect& frame,
                                                                                 const std::vector<int>& types);
  explicit VmrCenterPageGuideAnimationViewContainer(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrCenterPageGuideAnimationViewContainer() override;

  // The types it was made with, then those added.
  const std::vector<int>& types() const { return types_; }
  const std::shared_ptr<VmrCenterPageGuideAnimationViewController>& centerPageGuideAnimationViewController() const {
    return controller_;
  }
  void addGuideAnimationType(int type);
  void clearCenterPageGuideAnimationView();
  void setAnimationCompleteBlock(std::function<void()> block) { animationCompleteBlock_ = std::move(block); }

  bool pointInside(platform::ui::Point point, const platform::ui::Event* event) override;

 private:
  void startQueue();

  std::vector<int> types_;
  std::shared_ptr<VmrCenterPageGuideAnimationViewController> controller_;
  std::function<void()> animationCompleteBlock_;
};
