/*
 * Turns the catalogue into tiles and shows them in one of two layouts, a single scrolling row
 * (cover flow) or the two-page wall. A rebuild settles the layout style first, then makes the
 * tiles, then builds the layout, places the switch button and paints the mask colour, each step
 * relying on the one before. Notifications about the catalogue, the operation tile's time window
 * and the mask trigger the updates. The catalogue is kept in allParentPluginList_ between rebuilds
 * and read again only after updatePluginViews has dropped it.
 */
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using namespace platform::ui;
using Layout = VmrCoverLayout;
using platform::text::equalsIgnoreCase;

namespace {

double adaptRatio() { return VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio(); }

std::shared_ptr<VmrViewInfo> viewInfo() { return VmrGlobalVar::sharedVmrGlobalVar()->viewInfo(); }

// A stored text or number as its text; nothing when absent or empty.
std::optional<std::string> storedText(const std::string& key) {
  auto value = platform::UserDefaults::standard()->objectForKey(key);
  if (!value || !value->json()) return std::nullopt;
  std::string text = platform::value::stringValue(*value->json());
  return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace

std::shared_ptr<VmrPluginListView> VmrPluginListView::initWithFrame(const Rect& frame) {
  auto list = std::make_shared<VmrPluginListView>(frame);
  list->setClipsToBounds(false);
  // Runs before the event below, which reports the style this call settles on, and needs the
  // shared owner that now exists, since the switch button takes a weak pointer to the list.
  list->renewContainerSubViews();
  VmrTalkingData::trackEventModel("主页面", "初始化", list->coverStyle_ == 1 ? "square" : "line");
  std::weak_ptr<VmrPluginListView> weak = list;
  auto& center = platform::NotificationCenter::defaultCenter();
  // Ties a notification to a handler through a weak pointer, so the observers do not keep the list
  // alive; the tokens are kept in observers_.
  auto on = [&](const char* name, void (VmrPluginListView::*handler)()) {
    list->observers_.push_back(center.addObserverForName(name, nullptr, [weak, handler](const platform::Notification&) {
      if (auto l = weak.lock()) ((*l).*handler)();
    }));
  };
  on("VelmoraRenewMaskNotification", &VmrPluginListView::updateBgColor);
  on(VmrOperationPluginTools::kCheckOperationPluginStatusNotification, &VmrPluginListView::checkOperationPluginStatus);
  on(VmrPluginListManager::kDrawMainViewNotification, &VmrPluginListView::updatePluginViews);
  return list;
}

// ---- building

void VmrPluginListView::renewContainerSubViews() {
  // Comes first, because the choice of layout below depends on the style it sets.
  configCurrCoverStyleAndExchangBtn();
  if (coverFlowView_) coverFlowView_->removeFromSuperview();
  if (coverWallView_) coverWallView_->removeFromSuperview();
  coverFlowView_.reset();
  coverWallView_.reset();
  // The tile arrays are appended to by createCoverViewsArr, so tiles left from the last build
  // would appear twice.
  allCoverViewsArray_.clear();
  middleCoverViewsArray_.clear();
  rightCoverViewsArray_.clear();
  createCoverViewsArr();
  if (coverStyle_ != 0) {
    initCoverWallViewIsNeedLeftPluginViewSpot(true);
    // Any stored style other than 0 builds the wall; it is brought to 1 because setBackgroundAlpha
    // compares with exactly 1.
    coverStyle_ = 1;
  } else {
    initCoverFlowView();
    coverStyle_ = 0;
  }
}

// Up to ten parent tiles get the single row and no switch button, whatever style is stored; the
// stored choice stays and applies again from the eleventh tile on.
void VmrPluginListView::configCurrCoverStyleAndExchangBtn() {
  const std::size_t n = VmrPluginListManager::getParentPluginList().size();
  if (n <= 10) {
    if (exchangeButton_) exchangeButton_->removeFromSuperview();
    exchangeButton_.reset();
    coverStyle_ = 0;
    return;
  }
  // Made once and kept over later rebuilds. Its y of 0 is provisional:
  // changeExchangeButtonPositionAndAlpha sets it once the layout exists.
  if (!exchangeButton_) {
    const double r = adaptRatio();
    exchangeButton_ = Button::initWithFrame(Rect(frame().width() - 48 * r, 0, 48 * r, 48 * r));
    exchangeButton_->setAccessibilityLabel("exchangeButton");
    exchangeButton_->setBackgroundColor(Color::clear());
    std::weak_ptr<VmrPluginListView> weak = std::static_pointer_cast<VmrPluginListView>(shared_from_this());
    exchangeButton_->addTarget(this, [weak](Control&) {
      if (auto list = weak.lock()) list->doExchageStyle();
    }, control_event::kTouchUpInside);
    auto main = VmrPanelSeam::shared()->mainScrollView();
    // The button sits beside the panel's main scroll view, not inside this list, so it does not go
    // away with the layouts and has to be removed by itself.
    if (auto root = main ? main->superview() : nullptr) root->addSubview(exchangeButton_);
  }
  if (auto stored = storedText(kCoverStyleKey)) {
    coverStyle_ = platform::value::intValue(*stored);
  } else {
    auto info = viewInfo();
    // With no stored choice the host's initial style decides, and without view info the wall is
    // used.
    coverStyle_ = (info ? info->pluginCenterStyleForInit : 1) != 0 ? 1 : 0;
  }
}

void VmrPluginListView::getAllParentPluginModels() {
  auto list = VmrPluginListManager::getParentPluginList();
  auto operation = std::find_if(list.begin(), list.end(),
                                [](const auto& item) { return equalsIgnoreCase(item->isOperationMagnet, "Y"); });
  // Noted whether or not the time window is open, because checkOperationPluginStatus needs it when
  // the window opens later.
  isHaveOperationPlugin_ = operation != list.end();
  if (isHaveOperationPlugin_ && operation != list.begin() && isOperationPluginAtShowTime())
    std::rotate(list.begin(), operation, operation + 1);
  allParentPluginList_ = std::move(list);
}

// Splits the tiles by where each would start in one long row. At width 375 with a gap of 10 and
// tiles 100 wide, the starts are 0, 110, 220 and 330, so four tiles go to the first page and the
// fifth, at 440, to the wall. allCoverViewsArray_ shares these same tile objects, which works
// because only one layout is built at a time and a view has one superview.
void VmrPluginListView::createCoverViewsArr() {
  if (!allParentPluginList_) getAllParentPluginModels();
  const double w = frame().width();
  double x = 0;
  for (std::size_t i = 0; i < allParentPluginList_->size(); ++i) {
    const auto& item = (*allParentPluginList_)[i];
    auto tile = VmrPluginView::initWithPluginListItem(item, static_cast<long>(i), 0);
    allCoverViewsArray_.push_back(tile);
    const double width = tile->frame().width();
    if (x < w) {
      middleCoverViewsArray_.push_back(tile);
      tile->loadRemoteImageSources();
      // The fourth tile of that example ends at 430. If the allowance for its shape is 20, then
      // 410 is still past 375, so the tile counts as cut off and also appears on the wall.
      if (x + width - VmrPluginView::logoRightDistanceForShape(item->shape) > w) {
        tile->setIsRepeatView(true);
        // A second view of the same item, since one view cannot lie on both pages.
        rightCoverViewsArray_.push_back(VmrPluginView::initWithPluginListItem(item, static_cast<long>(i), 1));
      }
    } else {
      rightCoverViewsArray_.push_back(tile);
    }
    x += Layout::gap() + width;
  }
}

// Double tiles go first, so that the singles after them can fill the cells left free. Two passes
// keep the order within each group: 1a, 2a, 1b, 2b becomes 2a, 2b, 1a, 1b.
VmrPluginListView::Tiles VmrPluginListView::getOrderedRightCoverViewsArray() const {
  Tiles ordered;
  for (const auto& tile : rightCoverViewsArray_)
    if (tile->pluginListItem()->colSpan == "2") ordered.push_back(tile);
  for (const auto& tile : rightCoverViewsArray_)
    if (tile->pluginListItem()->colSpan != "2") ordered.push_back(tile);
  return ordered;
}

void VmrPluginListView::initCoverFlowView() {
  const double w = frame().width(), h = frame().height(), side = Layout::side();
  const Rect flowFrame = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? Rect(0, 0, w, side) : Rect(0, h - side, w, side);
  coverFlowView_ = VmrCoverFlowView::initWithFrame(flowFrame, allCoverViewsArray_);
  addSubview(coverFlowView_);
  // Needs the layout's frame, so it follows the creation of the view; the same holds for the wall.
  changeExchangeButtonPositionAndAlpha(false);
  setRightCoverFlowBgColor();
}

void VmrPluginListView::initCoverWallViewIsNeedLeftPluginViewSpot(bool isNeedLeftPluginViewSpot) {
  const double w = frame().width(), h = frame().height();
  const double band = 3 * Layout::side() + 2 * Layout::gap() + 15 * adaptRatio();
  Rect wallFrame = bounds();
  // With a full-screen mask the wall takes the whole list. Otherwise it is only as high as its
  // rows and the 15 scaled points: with L = 100, G = 10 and a ratio of 1, a list 800 high puts a
  // wall of 335 at y = 465.
  if (!VmrGlobalVar::sharedVmrGlobalVar()->isFullScreenMask()) wallFrame = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? Rect(0, 0, w, band) : Rect(0, h - band, w, band);
  coverWallView_ = VmrCoverWallView::initWithFrame(wallFrame, middleCoverViewsArray_, getOrderedRightCoverViewsArray(),
                                                   isNeedLeftPluginViewSpot);
  addSubview(coverWallView_);
  changeExchangeButtonPositionAndAlpha(true);
  setRightCoverFlowBgColor();
}

// Puts the button 5 scaled points clear of the layout, below it when laid out from the top, else
// above it. The caller must have built the layout that `wall` names, because its frame is read
// here.
void VmrPluginListView::changeExchangeButtonPositionAndAlpha(bool wall) {
  if (!exchangeButton_) return;
  const double r = adaptRatio();
  const double h3 = 3 * Layout::side() + 2 * Layout::gap();
  const bool top = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop();
  Rect frame = exchangeButton_->frame();
  if (!wall) {
    const Rect flow = coverFlowView_->frame();
    frame.origin.y = top ? flow.maxY() + 5 * r : flow.y() - 5 * r - 48 * r;
  } else {
    const Rect wallFrame = coverWallView_->frame();
    // Without a full-screen mask the wall has 15 scaled points beyond its rows, and the button
    // must clear those too. For the wall at 465 this gives 465 + 335 - 320 - 48 - 5 - 15 = 412, so
    // the button ends at 460, 5 above the wall.
    const double extra = VmrGlobalVar::sharedVmrGlobalVar()->isFullScreenMask() ? 0 : 15 * r;
    frame.origin.y = top ? wallFrame.y() + h3 + 5 * r + extra
                         : wallFrame.y() + wallFrame.height() - h3 - 48 * r - 5 * r - extra;
  }
  exchangeButton_->setFrame(frame);
  // The image arrives in a callback, by which time the button may have been removed.
  std::weak_ptr<Button> button = exchangeButton_;
  VmrTools::imageFromBundle(wall ? "zqw_switch_singleline" : "zqw_switch_mutiline", [button](std::shared_ptr<Image> image) {
    auto shown = button.lock();
    if (!shown || !image) return;
    shown->setBackgroundImage(image, control_state::kNormal);
    shown->setBackgroundImage(image, control_state::kHighlighted);
  });
  // Each rebuild leaves the button hidden until exchangeButtonShow fades it in.
  exchangeButton_->setAlpha(0);
}

void VmrPluginListView::exchangeButtonShow(bool show) {
  if (!exchangeButton_) return;
  std::weak_ptr<Button> button = exchangeButton_;
  // The alpha is checked first, so repeated calls at the end of each scroll start no new fade when
  // the button is already as wanted.
  if (show && exchangeButton_->alpha() < 1)
    ViewAnimation::animateWithDuration(0.5, [button] {
      if (auto b = button.lock()) b->setAlpha(1);
    });
  else if (!show && exchangeButton_->alpha() > 0)
    ViewAnimation::animateWithDuration(0.5, [button] {
      if (auto b = button.lock()) b->setAlpha(0);
    });
}

// ---- the operation tile

std::optional<double> VmrPluginListView::getDateFromString(const std::string& text) {
  return platform::date::parse(text, "yyyy-MM-dd HH:mm:ss");
}

// Both ends of the window count as inside. If either time is missing or does not parse, the window
// is closed.
bool VmrPluginListView::isOperationPluginAtShowTime() {
  auto start = getDateFromString(VmrUserDefaultsConfig::getStrData(VmrOperationPluginTools::kStartTimeKey).value_or(""));
  auto end = getDateFromString(VmrUserDefaultsConfig::getStrData(VmrOperationPluginTools::kEndTimeKey).value_or(""));
  const double now = platform::clock::wallNow();
  return start && end && *start <= now && now <= *end;
}

// Also records the version it finds, so a change is reported as true once and the next call
// returns false. Case does not count as a difference.
bool VmrPluginListView::checkOperationPluginDataVersion() {
  const std::string version = VmrOperationPluginTools::installedVersion();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (equalsIgnoreCase(version, state->operationPluginDataVersion())) return false;
  state->setOperationPluginDataVersion(version);
  return true;
}

void VmrPluginListView::checkOperationPluginStatus() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  const bool inWindow = isOperationPluginAtShowTime();
  if (inWindow && isHaveOperationPlugin_) {
    // The version is compared only when the tile is already marked as showing; if it is not, the
    // rebuild is due anyway.
    if (!state->isOperationPluginShowing() || checkOperationPluginDataVersion()) updatePluginViews();
    state->setIsOperationPluginShowing(true);
  } else if (state->isOperationPluginShowing()) {
    updatePluginViews();
    state->setIsOperationPluginShowing(false);
  }
}

// ---- catalogue changes, home page, mask

void VmrPluginListView::updatePluginViews() {
  // An empty catalogue leaves the present tiles standing instead of replacing them with nothing.
  if (VmrPluginListManager::getParentPluginList().empty()) {
    VMR_LOG("插件数据为空！！！");
    return;
  }
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginBizDataDicAtUI(platform::Json::object());
  // Without this, createCoverViewsArr would build from the old list.
  allParentPluginList_.reset();
  renewContainerSubViews();
  auto main = VmrPanelSeam::shared()->mainScrollView();
  // New holders start out unfolded, so the fold is applied again when the panel is at or before
  // its start, or when there is no main scroll view to ask.
  if (!main || main->contentOffset().x <= 0) foldPluginListView();
}

void VmrPluginListView::foldPluginListView() {
  auto manager = VmrPanelSeam::shared();
  manager->resetCoverFlowViewWhenFoldAnimationStart();
  manager->foldMiddleViewWhenLeftViewVisiable();
}

void VmrPluginListView::setBackgroundAlpha(double alpha) {
  // Only the wall takes part; in the single-row layout the call does nothing.
  if (coverStyle_ == 1 && coverWallView_) coverWallView_->setBackgroundAlpha(alpha, Color::black());
}

void VmrPluginListView::scrollToHomePage() {
  std::shared_ptr<ScrollView> scroll;
  if (coverStyle_ == 0 && coverFlowView_) {
    scroll = coverFlowView_->mainScrollView();
    scroll->setContentOffset(Point{0, 0});
  } else if (coverWallView_) {
    scroll = coverWallView_->mainScrollView();
    scroll->setContentOffset(Point{0, 0});
    // The wall has two scroll views, and both must go back for its first tiles to be in sight on
    // the next visit.
    coverWallView_->coverWallViewRight()->rightScrollView()->setContentOffset(Point{0, 0});
  }
  exchangeButtonShow(false);
  // In the wall layout this stays at zero, so only the movement checks below decide there.
  const Point flowOffset = coverFlowView_ ? coverFlowView_->mainScrollView()->contentOffset() : Point{0, 0};
  // The manager is called only when the layout is at rest; during a drag or deceleration this step
  // is left out.
  if (flowOffset.x <= 0 && scroll && !scroll->isDecelerating() && !scroll->isDragging()) {
    auto manager = VmrPanelSeam::shared();
    manager->showLeftTailAndRedPointAnimation();
    manager->showMainViewLeftDistance(flowOffset);
  }
}

void VmrPluginListView::setRightCoverFlowBgColor() {
  // Stored as a percentage: the default of 70 gives an alpha of 0.7.
  const std::string alpha = storedText("VelmoraMaskAlpha").value_or("70");
  const double a = platform::value::doubleValue(alpha) / 100;
  const auto colour = storedText("VelmoraMaskColor");
  if (!colour) {
    bgColor_ = Color::white().withAlpha(a);
  } else {
    ratio_ = static_cast<float>(a);
    // VmrCoverWallView::setBackgroundAlpha reads this colour and ratio_ back through its owner, so
    // they also set where its later fades start from.
    bgColor_ = VmrTools::colorWithColorString(*colour, ratio_);
  }
  // A rebuild leaves only one of the two layouts in place, so each is checked before it is
  // painted.
  if (coverFlowView_) coverFlowView_->setBackgroundColor(bgColor_);
  if (coverWallView_) coverWallView_->coverWallViewLeft()->setBackgroundColor(bgColor_);
}
