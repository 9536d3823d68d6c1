/*
 * Keeps a stack of view controllers and shows the top one's view between a navigation bar and an
 * optional toolbar. Push, pop and replace each finish any running transition, note the controller
 * now shown, edit the stack, and hand the differences to transition(). That method updates parent
 * links, appearance and the view hierarchy, and leaves the cleanup to a completion. The stack
 * changes at once, while the old view and parent links last until the completion runs. Bar layout
 * and content layout share contentFrame(), which reads the bar's current frame.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <atomic>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Window.h"

namespace platform::ui {

NavigationController::NavigationController() = default;

std::shared_ptr<NavigationController> NavigationController::initWithRootViewController(std::shared_ptr<ViewController> root) {
  auto nav = std::make_shared<NavigationController>();
  if (root) nav->setViewControllers({root}, false);
  return nav;
}

// Created on first use. The back action holds the controller weakly, because the controller owns
// the bar and a strong capture would form a cycle.
std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
  if (!bar_) {
    bar_ = std::make_shared<NavigationBar>(Rect(0, 0, Screen::mainScreen().bounds().width(), NavigationBar::kHeight));
    std::weak_ptr<NavigationController> weak = weakAs<NavigationController>();
    bar_->setBackAction([weak] {
      if (auto self = weak.lock()) self->popViewControllerAnimated(true);
    });
    // Controllers may have been stacked before the bar existed, when navigationBarItemsChanged()
    // returns without effect, so the items are filled in here.
    navigationBarItemsChanged();
  }
  return bar_;
}

std::shared_ptr<Toolbar> NavigationController::toolbar() {
  if (!toolbar_) toolbar_ = std::make_shared<Toolbar>();
  return toolbar_;
}

bool NavigationController::visible() const {
  auto s = appearanceState();
  return isViewLoaded() && (s == AppearanceState::Appeared || s == AppearanceState::Appearing);
}

// A controller presented by this one wins over one presented by the top controller; with neither,
// the top itself is returned, or null for an empty stack.
std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  auto top = topViewController();
  if (auto p = presentedViewController()) return p;
  if (top)
    if (auto p = top->presentedViewController()) return p;
  return top;
}

void NavigationController::navigationBarItemsChanged() {
  if (!bar_) return;
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (auto& vc : stack_) items.push_back(vc->navigationItem());
  bar_->setItems(items);
}

// Content runs beneath a bar only if the top controller extends to that edge and the bar is
// translucent or opaque bars are included. Otherwise the bar's space is cut off: in a
// 480-point-high view, a bar at y 20 with height 44 gives a top inset of 64 and a content height
// of 416. The height never goes below zero.
Rect NavigationController::contentFrame() const {
  Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::mainScreen().bounds();
  auto top = topViewController();
  double topInset = 0, bottomInset = 0;
  if (!barHidden_ && bar_) {
    bool under = top && (top->edgesForExtendedLayout() & rect_edge::kTop) &&
                 (bar_->isTranslucent() || top->extendedLayoutIncludesOpaqueBars());
    if (!under) topInset = bar_->frame().maxY();
  }
  if (!toolbarHidden_ && toolbar_) {
    bool under = top && (top->edgesForExtendedLayout() & rect_edge::kBottom) &&
                 (toolbar_->isTranslucent() || top->extendedLayoutIncludesOpaqueBars());
    if (!under) bottomInset = Toolbar::kHeight;
  }
  return Rect(0, topInset, b.width(), std::max(0.0, b.height() - topInset - bottomInset));
}

void NavigationController::layoutBars() {
  if (!isViewLoaded()) return;
  auto v = viewIfLoaded();
  Rect b = v->bounds();
  double statusBar = Application::shared().isStatusBarHidden() ? 0 : DeviceProfile::current().statusBarHeight;
  // The bar sits under the status bar when the view starts at the top of the screen.
  Point origin = v->convertPointToView(Point{0, 0}, nullptr);
  // Only the part of the status bar that overlaps this view pushes the bar down. With a 20-point
  // status bar, a view starting at y 0 puts the bar at 20, one at y 5 puts it at 15, and one at y
  // 20 or lower puts it at 0.
  double barY = origin.y < statusBar ? statusBar - std::max(0.0, origin.y) : 0;
  auto bar = navigationBar();
  bar->setFrame(Rect(0, barY, b.width(), NavigationBar::kHeight));
  bar->setHidden(barHidden_);
  if (toolbar_) {
    toolbar_->setFrame(Rect(0, b.height() - Toolbar::kHeight, b.width(), Toolbar::kHeight));
    toolbar_->setHidden(toolbarHidden_);
  }
  // Must come after the bar is placed, since contentFrame() reads the bar's frame.
  if (shown_ && shown_->isViewLoaded()) shown_->viewIfLoaded()->setFrame(contentFrame());
}

void NavigationController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
  setView(v);
  v->addSubview(navigationBar());
  if (auto top = topViewController()) {
    // Filling the container is not an appearance change of its own, so the top view goes in under
    // suppression, at index 0 to stay behind the bar.
    AppearanceSuppression quiet;
    shown_ = top;
    top->view()->setFrame(contentFrame());
    v->insertSubview(top->view(), 0);
  }
  layoutBars();
}

void NavigationController::viewWillLayoutSubviews() { layoutBars(); }

// Reports the controller whose view is really in the container, which need not be the top of the
// stack while a change is being made.
std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
  if (shown_ && shown_->isViewLoaded() && isViewLoaded() && shown_->viewIfLoaded()->isDescendantOfView(viewIfLoaded().get()))
    return {shown_};
  return {};
}

namespace {
std::atomic<bool>& portraitOnlySwitch() {
  static auto* on = [] {
    // Allocated once and never freed, so the pointer held by the registered reset stays valid for
    // the life of the process.
    auto* made = new std::atomic<bool>(false);
    ProcessServices::add([made] { *made = false; });
    return made;
  }();
  return *on;
}
}  // namespace

void NavigationController::setPortraitOnly(bool portraitOnly) { portraitOnlySwitch() = portraitOnly; }
bool NavigationController::portraitOnly() { return portraitOnlySwitch(); }

unsigned NavigationController::supportedInterfaceOrientations() const {
  if (portraitOnlySwitch()) return orientation_mask::kPortrait;
  auto top = topViewController();
  return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  barHidden_ = hidden;
  layoutBars();
}

void NavigationController::setToolbarHidden(bool hidden, bool) {
  toolbarHidden_ = hidden;
  // The toolbar is created and attached the first time it is shown; later calls find its superview
  // set and only refresh items and layout.
  if (!hidden && isViewLoaded() && !toolbar()->superview()) viewIfLoaded()->addSubview(toolbar());
  if (!hidden && topViewController()) toolbar()->setItems(topViewController()->toolbarItems());
  layoutBars();
}

// Expects stack_ to be updated already and `from` to be the controller shown before the change.
// `removed` and `added` hold the differences, and their parent callbacks are split: the "will"
// half runs now, the "did" half in the completion, or at once when nothing on screen changes.
void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      const std::vector<std::shared_ptr<ViewController>>& removed,
                                      const std::vector<std::shared_ptr<ViewController>>& added) {
  auto self = sharedAs<NavigationController>();
  for (auto& vc : added) {
    if (vc->parentViewController().get() != this) addChildViewController(vc);
  }
  for (auto& vc : removed) {
    vc->setMovingFromParent(true);
    vc->willMoveToParentViewController(nullptr);
  }
  navigationBarItemsChanged();
  if (!isViewLoaded() || from == to) {
    // Nothing on screen changes: the stack is all there is.
    for (auto& vc : removed) {
      vc->removeFromParentViewController();
      vc->setMovingFromParent(false);
    }
    for (auto& vc : added) vc->didMoveToParentViewController(this);
    if (isViewLoaded() && to && shown_ != to) {
      shown_ = to;
      AppearanceSuppression quiet;
      to->view()->setFrame(contentFrame());
      viewIfLoaded()->insertSubview(to->view(), 0);
    }
    return;
  }
  // Captured once so that the begin calls here and the end calls in the completion stay paired,
  // even if visibility changes in between.
  bool onScreen = visible();
  if (to) to->view();  // loaded before anything appears or disappears
  if (to) to->setMovingToParent(std::find(added.begin(), added.end(), to) != added.end());
  if (onScreen && from) from->beginAppearanceTransition(false, animated);
  if (onScreen && to) to->beginAppearanceTransition(true, animated);
  if (to) {
    if (auto d = delegate()) d->willShowViewController(*this, *to, animated);
    AppearanceSuppression quiet;
    to->view()->setFrame(contentFrame());
    auto v = viewIfLoaded();
    auto fromView = from && from->isViewLoaded() ? from->viewIfLoaded() : nullptr;
    // The new view goes directly above the old one, which stays in place until the completion;
    // without an old view it goes just below the bar.
    if (fromView && fromView->superview() == v) v->insertSubviewAbove(to->view(), fromView);
    else v->insertSubviewBelow(to->view(), bar_);
  }
  shown_ = to;
  if (!toolbarHidden_ && toolbar_ && to) toolbar_->setItems(to->toolbarItems());
  // A count above zero makes the next stack change finish this transition first.
  transitioningCount_++;
  std::weak_ptr<NavigationController> weak = self;
  // The controllers are captured strongly, so popped ones survive until their end and parent
  // callbacks have run; the navigation controller itself is captured weakly.
  runTransition(animated, [weak, from, to, removed, added, onScreen, animated] {
    auto self = weak.lock();
    if (!self) return;
    self->transitioningCount_--;
    // The old view is left alone if its controller has become the shown one again.
    if (from && from != self->shown_ && from->isViewLoaded()) {
      AppearanceSuppression quiet;
      from->viewIfLoaded()->removeFromSuperview();
    }
    if (onScreen && from) from->endAppearanceTransition();
    if (onScreen && to) to->endAppearanceTransition();
    for (auto& vc : removed) {
      vc->removeFromParentViewController();
      vc->setMovingFromParent(false);
    }
    for (auto& vc : added) {
      vc->didMoveToParentViewController(self.get());
      vc->setMovingToParent(false);
    }
    if (to)
      if (auto d = self->delegate()) d->didShowViewController(*self, *to, animated);
    Application::shared().updateStatusBarFromViewControllers();
  });
}

// Nulls and repeats are dropped, keeping the first occurrence. From [A,B,C], a request for
// [A,D,null,A] becomes [A,D]: B and C are removed, D is added, and the transition runs from C to
// D.
void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  std::vector<std::shared_ptr<ViewController>> clean;
  for (auto& vc : controllers)
    if (vc && std::find(clean.begin(), clean.end(), vc) == clean.end()) clean.push_back(vc);
  if (transitioningCount_ > 0) completePendingTransitions();
  auto from = shown_;
  std::vector<std::shared_ptr<ViewController>> removed, added;
  for (auto& vc : stack_)
    if (std::find(clean.begin(), clean.end(), vc) == clean.end()) removed.push_back(vc);
  for (auto& vc : clean)
    if (std::find(stack_.begin(), stack_.end(), vc) == stack_.end()) added.push_back(vc);
  stack_ = clean;
  transition(from, topViewController(), animated, removed, added);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
  if (!vc) return;
  if (std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) {
    APP_LOG("ui", "Pushing the same view controller instance more than once is not supported " + vc->describe());
    return;
  }
  if (auto tab = std::dynamic_pointer_cast<NavigationController>(vc)) {
    APP_LOG("ui", "Pushing a navigation controller is not supported");
    return;
  }
  if (transitioningCount_ > 0) completePendingTransitions();
  auto from = shown_;
  stack_.push_back(vc);
  transition(from, vc, animated, {}, {vc});
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  // The root is never popped; a stack of one or none returns null and changes nothing.
  if (stack_.size() < 2) return nullptr;
  if (transitioningCount_ > 0) completePendingTransitions();
  auto popped = stack_.back();
  auto from = shown_;
  stack_.pop_back();
  transition(from, topViewController(), animated, {popped}, {});
  return popped;
}

// Pops everything above `vc`: from [A,B,C,D], popping to B returns [C,D] in stack order. If `vc`
// is absent or already on top, the result is empty and no transition starts.
std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated) {
  auto it = std::find(stack_.begin(), stack_.end(), vc);
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  if (transitioningCount_ > 0) completePendingTransitions();
  // Copied before the erase, which would otherwise drop the stack's references to these
  // controllers.
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
  auto from = shown_;
  stack_.erase(it + 1, stack_.end());
  transition(from, topViewController(), animated, popped, {});
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.empty()) return {};
  return popToViewController(stack_.front(), animated);
}

}  // namespace platform::ui
