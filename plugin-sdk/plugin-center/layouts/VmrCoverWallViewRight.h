#pragma once
// The cover wall's second page: a wall of three rows (pitch D = L + G, from
// the top when the panel is laid out from the top, else from the bottom)
// into which the tiles are packed column by column, a double tile covering
// two columns' cells and the next tile taking the first free cell in the
// fill direction (hasExistContentAtFrame); the wall scrolls sideways in its
// own scroll view over a black mask. Tags go on from the left part's
// (10000 + left count + j), so they are unique over the wall.
//
// A column with every remaining row taken continues in the next column
// (x + L + G, from the fill direction's first row), still skipping taken
// cells; no tile lands on or past the band's edge.
//
// While its scroll view is more than 5 points from its start, the panel's
// main scroll view and the wall's paging view do not scroll. Main thread.
#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "plugin-sdk/panel/scroll/VmrScrollView.h"

class VmrPluginView;

class VmrCoverWallViewRight : public platform::ui::View {
 public:
  static std::shared_ptr<VmrCoverWallViewRight> initWithFrame(const platform::ui::Rect& frame,
                                                              std::vector<std::shared_ptr<VmrPluginView>> coverViews,
                                                              unsigned leftCoverViewsCount);
  explicit VmrCoverWallViewRight(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<VmrScrollView>& rightScrollView() const { return rightScrollView_; }
  const std::shared_ptr<platform::ui::View>& bgCoverView() const { return bgCoverView_; }
  const std::vector<std::shared_ptr<VmrPluginView>>& coverViewsArray() const { return coverViewsArray_; }
  const std::vector<std::shared_ptr<platform::ui::View>>& coverBgViewsArray() const { return coverBgViewsArray_; }
  unsigned leftCoverViewsCount() const { return leftCoverViewsCount_; }
  double contentSizeWidth() const { return contentSizeWidth_; }

  void createMaskView();
  // Where the tile after `tile` (index j, placed at `position`) goes.
  platform::ui::Point calculateNextDrawingView(const VmrPluginView& tile, std::size_t index, platform::ui::Point position);
  bool hasExistContentAtFrame(const platform::ui::Rect& frame) const;
  void showNewPluginAnimationWithBoundX(double offset);
  void talkingDataTheWallViewRightPluginViewSpotWithBoundX(double offset);

  // ---- its scroll view's delegate steps
  void scrollViewWillBeginDragging();
  void scrollViewDidScroll();
  void scrollViewDidEndDragging(bool willDecelerate);
  void scrollViewDidEndDecelerating();

 private:
  class Delegate;
  void initScrollView();
  void initCoverViews();
  double pitch() const;

  std::shared_ptr<VmrScrollView> rightScrollView_;
  std::shared_ptr<Delegate> delegate_;
  std::shared_ptr<platform::ui::View> bgCoverView_;
  std::vector<std::shared_ptr<VmrPluginView>> coverViewsArray_;
  std::vector<std::shared_ptr<platform::ui::View>> coverBgViewsArray_;
  unsigned leftCoverViewsCount_ = 0;
  double contentSizeWidth_ = 0;
  double maxValueOfPluginDownBoundary_ = 0;
  double pluginViewNeedAddedY_ = 0;
};
