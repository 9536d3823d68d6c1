/*
 * Places the first screen's tiles side by side, each in its own holder, and folds the row whenever
 * the part's width changes. Each change of frame passes through setFrame, which has the holders
 * folded against the natural widths noted at creation and stretches the mask to the new width.
 */
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewLeft.h"

#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using namespace platform::ui;
using Layout = VmrCoverLayout;

std::shared_ptr<VmrCoverWallViewLeft> VmrCoverWallViewLeft::initWithFrame(
    const Rect& frame, std::vector<std::shared_ptr<VmrPluginView>> coverViews) {
  auto part = std::make_shared<VmrCoverWallViewLeft>(frame);
  part->setClipsToBounds(false);
  part->coverViewsArray_ = std::move(coverViews);
  part->initCoverViews();
  return part;
}

void VmrCoverWallViewLeft::initCoverViews() {
  double x = 0;
  for (std::size_t i = 0; i < coverViewsArray_.size(); ++i) {
    const auto& tile = coverViewsArray_[i];
    // Tags start at 10000 so that resetCoverState can tell holders from the mask by their tag.
    auto holder = Layout::holderFor(tile, 10000 + static_cast<long>(i), 0, x, 0);
    // Noted before any fold, since the fold needs the natural widths to lay the row out again at
    // full width.
    coverWidthArray_.push_back(tile->frame().width());
    coverBgViewsArray_.push_back(holder);
    addSubview(holder);
    x += Layout::gap() + tile->frame().width();
  }
}

void VmrCoverWallViewLeft::setFrame(const Rect& frame) {
  View::setFrame(frame);
  // Before the row or the mask exists there is nothing to fold, only the frame to set.
  if (coverBgViewsArray_.empty() && !bgCoverView_) return;
  resetCoverState();
  if (bgCoverView_) {
    Rect mask = bgCoverView_->frame();
    mask.size.width = frame.width();
    bgCoverView_->setFrame(mask);
  }
}

void VmrCoverWallViewLeft::createMaskView() {
  if (bgCoverView_) return;
  const double height = Layout::maskHeight(*this);
  // The offset undoes the part's own position: a row at y = 235 in the wall gets its mask at -235,
  // which is the wall's top.
  bgCoverView_ = View::initWithFrame(Rect(0, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? 0 : -frame().y(), frame().width(), height));
  bgCoverView_->setBackgroundColor(Color::clear());
  insertSubview(bgCoverView_, 0);
}

// Holders were added in tile order, so they match coverWidthArray_ index by index; the mask is
// left out by its tag.
void VmrCoverWallViewLeft::resetCoverState() {
  std::vector<std::shared_ptr<View>> holders;
  for (const auto& view : subviews())
    if (view->tag() > 9999) holders.push_back(view);
  Layout::foldHolders(holders, frame().width(), coverWidthArray_);
}

void VmrCoverWallViewLeft::talkingDataTheWallViewLeftPluginViewSpotWithBoundX(double offset) {
  VmrCoverLayout::reportTilesInSight(offset, coverBgViewsArray_, coverViewsArray_, "主页面", "square");
}

void VmrCoverWallViewLeft::showNewPluginAnimationWithBoundX(double offset) {
  VmrCoverLayout::guideTilesInSight(offset, coverBgViewsArray_, coverViewsArray_);
}
