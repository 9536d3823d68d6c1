// The start sequence, paging and settling, the home page, the guide hooks
// and the pass-through of touches of VmrMainScrollView.
#include "plugin-sdk/panel/main/VmrMainScrollView.h"

#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/host/AppInfo.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/banner/VmrBannerModelManager.h"
#include "plugin-sdk/panel/banner/VmrBannerView.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewContainer.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewLeft.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewRight.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

using namespace platform::ui;

namespace {

platform::NotificationCenter& notifications() { return platform::NotificationCenter::defaultCenter(); }
std::shared_ptr<VmrAnimationManager> manager() { return VmrAnimationManager::sharedVmrAnimationManager(); }
// A menu that is still fading, with alpha below 1, counts as closed.
bool isOpenMenu() {
  auto menu = VmrGlobalVar::sharedVmrGlobalVar()->menuView();
  return menu && menu->alpha() >= 1;
}

}  // namespace

// The scroll-view delegate: the panel's paging and settling.
class VmrMainScrollView::Scrolling : public ScrollViewDelegate {
 public:
  // The view holds this object in scrolling_, so a plain reference back is enough; a shared
  // pointer here would form a cycle and keep the view alive.
  explicit Scrolling(VmrMainScrollView& main) : main_(main) {}

  void scrollViewWillBeginDragging(ScrollView&) override {
    main_.isScrolling_ = true;
    main_.scrollDirection_ = 0;
    // The start point for resetScrollDirection, which compares each later offset with it.
    main_.beginOffsetX_ = main_.contentOffset().x;
    if (main_.isDragging()) {
      // Stops animations still running on the tiles, so that they do not work against the finger.
      // In style 1 they are removed from the list's own layer, otherwise from the inner scroll
      // view's.
      if (auto list = main_.pluginListView_) {
        if (list->coverStyle() == 1)
          list->layer().removeAllAnimations();
        else if (auto inner = main_.innerScrollView())
          inner->layer().removeAllAnimations();
      }
    }
    manager()->mainScrollViewWillBeginDragging(main_.contentOffset());
    notifications().post(kStopGuideNotification);
  }
  void scrollViewDidScroll(ScrollView&) override {
    main_.isShowLeftView_ = main_.contentOffset().x <= 1;
    VmrSubMenuView::menuViewExitAndDestory(true);
    main_.resetScrollDirection();
    manager()->mainScrollViewDidScroll(main_.contentOffset());
  }
  void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& target) override {
    (void)velocity;
    auto inner = main_.innerScrollView();
    // While the tiles are scrolled away from their start, a swipe may not land on the left screen:
    // a target of 0 becomes the panel width. The manager ignores the main view's scrolling in that
    // state, so the page would move without its fold and tail.
    if (inner && inner->contentOffset().x != 0 && target.x < VmrScreenAdaptation::panelWidth()) target.x = VmrScreenAdaptation::panelWidth();
  }
  void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
    // Without deceleration there is no later end to wait for, so the view settles here; otherwise
    // scrollViewDidEndDecelerating does it.
    if (!willDecelerate) main_.settled();
    notifications().post(kStopGuideNotification);
  }
  void scrollViewDidEndDecelerating(ScrollView&) override { main_.settled(); }

 private:
  VmrMainScrollView& main_;
};

bool VmrMainScrollView::isShownFromTop() {
  auto info = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  return info && info->isFromTop;
}

// An empty fixed id or missing app info gives false; the ids are compared without regard to case.
bool VmrMainScrollView::isFixedHostFromTop() {
  if (!isShownFromTop()) return false;
  const std::string fixed = VmrSettings::current().panelFixedHostId;
  auto info = VelmoraLib::share()->appInfo();
  return !fixed.empty() && info && platform::text::equalsIgnoreCase(info->appId, fixed);
}

// Works only once a shared_ptr owns the view, so it must not be called from the constructor.
std::weak_ptr<VmrMainScrollView> VmrMainScrollView::weakSelf() {
  return std::static_pointer_cast<VmrMainScrollView>(shared_from_this());
}

// Builds the view in two phases, because initScreenViews and drawBreathView use shared_from_this
// and need an owning shared_ptr first. The content is two pages wide: the left screen at 0 and the
// tiles one panel width to the right.
std::shared_ptr<VmrMainScrollView> VmrMainScrollView::initWithFrame(const Rect& frame) {
  auto main = std::make_shared<VmrMainScrollView>(frame);
  VmrGlobalVar::sharedVmrGlobalVar()->setMainScrollView(main);
  main->scrollDirection_ = 0;
  main->setAccessibilityLabel("mainScro");
  std::make_shared<VmrBannerModelManager>()->loadData();
  main->registerNotification();
  main->setPagingEnabled(true);
  main->setShowsHorizontalScrollIndicator(false);
  main->setScrollsToTop(false);
  main->scrolling_ = std::make_shared<Scrolling>(*main);
  main->setDelegate(main->scrolling_);
  main->setContentSize(Size{2 * frame.width(), frame.height()});
  main->initScreenViews();
  main->drawBreathView();
  // The view keeps the recognizer in tap_, so the handler holds it weakly to avoid a cycle.
  std::weak_ptr<VmrMainScrollView> weak = main;
  main->tap_ = TapGestureRecognizer::initWithTarget(main.get(), [weak](GestureRecognizer&) {
    if (auto self = weak.lock()) self->mainScrollViewTapped();
  });
  main->addGestureRecognizer(main->tap_);
  return main;
}

VmrMainScrollView::~VmrMainScrollView() {
  if (tap_) tap_->setEnabled(false);
  // The observers registered below capture a raw this and must be gone before the view is.
  notifications().removeObserver(this);
}

void VmrMainScrollView::registerNotification() {
  // When the guide server returns true for this key, no observer is added and observingTips_ is
  // not set.
  if (VmrGuideAnimationServer::queryGuideAnimationBroadcastStatusForKey(VmrGuideAnimationServer::kTipsNewMessageKey))
    return;
  observingTips_ = true;
  notifications().addObserver(this, kShowTipsNotification, nullptr, [this](const platform::Notification&) {
    showTipsNewMessageGuideAnimation();
  });
}

void VmrMainScrollView::initScreenViews() {
  const double w = VmrScreenAdaptation::panelWidth();
  const double h = frame().height();
  leftView_ = VmrLeftView::initWithFrame(Rect(0, 0, w, h));
  addSubview(leftView_);
  // The list is created here but not yet added as a subview; showPluginListView does that, so a
  // banner can be shown before it.
  pluginListView_ = VmrPluginListView::initWithFrame(Rect(w, 0, w, h));
  originalFrame_ = pluginListView_->frame();
  showCenterPageGuideAnimationOrBannerView();
  notifications().addObserver(this, kWebviewDisappearNotification, nullptr,
                       [this](const platform::Notification&) { webviewControllerDisapper(); });
}

// Pending guides take precedence over the banner. When shown from the top the guide container is
// left out, but the tiles still appear. The list is inserted directly above the left screen, so a
// container added before it stays on top.
void VmrMainScrollView::showCenterPageGuideAnimationOrBannerView() {
  const auto types = VmrGuideAnimationServer::getCenterPageyGuideAnimationTypes();
  if (types && !types->empty()) {
    if (!isShownFromTop()) createCenterGuideAnimationViewContainerWithTypes(*types);
    showPluginListView();
  } else {
    createBannerView();
  }
}

void VmrMainScrollView::createBannerView() {
  std::shared_ptr<VmrBannerItem> item;
  if (auto stored = platform::UserDefaults::standard()->dictionaryForKey(VmrBannerView::kBannerDictKey))
    item = VmrBannerItem::getInstanceFromJSONDictionary(*stored);
  // Without a stored dictionary item is null and the tiles are shown at once.
  if (!isShownFromTop() && VmrTools::networkAvailable() && item && VmrBannerView::isBannerReady(*item)) {
    VMR_LOG("Banner广告正在播放");
    // On this path the tile list is not attached and the animation manager is not bound yet, and
    // scrolling is off while the banner shows.
    isBannerShowing_ = true;
    setScrollEnabled(false);
    const double w = VmrScreenAdaptation::panelWidth();
    const double l = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
    // Sits at the bottom of the tile page: a view 700 high with a length of 300 puts it at y =
    // 400.
    auto banner = VmrBannerView::initWithFrame(Rect(w, frame().height() - l, w, l));
    banner->setBannerDelegate(std::static_pointer_cast<VmrBannerViewDelegate>(
        std::static_pointer_cast<VmrMainScrollView>(shared_from_this())));
    addSubview(banner);
    banner->showBanner(item);
    return;
  }
  showPluginListView();
  // Posted after showPluginListView, because binding the manager there is what registers its
  // observers.
  notifications().post(kShowNewPluginGuideNotification);
  notifications().post(kRenewMessageListNotification);
}

// May be called again: the list is inserted only if it is not already a child, while binding and
// offset are redone. The offset comes last, so any scroll callback it causes finds the manager
// bound.
void VmrMainScrollView::showPluginListView() {
  if (pluginListView_->superview().get() != this) insertSubviewAbove(pluginListView_, leftView_);
  configAnimationManager();
  setContentOffset(Point{frame().width(), 0});
}

// The manager is shared by the whole process and holds these views weakly, so the view that ran
// this last is the one it moves.
void VmrMainScrollView::configAnimationManager() {
  auto m = manager();
  m->setMainScrollView(std::static_pointer_cast<VmrMainScrollView>(shared_from_this()));
  m->setLeftView(leftView_);
  m->setPluginListView(pluginListView_);
  m->addTailToMainScrollView();
}

void VmrMainScrollView::drawBreathView() {
  const double w = VmrScreenAdaptation::panelWidth();
  Rect bar;
  if (isShownFromTop()) {
    bar = Rect(w, -kBarHeight, w, kBarHeight);
  } else {
    const double screen = Screen::mainScreen().bounds().height();
    // The bar lies one screen height down, or just above the view when shown from the top. A
    // screen height below 480 is replaced: 400 gives y = 736, while 667 stays 667.
    bar = Rect(w, screen < 480 ? 736 : screen, w, kBarHeight);
  }
  breathView_ = VmrBreatheView::initWithFrame(bar);
  breathView_->setDelegate(std::static_pointer_cast<VmrBreathViewDelegate>(
      std::static_pointer_cast<VmrMainScrollView>(shared_from_this())));
  breathView_->setBackgroundColor(Color::black());
  addSubview(breathView_);
}

// 1 means at or right of the drag's start, 2 means left of it. From a start at 400, an offset of
// 250 gives 2 and a return to 400 gives 1 again.
void VmrMainScrollView::resetScrollDirection() {
  scrollDirection_ = contentOffset().x >= beginOffsetX_ ? 1 : 2;
}

// Common end of a drag, with or without deceleration. Clearing isScrolling_ lets
// scrollToVelmoraHomePage work again. The offset is read after the manager has finished, and a
// rest between the two pages posts neither group of notifications.
void VmrMainScrollView::settled() {
  isScrolling_ = false;
  doAnimationForLeftView();
  manager()->mainScrollViewEndDecelerating(contentOffset());
  const double x = contentOffset().x;
  if (std::fabs(x) <= 1e-6) {
    notifications().post(kDownloadImageSourceNotification);
    notifications().post(kRemoveTipsAndLeftGuideNotification);
    VMR_LOG("取消左屏引导和消息引导");
  } else if (std::fabs(x - VmrScreenAdaptation::panelWidth()) <= 1e-6) {
    notifications().post(kShowNewPluginGuideNotification);
    VMR_LOG("播放新磁贴引导动画");
  }
}

// Needs the direction from the last scroll step. A drag that starts and ends on the tile page also
// has direction 1, so it runs the back animation and renews the message list too.
void VmrMainScrollView::doAnimationForLeftView() {
  const double x = contentOffset().x;
  if (scrollDirection_ == 2 && x == 0 && leftView_) leftView_->leftViewEnterAnimation();
  if (scrollDirection_ == 1 && x == frame().width() && leftView_) {
    leftView_->leftviewBackAnimation();
    notifications().post(kRenewMessageListNotification);
  }
}

bool VmrMainScrollView::isMainScrollOnMainScreen() const {
  return std::fabs(static_cast<double>(contentOffset().x) - VmrScreenAdaptation::panelWidth()) <= 1e-6;
}

// The flag matters only for styles other than 0 and 1: with it they use the wall, without it the
// flow. A missing layout gives null.
std::shared_ptr<ScrollView> VmrMainScrollView::innerScrollView(bool wallUnlessFlow) const {
  if (!pluginListView_) return nullptr;
  const int style = pluginListView_->coverStyle();
  const bool wall = wallUnlessFlow ? style != 0 : style == 1;
  if (wall) return pluginListView_->coverWallView() ? pluginListView_->coverWallView()->mainScrollView() : nullptr;
  return pluginListView_->coverFlowView() ? pluginListView_->coverFlowView()->mainScrollView() : nullptr;
}

// True when the tile layout is at its horizontal start. A layout that does not exist counts as
// being there; an unknown style does not.
bool VmrMainScrollView::isRightScrollOnMainScreen() const {
  if (!pluginListView_) return false;
  const int style = pluginListView_->coverStyle();
  if (style != 0 && style != 1) return false;
  auto inner = innerScrollView();
  return !inner || inner->contentOffset().x == 0;
}

void VmrMainScrollView::scrollToVelmoraHomePage() {
  // Leaves a drag in progress and a collapsed panel alone.
  if (isScrolling_ || isAnimationUp_) return;
  pluginListView_->setBackgroundAlpha(0);
  pluginListView_->scrollToHomePage();
  setContentOffset(Point{VmrScreenAdaptation::panelWidth(), contentOffset().y});
  if (!(isMainScrollOnMainScreen() && isRightScrollOnMainScreen())) {
    notifications().post(kShowGuideAnimationNotification);
    notifications().post(kShowNewPluginGuideNotification);
  }
}

// ---- guides

void VmrMainScrollView::createCenterGuideAnimationViewContainerWithTypes(const std::vector<int>& types) {
  // An empty list keeps the present container, if there is one.
  if (types.empty()) return;
  const double w = VmrScreenAdaptation::panelWidth();
  const double l = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
  guideContainer_ = VmrCenterPageGuideAnimationViewContainer::initWithFrame(
      Rect(w, bounds().height() - l, w, l), types);
  // The view owns the container and the container keeps this block, so a strong capture would keep
  // both alive.
  std::weak_ptr<VmrMainScrollView> weak = weakSelf();
  guideContainer_->setAnimationCompleteBlock([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->clearCenterPageGuideAnimationView();
    self->showNewPluginGuideAnimation();
  });
  addSubview(guideContainer_);
}

void VmrMainScrollView::clearCenterPageGuideAnimationView() {
  if (!guideContainer_) return;
  guideContainer_->removeFromSuperview();
  guideContainer_.reset();
}

// A running container gets type 1 added to its guides; otherwise a new one is made with that type
// alone. It is then raised above the tiles and the breathing bar, which may have been added later.
void VmrMainScrollView::showTipsNewMessageGuideAnimation() {
  if (guideContainer_)
    guideContainer_->addGuideAnimationType(1);
  else
    createCenterGuideAnimationViewContainerWithTypes({1});
  if (guideContainer_) bringSubviewToFront(guideContainer_);
}

void VmrMainScrollView::showNewPluginGuideAnimation() {
  // Passing true makes an unknown style look at the wall.
  auto inner = innerScrollView(true);
  const bool touched = inner && inner->isTracking();
  if (isAnimationUp_) return;
  if (touched || VmrGlobalVar::sharedVmrGlobalVar()->isOpenPluginView()) return;
  // Posted asynchronously, so that observers run after the container's completion block, which
  // calls this method, has returned.
  notifications().postAsyncOnMain(platform::Notification{kShowNewPluginGuideNotification, nullptr, nullptr, {}});
}

void VmrMainScrollView::webviewControllerDisapper() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // Cleared first, because showNewPluginGuideAnimation posts nothing while a plugin view counts as
  // open.
  state->setIsOpenPluginView(false);
  const auto types = VmrGuideAnimationServer::getCenterPageyGuideAnimationTypes();
  if (!types || types->empty()) {
    notifications().post(kShowNewPluginGuideNotification);
    return;
  }
  // Pending guides are shown only with the tile page in view and its layout at the start.
  if (!(isMainScrollOnMainScreen() && isRightScrollOnMainScreen())) return;
  if (state->needSendNewMessageGuideAnimation()) {
    // The request is used up here, so the next closing web view takes the other branch.
    state->setNeedSendNewMessageGuideAnimation(false);
    showTipsNewMessageGuideAnimation();
  } else {
    notifications().post(kShowGuideAnimationNotification);
  }
}

// ---- touches

bool VmrMainScrollView::pointInside(Point point, const Event* event) {
  (void)event;
  // The result reads opposite to the method's name: true means this view takes the touch, false
  // lets it pass to what lies behind.
  return shouldLoseClickAtPointInside(point);
}

bool VmrMainScrollView::shouldLoseClickAtPointInside(Point point) {
  // With the menu open every touch is taken, wherever it falls, so that mainScrollViewTapped can
  // close the menu.
  if (isOpenMenu()) return true;
  if (isAnimationUp_) {
    auto strip = breathView_ ? breathView_->viewWithTag(VmrBreatheView::kBackgroundTag) : nullptr;
    if (!strip) return false;
    // On a collapsed panel only the height range of the bar's background strip takes touches. The
    // strip's frame is converted to this view's coordinates, and x is not checked.
    const Rect frame = strip->superview()->convertRectToView(strip->frame(), this);
    return point.y >= frame.y() && point.y <= frame.y() + frame.height();
  }
  return !couldClickAtPoint(point);
}

// Returns 2 for the left screen, 0 for the tile page and 1 for a wall scrolled to the right. The
// page whose middle lies strictly inside the visible range wins: with w = 400 the middles are 200
// and 600, so offset 100 gives the left screen and 400 the tiles. At exactly 200 neither is inside
// and the result is 2.
int VmrMainScrollView::viewTypeOnClicked() const {
  const double x = contentOffset().x;
  const double w = VmrScreenAdaptation::panelWidth();
  for (const auto& view : subviews()) {
    const bool left = view == leftView_;
    const bool tiles = view == pluginListView_;
    if (!left && !tiles) continue;
    const double mid = view->frame().x() + view->frame().width() * 0.5;
    if (!(mid > x && mid < x + w)) continue;
    if (left) return 2;
    auto wall = pluginListView_->coverWallView();
    if (pluginListView_->coverStyle() == 1 && wall && wall->mainScrollView()->contentOffset().x > 0) return 1;
    return 0;
  }
  return 2;
}

// True means the point lies outside the visible content, so the touch is let through. A missing
// view gives false, and the touch is kept.
bool VmrMainScrollView::couldClickAtPoint(Point point) const {
  switch (viewTypeOnClicked()) {
    case 0: {
      if (pluginListView_->coverStyle() == 0) {
        auto flow = pluginListView_->coverFlowView();
        return flow && couldClickAtView(*flow, flow->frame().y(), point);
      }
      auto wall = pluginListView_->coverWallView();
      if (!wall || !wall->coverWallViewLeft()) return false;
      // The left part's frame is relative to the wall, so the wall's own y is added.
      return couldClickAtView(*wall->coverWallViewLeft(), wall->coverWallViewLeft()->frame().y() + wall->frame().y(),
                              point);
    }
    case 1: {
      // With a full-screen mask the whole page takes touches.
      if (VmrGlobalVar::sharedVmrGlobalVar()->isFullScreenMask()) return false;
      auto wall = pluginListView_->coverWallView();
      if (!wall || !wall->coverWallViewRight()) return false;
      return couldClickAtView(*wall->coverWallViewRight(),
                              wall->coverWallViewRight()->frame().y() + wall->frame().y(), point);
    }
    case 2: {
      if (!leftView_) return false;
      const Rect visible = leftView_->leftViewVisibleViewFrame();
      return point.y < visible.y() || point.y > leftView_->frame().y() + leftView_->frame().height();
    }
    default:
      return false;
  }
}

// Tells whether the point is outside the view and the strip that holds the exchange button. The
// strip is 68 * r high and lies below the view when shown from the top, otherwise above it. With r
// = 1, y = 200, height 300 and a button at x = 340, not from the top: a point at y 120 is outside;
// at y 150 it is outside for x 100 but inside for x 350.
bool VmrMainScrollView::couldClickAtView(const View& view, double y, Point point) const {
  const double r = VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio();
  const double strip = 48 * r + 5 * r + 15 * r;
  const double height = view.frame().height();
  auto button = pluginListView_->exchangeButton();
  const bool buttonShown = button && button->alpha() > 0;
  const bool top = isShownFromTop();
  if (!buttonShown) return point.y < y || point.y > y + height;
  if (top && (point.y < y || point.y > y + height + strip)) return true;
  if (!top && (point.y < y - strip || point.y > y + height)) return true;
  double x = point.x;
  // Brings a point on the second page back to page coordinates: with a width of 400, x = 700
  // becomes 300.
  if (x > frame().width()) x -= frame().width();
  const bool inStrip = top ? point.y >= y + height : point.y <= y;
  // The button lies in the tile list; its x is compared with the page's x.
  return inStrip && x < button->frame().x();
}

// Does nothing unless the menu is fully shown, so ordinary taps have no effect here.
void VmrMainScrollView::mainScrollViewTapped() {
  if (isOpenMenu()) VmrSubMenuView::menuViewExitAndDestory(true);
}
