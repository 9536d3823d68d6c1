#pragma once
// The one-row layout of the tile list: a sideways strip one tile high. Each
// tile stands in a holder of its own (both tagged 10000 + position), the
// tile anchored at its left edge's middle and the holder giving its sublayers
// perspective (m34 = -0.01), so a tile turns about its left edge in depth.
// A fling with more than ten tiles folds the strip (every tile turns by the
// fling's rate and the holders close up, 0.3 s ease-out, named "0"); once
// the tile page shows, it opens out again (0.5 s linear, "1") so that the
// holder nearest the middle (or the end one at an end) keeps its place, and
// the fling's target is moved to where the folded strip lets it rest. While
// the panel's left screen slides in, the animation manager folds the tiles
// step by step with the view's width (the message-centre fold).
//
// Deviations, where the plain rules would misbehave:
// - The fold and unfold end only through their last holder's animation (the
//   view as its animation delegate, held weakly); a destroyed view is not
//   called, and its pending unfold is cancelled.
// - The message-centre fold follows the view's frame through its setter.
//
// Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "plugin-sdk/panel/scroll/VmrScrollView.h"

class VmrPluginView;
class VmrPluginListView;

class VmrCoverFlowView : public platform::ui::View {
 public:
  static constexpr double kDecelerationRate = 0.99395;
  static constexpr double kPerspective = -0.01;

  static std::shared_ptr<VmrCoverFlowView> initWithFrame(const platform::ui::Rect& frame,
                                                         std::vector<std::shared_ptr<VmrPluginView>> coverViews);
  explicit VmrCoverFlowView(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrCoverFlowView() override;

  void setFrame(const platform::ui::Rect& frame) override;

  const std::shared_ptr<VmrScrollView>& mainScrollView() const { return mainScrollView_; }
  bool isScrolling() const { return isScrolling_; }
  const std::vector<std::shared_ptr<VmrPluginView>>& coverViewsArray() const { return coverViewsArray_; }
  const std::vector<std::shared_ptr<platform::ui::View>>& coverBgViewsArray() const { return coverBgViewsArray_; }
  const std::vector<double>& coverWidthArray() const { return coverWidthArray_; }
  const std::shared_ptr<platform::ui::View>& backgroundView() const { return backgroundView_; }
  unsigned backgroundCount() const { return backgroundCount_; }
  bool isFoldAndUnfoldAnimationTriggered() const { return isFoldAndUnfoldAnimationTriggered_; }
  bool isDoFoldAnimationForMsgCenter() const { return isDoFoldAnimationForMsgCenter_; }
  double firstCoverFrameX() const { return firstCoverFrameX_; }
  int scrollDirection() const { return scrollDirection_; }

  void startFoldAnimationForMsgCenter();
  void endFoldAnimationForMsgCenter();
  void resetCoverState();
  void showNewPluginAnimationWithBoundX(double offset);
  void talkingDataTheFlowViewPluginViewSpotWithBoundX(double offset);
  void startNewPluginGuide();

  // ---- the strip's scroll view, its delegate's steps
  void scrollViewWillBeginDragging();
  void scrollViewDidScroll();
  void scrollViewWillEndDragging(platform::ui::Point velocity, platform::ui::Point& targetContentOffset);
  void scrollViewDidEndDragging(bool willDecelerate);
  void scrollViewDidEndDecelerating();

  // ---- steps of the fold (animation part 0 fold, 1 unfold)
  bool shoudUsingFoldStyleWithAnimationPart(unsigned part);
  // The holder nearest the reference x, by index; none when the strip does not fold.
  std::optional<std::size_t> calculateRelativeBgCover(unsigned part);
  double getFirstCoverPositionBaseRelativeCover(std::size_t index) const;
  void calculateFirstCoverFrameX(platform::ui::Point* targetContentOffset, double rate, unsigned part);
  void resetScrollTarget(platform::ui::Point* targetContentOffset, std::size_t index);
  void resetAllCoversWithFoldRate(double rate, unsigned part);
  void delayUnFoldAnimation();
  void animationDidStop(unsigned part, bool finished);
  void resetAllCoversToDefaultState();
  void recoverBgCoversWidth();
  void limitLeftAndRightBoundary();
  void resetScrollDirection();

 private:
  class Delegate;
  void initScrollView();
  void initCoverViews();
  void layoutCoverView(std::size_t index, double rate, unsigned part);
  std::shared_ptr<VmrPluginListView> owner() const;
  double rightEnd() const;
  double offsetX() const;
  void setOffsetX(double x);

  std::shared_ptr<VmrScrollView> mainScrollView_;
  std::shared_ptr<Delegate> delegate_;
  bool isScrolling_ = false;
  std::vector<std::shared_ptr<VmrPluginView>> coverViewsArray_;
  std::vector<std::shared_ptr<platform::ui::View>> coverBgViewsArray_;
  std::vector<double> coverWidthArray_;
  std::optional<platform::ui::Color> superViewColor_;
  std::shared_ptr<platform::ui::View> backgroundView_;
  unsigned backgroundCount_ = 0;
  bool isFoldAndUnfoldAnimationTriggered_ = false;
  bool isDoFoldAnimationForMsgCenter_ = false;
  double firstCoverFrameX_ = 0;
  double currDrawingCoverFrameX_ = 0;
  double lastOffsetX_ = 0;
  int scrollDirection_ = 0;
  std::shared_ptr<platform::NotificationCenter::Token> guideObserver_;
};
