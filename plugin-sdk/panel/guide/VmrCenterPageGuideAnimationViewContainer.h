#pragma once
// The container of the centre-page guides over the tile page's bottom row,
// as far as the panel needs it until the guide views are built: it keeps the
// guide types it was made with and those added later (each added one is the
// new-message tip, type 1), and clearCenterPageGuideAnimationView calls its
// completion block (the panel removes the container there). It plays
// nothing yet, so the completion comes only from that call. It never takes
// a touch: touches reach the panel below. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

class VmrCenterPageGuideAnimationViewContainer : public platform::ui::View {
 public:
  static std::shared_ptr<VmrCenterPageGuideAnimationViewContainer> initWithFrame(const platform::ui::Rect& frame,
                                                                                 const std::vector<int>& types);
  explicit VmrCenterPageGuideAnimationViewContainer(const platform::ui::Rect& frame) : View(frame) {}

  const std::vector<int>& types() const { return types_; }
  // Whatever `type` is, queues the new-message tip (1).
  void addGuideAnimationType(int type);
  void clearCenterPageGuideAnimationView();
  void setAnimationCompleteBlock(std::function<void()> block) { animationCompleteBlock_ = std::move(block); }

  bool pointInside(platform::ui::Point point, const platform::ui::Event* event) override;

 private:
  std::vector<int> types_;
  std::function<void()> animationCompleteBlock_;
};
