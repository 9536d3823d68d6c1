#pragma once
// The new-tile guide over one tile: a picture just above the tile (the short
// one at y -31 for a tile at most one tile length wide, the long one at -33
// for a wider tile, as wide as the tile and 45 high) while the tile's
// container (its superview) rocks 12 degrees each way, 1.8 s x 3, under
// "VmrGuideShakeAnimation". The container comes to the front of its
// superview for the shake and the tile stops clipping; at the end the
// container goes back below the view tagged tile tag + 1 (or to the index it
// had, when there is none), the tile clips again and the guide view leaves.
// Only a shake that ran to its end posts "VmrNewPluginAnimationStop";
// "StopCurrentGuideAnimationName" cuts it short without a post. It never
// takes a touch: the tile stays tappable. Main thread only.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class VmrPluginView;

class VmrNewPluginGuideAnimationView : public platform::ui::View {
 public:
  static constexpr const char* kShakeAnimationKey = "VmrGuideShakeAnimation";
  static constexpr double kShakeDuration = 1.8;
  static constexpr int kShakeRepeatCount = 3;

  // Nothing for a tile outside a view tree (no superview).
  static void doGuideAnimationWithPluginView(const std::shared_ptr<VmrPluginView>& pluginView);
  static std::shared_ptr<VmrNewPluginGuideAnimationView> initWithDependPluginView(
      const std::shared_ptr<VmrPluginView>& pluginView);
  explicit VmrNewPluginGuideAnimationView(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<platform::ui::ImageView>& guideImageView() const { return guideImageView_; }
  void doGuideAnimation();
  void stopShakeAnimation();
  void animationDidStop(bool finished);
  bool pointInside(platform::ui::Point point, const platform::ui::Event* event) override;

 private:
  void loadGuideImageWithPluginWidth(double width);
  std::shared_ptr<platform::ui::View> shakeContainer() const;

  std::shared_ptr<platform::ui::ImageView> guideImageView_;
  std::weak_ptr<VmrPluginView> shakePluginView_;
  std::weak_ptr<platform::ui::View> container_;
  long containerIndex_ = -1;
  std::shared_ptr<platform::NotificationCenter::Token> stopObserver_;
};
