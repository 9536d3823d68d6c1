#pragma once
// The cover wall's first page: one row of the first screen's tiles at the
// wall's top or bottom edge, each in a holder with perspective (as in the
// cover flow), over a mask view (`bgCoverView`) that reaches across the
// wall. While the panel's left screen slides in, the animation manager
// narrows the part and its tiles fold with its width. Main thread.
#include <memory>
#include <vector>

#include "platform/ui/View.h"

class VmrPluginView;

class VmrCoverWallViewLeft : public platform::ui::View {
 public:
  static std::shared_ptr<VmrCoverWallViewLeft> initWithFrame(const platform::ui::Rect& frame,
                                                             std::vector<std::shared_ptr<VmrPluginView>> coverViews);
  explicit VmrCoverWallViewLeft(const platform::ui::Rect& frame) : View(frame) {}

  void setFrame(const platform::ui::Rect& frame) override;

  const std::shared_ptr<platform::ui::View>& bgCoverView() const { return bgCoverView_; }
  const std::vector<std::shared_ptr<VmrPluginView>>& coverViewsArray() const { return coverViewsArray_; }
  const std::vector<std::shared_ptr<platform::ui::View>>& coverBgViewsArray() const { return coverBgViewsArray_; }
  const std::vector<double>& coverWidthArray() const { return coverWidthArray_; }

  // The mask behind the row (once): from the wall's top, the wall's height
  // (the host view's with a full-screen mask).
  void createMaskView();
  void resetCoverState();
  void showNewPluginAnimationWithBoundX(double offset);
  void talkingDataTheWallViewLeftPluginViewSpotWithBoundX(double offset);

 private:
  void initCoverViews();

  std::shared_ptr<platform::ui::View> bgCoverView_;
  std::vector<std::shared_ptr<VmrPluginView>> coverViewsArray_;
  std::vector<std::shared_ptr<platform::ui::View>> coverBgViewsArray_;
  std::vector<double> coverWidthArray_;
};
