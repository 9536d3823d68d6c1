/*
 * Shows one of several child view controllers above a tab bar. A tap arrives through BarDelegate
 * at userSelectedIndex, which asks the delegate and then joins the path of setSelectedIndex, while
 * selection from code skips the delegate. Both end in show, which swaps the child views. selected_
 * is the chosen index and shown_ the controller whose view is installed; they may differ until the
 * view loads, and selected_ must be set before show because contentFrame reads it.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace platform::ui {

class TabBarController::BarDelegate : public TabBarDelegate {
 public:
  explicit BarDelegate(TabBarController* owner) : owner_(owner) {}
  void didSelectItem(TabBar&, TabBarItem& item) override {
    if (!owner_) return;
    // Matched by identity of the item, so an item that belongs to no current controller is
    // ignored.
    for (size_t i = 0; i < owner_->controllers_.size(); ++i)
      if (owner_->controllers_[i]->tabBarItem().get() == &item) {
        owner_->userSelectedIndex(static_cast<long>(i));
        return;
      }
  }
  TabBarController* owner_;
};

TabBarController::TabBarController() : barDelegate_(std::make_shared<BarDelegate>(this)) {}

// The bar and its delegate object are shared and may outlive the controller, so the back pointer
// is cleared.
TabBarController::~TabBarController() { barDelegate_->owner_ = nullptr; }

std::shared_ptr<TabBar> TabBarController::tabBar() {
  if (!tabBar_) {
    Rect s = Screen::mainScreen().bounds();
    tabBar_ = std::make_shared<TabBar>(Rect(0, s.height() - TabBar::kHeight, s.width(), TabBar::kHeight));
    tabBar_->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleTopMargin);
    tabBar_->setDelegate(barDelegate_);
    // Needs tabBar_ to be set already, since it returns at once without a bar.
    tabItemsChanged();
  }
  return tabBar_;
}

void TabBarController::tabItemsChanged() {
  if (!tabBar_) return;
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& vc : controllers_) items.push_back(vc->tabBarItem());
  tabBar_->setItems(items);
  if (selected_ >= 0 && selected_ < static_cast<long>(items.size())) tabBar_->setSelectedItem(items[static_cast<size_t>(selected_)]);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  if (selected_ < 0 || selected_ >= static_cast<long>(controllers_.size())) return nullptr;
  return controllers_[static_cast<size_t>(selected_)];
}

Rect TabBarController::contentFrame() const {
  Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::mainScreen().bounds();
  auto vc = selectedViewController();
  // The content runs beneath the bar if the controller extends to the bottom edge and the bar is
  // translucent or opaque bars are accepted. Otherwise the bar's height is taken off, down to zero
  // at the least.
  bool under = vc && (vc->edgesForExtendedLayout() & rect_edge::kBottom) && tabBar_ &&
               (tabBar_->isTranslucent() || vc->extendedLayoutIncludesOpaqueBars());
  if (under || !tabBar_ || tabBar_->isHidden()) return b;
  return Rect(0, 0, b.width(), std::max(0.0, b.height() - TabBar::kHeight));
}

void TabBarController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
  setView(v);
  auto bar = tabBar();
  Rect b = v->bounds();
  bar->setFrame(Rect(0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight));
  v->addSubview(bar);
  if (auto vc = selectedViewController()) {
    AppearanceSuppression quiet;
    shown_ = vc;
    vc->view()->setFrame(contentFrame());
    // Index 0 puts the content behind the bar added just before.
    v->insertSubview(vc->view(), 0);
  }
}

void TabBarController::viewWillLayoutSubviews() {
  if (shown_ && shown_->isViewLoaded()) shown_->viewIfLoaded()->setFrame(contentFrame());
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
  if (shown_ && shown_->isViewLoaded() && isViewLoaded() && shown_->viewIfLoaded()->isDescendantOfView(viewIfLoaded().get()))
    return {shown_};
  return {};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
  for (auto& vc : controllers_)
    if (std::find(controllers.begin(), controllers.end(), vc) == controllers.end()) {
      // Leaving children are told before their views go and are detached last. A visible one also
      // gets its disappearance calls around the removal.
      vc->willMoveToParentViewController(nullptr);
      if (vc == shown_ && vc->isViewLoaded()) {
        bool on = appearanceState() == AppearanceState::Appeared;
        if (on) vc->beginAppearanceTransition(false, false);
        AppearanceSuppression quiet;
        vc->viewIfLoaded()->removeFromSuperview();
        if (on) vc->endAppearanceTransition();
        shown_.reset();
      }
      vc->removeFromParentViewController();
    }
  // Taken while controllers_ still holds the old list that selected_ refers to.
  auto previous = selectedViewController();
  controllers_.clear();
  for (auto& vc : controllers) {
    if (!vc) continue;
    if (vc->parentViewController().get() != this) {
      addChildViewController(vc);
      vc->didMoveToParentViewController(this);
    }
    controllers_.push_back(vc);
  }
  // The selection follows the controller, not the number: with B chosen in A, B, C, a new list C,
  // B selects index 1. If B is gone the first one is chosen, and an empty list gives -1.
  long index = 0;
  if (previous) {
    auto it = std::find(controllers_.begin(), controllers_.end(), previous);
    if (it != controllers_.end()) index = it - controllers_.begin();
  }
  selected_ = controllers_.empty() ? -1 : index;
  tabItemsChanged();
  show(selected_);
}

void TabBarController::setSelectedIndex(long index) {
  if (index < 0 || index >= static_cast<long>(controllers_.size())) return;
  // Stored even before the view is loaded, when show does nothing; loadView picks it up later.
  selected_ = index;
  if (tabBar_) tabBar_->setSelectedItem(controllers_[static_cast<size_t>(index)]->tabBarItem());
  show(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& vc) {
  auto it = std::find(controllers_.begin(), controllers_.end(), vc);
  if (it != controllers_.end()) setSelectedIndex(it - controllers_.begin());
}

void TabBarController::userSelectedIndex(long index) {
  if (index < 0 || index >= static_cast<long>(controllers_.size())) return;
  auto self = sharedAs<TabBarController>();
  // Own references to this controller and the child, because the delegate may replace the list or
  // let go of the controller during its calls.
  auto vc = controllers_[static_cast<size_t>(index)];
  if (auto d = delegate())
    if (!d->shouldSelectViewController(*this, *vc).value_or(true)) {
      // After a refusal the bar's selection is put back to the current tab.
      if (tabBar_) tabBar_->setSelectedItem(selectedViewController() ? selectedViewController()->tabBarItem() : nullptr);
      return;
    }
  // Choosing the shown tab of a navigation controller takes it back to its root.
  if (index == selected_)
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) nav->popToRootViewControllerAnimated(true);
  setSelectedIndex(index);
  if (auto d = delegate()) d->didSelectViewController(*this, *vc);
}

void TabBarController::show(long index) {
  if (!isViewLoaded()) return;
  auto to = index >= 0 && index < static_cast<long>(controllers_.size()) ? controllers_[static_cast<size_t>(index)] : nullptr;
  auto from = shown_;
  if (from == to) return;
  bool on = appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
  // Loads the view before the appearance calls start.
  if (to) to->view();
  if (on && from) from->beginAppearanceTransition(false, false);
  if (on && to) to->beginAppearanceTransition(true, false);
  {
    // The appearance calls are made explicitly around this block, both begins before the swap and
    // both ends after it, so the view moves inside are covered by the suppression.
    AppearanceSuppression quiet;
    if (from && from->isViewLoaded()) from->viewIfLoaded()->removeFromSuperview();
    shown_ = to;
    if (to) {
      to->view()->setFrame(contentFrame());
      viewIfLoaded()->insertSubviewBelow(to->view(), tabBar_);
    }
  }
  if (on && from) from->endAppearanceTransition();
  if (on && to) to->endAppearanceTransition();
  Application::shared().updateStatusBarFromViewControllers();
}

}  // namespace platform::ui
