/*
 * Loads the catalogue, lays its apps out as cards and decides which card may show its download
 * button. A list notification runs updateAppList, which reloads through updateAppView and then
 * fits the cover to the resulting frame. updateAppView either rebuilds, with prepareDarwAppView
 * emptying the centre before drawAppView fills it, or refreshes the existing cards in place. The
 * cards report back through the flipped-notify methods, which share appAnimationArr_ as a queue.
 */
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/Screen.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterViewManager.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"

using namespace platform::ui;

namespace {

std::shared_ptr<VmrScreenAdaptation> metrics() { return VmrScreenAdaptation::sharedVmrScreenAdaptation(); }

bool isLeftViewShown() {
  auto panel = VmrPanelSeam::shared();
  auto main = panel->mainScrollView();
  return main && panel->isShowLeftView(*main);
}

std::string pointerText(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

bool isInstalled(const VmrAppListItem& item) {
  return !item.iosPkg.empty() && VmrDownloadCenterViewManager::isAppInstall(item.iosPkg);
}

}  // namespace

Rect VmrDownloadCenterView::hostViewFrame() {
  auto info = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  return info ? info->viewframe : VmrViewInfo::defaultViewFrame();
}

// Each column occurs twice in a table, once long and once short, so a full round of 2 N cards
// leaves the columns equally tall. For N = 3 the seventh card (k = 6) starts again at entry 0.
const std::vector<VmrDownloadCenterView::PatternEntry>& VmrDownloadCenterView::patternFor(int perLine) {
  static const std::vector<PatternEntry> frameLayout = {{1, true}, {2, false}, {3, true},
                                                        {2, true}, {1, false}, {3, false}};
  static const std::vector<PatternEntry> frameLayout6plus = {{1, true}, {2, false}, {3, true}, {4, false},
                                                             {2, true}, {4, true},  {1, false}, {3, false}};
  return perLine == 3 ? frameLayout : frameLayout6plus;
}

std::shared_ptr<VmrDownloadCenterView> VmrDownloadCenterView::self() {
  return std::static_pointer_cast<VmrDownloadCenterView>(shared_from_this());
}

std::shared_ptr<VmrDownloadCenterView> VmrDownloadCenterView::initWithFrame(const Rect& frame,
                                                                            const Rect& userCenterFrame) {
  auto centre = std::make_shared<VmrDownloadCenterView>(frame);
  centre->appAnimationArr_.reserve(10);
  centre->setScrollsToTop(false);
  centre->setAccessibilityLabel("downloadCenter");
  centre->setShowsVerticalScrollIndicator(false);
  centre->setBackgroundColor(Color::clear());
  centre->userCenterFrame_ = userCenterFrame;
  // The block holds the centre weakly, so the subscription does not keep it alive and a call after
  // its end does nothing.
  std::weak_ptr<VmrDownloadCenterView> weak = centre;
  centre->observer_ = platform::NotificationCenter::defaultCenter().addObserverForName(
      VmrAppListManager::kGetAppListNotification, nullptr, [weak](const platform::Notification&) {
        if (auto view = weak.lock()) view->updateAppList();
      });
  return centre;
}

VmrDownloadCenterView::~VmrDownloadCenterView() {
  observer_.reset();
  // The cover and the clear button hang in other views, which would go on showing them once the
  // centre is gone.
  if (downloadCenterCover_) downloadCenterCover_->removeFromSuperview();
  if (transBtn_) transBtn_->removeFromSuperview();
}

void VmrDownloadCenterView::updateAppList() {
  updateAppView();
  // This leaves the cover with no height, so updateCoverFrame has to follow, and that needs the
  // frame updateAppView has just settled.
  drawDownloadCenterCover();
  updateCoverFrame();
  // A rebuild clears origAdjusted_ and lays out the full frame, so the room has to be made again;
  // while origAdjusted_ is still set, this call does nothing.
  if (isUnderCover_) onRecvNewMsg(false);
}

// ---- loading and layout

void VmrDownloadCenterView::updateAppView() {
  auto apps = std::make_shared<VmrAppListManager>()->queryAllAppItems();
  if (apps.empty()) {
    appModelArray_.clear();
    prepareDarwAppView();
    setHidden(true);
    return;
  }
  setHidden(false);
  appModelArray_ = std::move(apps);
  // The count is compared with the cards on screen, so a first load with apps draws them. With
  // equal counts and the left view hidden, the cards keep their old items until a later call finds
  // it shown.
  if (appModelArray_.size() != appViewArray_.size()) {
    prepareDarwAppView();
    drawAppView();
  } else if (isLeftViewShown()) {
    updateAppViewState();
  }
}

void VmrDownloadCenterView::updateAppViewState() {
  for (std::size_t i = 0; i < appViewArray_.size() && i < appModelArray_.size(); ++i) {
    const auto& card = appViewArray_[i];
    const auto& item = appModelArray_[i];
    if (item->appId == card->appListItem()->appId) {
      const bool installed = isInstalled(*item);
      if (installed != card->hadFlipped()) card->flipAnimation();
    } else {
      card->setAppListItem(item);
      card->reDrawAppView();
    }
  }
}

// Gives the empty starting frame and also resets downloadCenterHeight_. Three columns of 100 with
// gaps of 10 make a width of 320, which a panel of 414 centres at x = 47. Laid out from the
// bottom, y is the lower edge from which the centre grows upwards.
Rect VmrDownloadCenterView::initialFrame() {
  auto m = metrics();
  const int n = m->downloadCenterNumPerLine();
  const double width = n * m->downloadCenterWidth() + (n - 1) * m->downloadCenterGap();
  const Rect& u = userCenterFrame_;
  const double y = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? u.maxY() + m->downloadCenterUserCenterGap() : u.y() - m->downloadCenterUserCenterGap();
  downloadCenterHeight_ = 0;
  return Rect((VmrScreenAdaptation::panelWidth() - width) / 2, y, width, 0);
}

void VmrDownloadCenterView::prepareDarwAppView() {
  for (const auto& card : appViewArray_) card->removeFromSuperview();
  appViewArray_.clear();
  appAnimationArr_.clear();
  setFrame(initialFrame());
  origAdjusted_ = false;
  hasContent_ = false;
}

void VmrDownloadCenterView::drawAppView() {
  auto m = metrics();
  const int n = std::max(1, m->downloadCenterNumPerLine());
  const double full = m->downloadCenterFullLength(), half = m->downloadCenterHalfLength();
  const double gap = m->downloadCenterGap(), width = m->downloadCenterWidth();
  const int count = static_cast<int>(appModelArray_.size());
  const int rows = (count + n - 1) / n;
  const int pairs = rows / 2;
  // Two rows hold one long and one short card per column. Seven cards with N = 3 make 3 rows and 1
  // pair: full + half + gap, then full + gap for the odd row. With a single row the -gap of zero
  // pairs cancels the added gap, leaving full.
  downloadCenterHeight_ = (full + half + gap) * pairs + gap * (pairs - 1);
  if (rows % 2 == 1) downloadCenterHeight_ += full + gap;

  const auto& pattern = patternFor(n);
  const bool fromTop = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop();
  // Columns count from 1, so slot 0 stays unused; at least five slots keep column 4 of the larger
  // table in range for a small N.
  std::vector<double> heights(static_cast<std::size_t>(std::max(n, 4)) + 1, 0.0);
  std::weak_ptr<VmrAppViewFlippedNotify> delegate = self();
  for (int k = 0; k < count; ++k) {
    const PatternEntry& entry = pattern[static_cast<std::size_t>(k) % pattern.size()];
    const double length = entry.isLong ? full : half;
    double& column = heights[static_cast<std::size_t>(entry.column)];
    column += (column == 0 ? 0 : gap) + length;
    const double x = (n - entry.column) * (gap + width);
    const double y = fromTop ? column - length : downloadCenterHeight_ - column;
    auto card = VmrAppView::initWithFrame(Rect(x, y, width, length), appModelArray_[static_cast<std::size_t>(k)],
                                          entry.isLong ? 1 : 0, kFirstCardTag + k, delegate);
    card->setTrackIndex(k + 1);
    appViewArray_.push_back(card);
    addSubview(card);
  }
  hasContent_ = true;
  updateDownloadCenterFrame();
}

void VmrDownloadCenterView::updateDownloadCenterFrame() {
  Rect f = frame();
  setContentSize(Size{f.width(), downloadCenterHeight_});
  if (VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) {
    f.size.height = std::min(hostViewFrame().height() - f.y(), downloadCenterHeight_);
  } else {
    // The lower edge stays put. With y = 400, old = 0 and content of 300 the frame becomes y =
    // 100, height 300; content of 500 is cut to height 400 at y = 0 and the rest scrolls.
    const double old = f.height();
    const double height = std::min(f.y() + old, downloadCenterHeight_);
    f.origin.y = std::max(f.y() - (height - old), 0.0);
    f.size.height = height;
  }
  setFrame(f);
  downloadCenterDefaultFrame_ = f;
  resetDownloadCenterOffset();
}

void VmrDownloadCenterView::resetDownloadCenterOffset() {
  const double y = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? 0 : std::max(0.0, contentSize().height - frame().height());
  setContentOffset(Point{0, y}, true);
}

double VmrDownloadCenterView::getDownloadCenterHeight() const {
  return frame().height() + metrics()->downloadCenterUserCenterGap();
}

// ---- download-button coordination

std::optional<bool> VmrDownloadCenterView::willShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) {
  if (std::find(appAnimationArr_.begin(), appAnimationArr_.end(), appView) == appAnimationArr_.end()) {
    appAnimationArr_.push_back(appView);
    VMR_LOG(pointerText(appView.get()) + " add object");
  }
  return true;
}

// With A and B queued, A gets true. B gets false, and A is told to hide if its button is up and
// not moving; once endShowDownloadBtnAtAppView has removed A, B is at the front and gets true when
// it asks again.
std::optional<bool> VmrDownloadCenterView::doShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) {
  if (appAnimationArr_.empty()) {
    VMR_LOG(std::string("has no animation AppView"));
    return false;
  }
  if (appAnimationArr_.front() == appView) return true;
  const auto listed = appAnimationArr_;  // a hide may change the list
  for (const auto& card : listed) {
    if (card == appView || !card->isShowDownloadBtn() || card->isBtnOnAnimation()) continue;
    card->hideDownloadButton(true);
    VMR_LOG(std::string("did ShowAnimation View"));
  }
  return false;
}

void VmrDownloadCenterView::endShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) {
  appAnimationArr_.erase(std::remove(appAnimationArr_.begin(), appAnimationArr_.end(), appView),
                         appAnimationArr_.end());
  VMR_LOG(std::string("remove showAnimation View"));
}
