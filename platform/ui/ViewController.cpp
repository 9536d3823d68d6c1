/*
 * Takes a controller through loading its view, appearing and disappearing, joining a parent, and
 * being presented or dismissed modally. Appearance is a four-state machine moved by a begin call
 * and an end call, and parents pass both down to children whose views lie inside their own. Modal
 * calls start the appearance changes at once and hand the rest, as a closure, to a process-wide
 * list that the run loop or completePendingTransitions finishes. A shared counter silences
 * window-driven callbacks while a transition moves views itself. The shared state has no locks, so
 * calls belong on the main run loop's thread.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Bars.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

std::string demangledName(const std::type_info& info);

namespace {
// A count rather than a flag, so nested AppearanceSuppression scopes work: with two alive the
// value is 2, and callbacks resume when the outer one brings it back to 0.
int& suppression() {
  static int n = 0;
  return n;
}

struct Transition {
  // Run loop closures carry this id instead of a pointer or index, because the list may grow,
  // shrink or be emptied before they run.
  std::uint64_t id;
  RunLoop::WorkId work;
  std::function<void()> finish;
};
struct Transitions {
  std::vector<Transition> list;
  std::uint64_t next = 1;
};
// Allocated on first use and not freed, so the list stays valid for callbacks that run late. The
// registered cleanup cancels queued work and moves the entries to a local first, so closures
// destroyed there see an empty list. The id counter is left alone, so old ids are not reused.
Transitions& transitions() {
  static Transitions* t = [] {
    auto* s = new Transitions();
    ProcessServices::add([s] {
      for (auto& tr : s->list) RunLoop::main().cancel(tr.work);
      auto old = std::move(s->list);
      s->list.clear();
    });
    return s;
  }();
  return *t;
}

void runFinish(std::uint64_t id) {
  auto& t = transitions();
  auto it = std::find_if(t.list.begin(), t.list.end(), [id](const Transition& x) { return x.id == id; });
  // An unknown id means the transition was already finished or dropped, which makes a late run
  // loop call harmless.
  if (it == t.list.end()) return;
  // The closure is moved out and its entry erased before the call, because finishing may start
  // another transition, and that push could invalidate the iterator.
  auto fn = std::move(it->finish);
  t.list.erase(it);
  if (fn) fn();
}
}  // namespace

ViewController::AppearanceSuppression::AppearanceSuppression() { ++suppression(); }
ViewController::AppearanceSuppression::~AppearanceSuppression() { --suppression(); }

ViewController::ViewController() {
  NotificationCenter::defaultCenter().addObserver(this, kApplicationDidReceiveMemoryWarningNotification, nullptr,
                                                  [this](const Notification&) { didReceiveMemoryWarning(); });
}

ViewController::~ViewController() {
  NotificationCenter::defaultCenter().removeObserver(this);
  // Weak pointers to this controller have expired by now, so a back pointer that locks to null is
  // stale and is cleared. If the view has since gone to another live controller, the lock succeeds
  // and that link stays.
  if (view_ && view_->viewController_.lock().get() == nullptr) view_->viewController_.reset();
}

std::string ViewController::describe() const { return "<" + demangledName(typeid(*this)) + ">"; }

// ---- view ----

std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    // Holds a reference across the overridable loadView and viewDidLoad, which could otherwise
    // drop the last one.
    auto keep = sharedAs<ViewController>();
    // view_ is still null while loadView runs, so an override must call setView before it asks for
    // view(), or loading starts again. If an override sets nothing, a plain view takes its place,
    // and viewDidLoad can rely on having one.
    loadView();
    if (!view_) setView(std::make_shared<View>(Screen::mainScreen().bounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view's back pointer is cleared only if it still names this controller, so a view
  // already handed to another one keeps its new owner.
  if (view_ && view_->viewController_.lock().get() == this) view_->viewController_.reset();
  view_ = std::move(view);
  if (view_) view_->viewController_ = weakAs<ViewController>();
}

void ViewController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
  setView(v);
}

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  // Items that don't exist yet are not created here; they pick up title_ when first asked for. The
  // navigation item follows each title change, while a tab item that already has a title keeps it:
  // one titled "Home" stays "Home" after setTitle("Inbox").
  if (navigationItem_) navigationItem_->setTitle(title);
  if (tabBarItem_ && tabBarItem_->title().empty()) tabBarItem_->setTitle(title);
  if (auto nav = navigationController()) nav->navigationBarItemsChanged();
  if (auto tab = tabBarController()) tab->tabItemsChanged();
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = NavigationItem::initWithTitle(title_);
  return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = TabBarItem::initWithTitle(title_, nullptr, 0);
  return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
  tabBarItem_ = std::move(item);
  if (auto tab = tabBarController()) tab->tabItemsChanged();
}

// ---- containment ----

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  if (!child || child.get() == this) return;
  if (child->parentViewController().get() == this) return;
  // A child has one parent at a time, so it leaves the old one first and gets
  // didMoveToParentViewController(nullptr) before the new willMove call. During that willMove call
  // parentViewController() is still null, as the link is set last.
  if (child->parentViewController()) child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  children_.push_back(child);
  child->parent_ = weakAs<ViewController>();
}

void ViewController::removeFromParentViewController() {
  auto parent = parentViewController();
  if (!parent) return;
  // The parent's list may hold the last strong reference, so without this one the erase could
  // destroy the controller before its parent link is reset and the callback is made.
  auto keep = sharedAs<ViewController>();
  auto& v = parent->children_;
  v.erase(std::remove(v.begin(), v.end(), keep), v.end());
  parent_.reset();
  didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // The search starts at the parent, so a navigation controller does not find itself, and with
  // nested ones the nearest wins.
  for (auto p = parentViewController(); p; p = p->parentViewController())
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (auto p = parentViewController(); p; p = p->parentViewController())
    if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
  return nullptr;
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
  // The chain goes from the controller to the view that contains its own view, and falls back to
  // the parent controller when the view is not loaded or has no superview.
  if (view_) {
    if (auto s = view_->superview()) return s;
  }
  if (auto p = parentViewController()) return p;
  return nullptr;
}

std::shared_ptr<Window> ViewController::responderWindow() const { return view_ ? view_->window() : nullptr; }

// ---- appearance ----

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const {
  std::vector<std::shared_ptr<ViewController>> out;
  // No children follow when forwarding is turned off or the view isn't loaded. Reading c->view_
  // directly keeps this check from loading a child's view.
  if (!shouldAutomaticallyForwardAppearanceMethods() || !view_) return out;
  for (auto& c : children_)
    if (c->view_ && c->view_->isDescendantOfView(view_.get())) out.push_back(c);
  return out;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  auto keep = sharedAs<ViewController>();
  if (appearing) {
    // A repeated begin in the same direction does nothing, so callbacks are not doubled. A begin
    // in the other direction is accepted midway: Appearing goes to Disappearing, and the following
    // end gives viewDidDisappear with no viewDidAppear.
    if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
    // Loads the view before the state changes, so viewDidLoad comes ahead of viewWillAppear.
    view();
    appearance_ = AppearanceState::Appearing;
    appearanceAnimated_ = animated;
    viewWillAppear(animated);
  } else {
    if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
    appearance_ = AppearanceState::Disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  for (auto& c : appearanceChildren()) c->beginAppearanceTransition(appearing, animated);
}

// Finishes whichever direction was begun last, with the animated flag stored at that time. In a
// settled state it returns without callbacks, so a surplus or late end is harmless. The controller
// hears its own callback before its children do.
void ViewController::endAppearanceTransition() {
  auto keep = sharedAs<ViewController>();
  if (appearance_ == AppearanceState::Appearing) {
    appearance_ = AppearanceState::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == AppearanceState::Disappearing) {
    appearance_ = AppearanceState::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  for (auto& c : appearanceChildren()) c->endAppearanceTransition();
  // Children whose views left with the parent's view still need their end.
  for (auto& c : children_)
    if (c->appearance_ == AppearanceState::Appearing || c->appearance_ == AppearanceState::Disappearing)
      if (appearance_ == AppearanceState::Disappeared && c->appearance_ == AppearanceState::Disappearing)
        c->endAppearanceTransition();
}

// Covers a child whose view is put into or taken out of a window outside a managed transition. It
// acts only when the parent forwards appearance, and on entry only when the parent is itself
// appearing or has appeared; otherwise the parent's own transition will bring the child along.
void ViewController::viewWillMoveToWindow(Window* window) {
  if (suppression() > 0) return;
  auto parent = parentViewController();
  if (!parent || !parent->shouldAutomaticallyForwardAppearanceMethods()) return;
  auto ps = parent->appearance_;
  if (window && (ps == AppearanceState::Appeared || ps == AppearanceState::Appearing)) {
    beginAppearanceTransition(true, false);
    autoAppearance_ = true;
  } else if (!window && (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing)) {
    beginAppearanceTransition(false, false);
    autoAppearance_ = true;
  }
}

void ViewController::viewDidMoveToWindow() {
  // Ends only what viewWillMoveToWindow began, leaving a transition started by a container or a
  // presentation to its own end call.
  if (!autoAppearance_) return;
  autoAppearance_ = false;
  endAppearanceTransition();
}

// ---- transitions ----

void ViewController::runTransition(bool animated, std::function<void()> finish) {
  auto& t = transitions();
  std::uint64_t id = t.next++;
  // An unanimated transition stores 0 as its work id, meaning there is nothing to cancel. Its
  // closure is posted after the entry is in the list, so runFinish can find it.
  RunLoop::WorkId work =
      animated ? RunLoop::main().postAfter(kTransitionDuration, [id] { runFinish(id); }) : 0;
  t.list.push_back({id, work, std::move(finish)});
  if (!animated) RunLoop::main().post([id] { runFinish(id); });
}

void ViewController::completePendingTransitions() {
  // Takes the oldest entry afresh on each pass, since a completion may start another transition;
  // that one is finished too before the loop ends. A posted unanimated closure isn't cancelled,
  // but later finds its id gone.
  for (;;) {
    auto& t = transitions();
    if (t.list.empty()) return;
    auto id = t.list.front().id;
    if (t.list.front().work) RunLoop::main().cancel(t.list.front().work);
    runFinish(id);
  }
}

// Presentations are recorded on the topmost ancestor: a controller inside a navigation controller
// inside a tab bar controller presents from the tab bar controller.
std::shared_ptr<ViewController> ViewController::presentationAnchor() {
  auto vc = sharedAs<ViewController>();
  while (auto p = vc->parentViewController()) vc = p;
  return vc;
}

// Looks at this controller and then its ancestors, so a child of a presented container also finds
// the presenter.
std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  for (auto vc = sharedAs<ViewController>(); vc; vc = vc->parentViewController())
    if (auto p = vc->presenting_.lock()) return p;
  return nullptr;
}

namespace {
// With these four styles the presenter stays on screen and gets no appearance callbacks; the
// others have its view removed once the presentation ends.
bool coversPresenter(ModalPresentationStyle s) {
  return s != ModalPresentationStyle::OverFullScreen && s != ModalPresentationStyle::OverCurrentContext &&
         s != ModalPresentationStyle::Custom && s != ModalPresentationStyle::Popover;
}
}  // namespace

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           Completion completion) {
  if (!vc) return;
  auto anchor = presentationAnchor();
  // The refusals come before any state changes, so a refused call leaves both controllers as they
  // were, and its completion is not called.
  if (vc == anchor || vc->presenting_.lock() || vc->parentViewController()) {
    APP_LOG("ui", "Application tried to present modally an active controller " + vc->describe() + ".");
    return;
  }
  if (anchor->presented_) {
    APP_LOG("ui", "Warning: Attempt to present " + vc->describe() + " on " + anchor->describe() +
                      " which is already presenting " + anchor->presented_->describe());
    return;
  }
  if (anchor->transitioning_) {
    APP_LOG("ui", "Warning: Attempt to present " + vc->describe() + " on " + anchor->describe() +
                      " while a presentation is in progress!");
    return;
  }
  auto window = anchor->isViewLoaded() ? anchor->view_->window() : nullptr;
  if (!window) {
    APP_LOG("ui", "Warning: Attempt to present " + vc->describe() + " on " + anchor->describe() +
                      " whose view is not in the window hierarchy!");
    return;
  }
  auto keep = anchor;
  // The links and flags are set before view() can run viewDidLoad, so code there sees
  // isBeingPresented() as true, and an attempt to present from the new controller is refused as
  // already in progress.
  anchor->presented_ = vc;
  vc->presenting_ = anchor;
  vc->presentationWindow_ = window;
  vc->beingPresented_ = true;
  vc->transitioning_ = anchor->transitioning_ = true;
  bool covers = coversPresenter(vc->presentationStyle_);
  auto v = vc->view();
  v->setFrame(window->bounds());
  v->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
  if (covers) anchor->beginAppearanceTransition(false, animated);
  vc->beginAppearanceTransition(true, animated);
  {
    // Both sides had their begin calls above, so adding the view must not trigger a second set for
    // child controllers.
    AppearanceSuppression quiet;
    window->addSubview(v);
  }
  std::weak_ptr<ViewController> weakAnchor = anchor;
  // The closure owns the presented controller but holds the presenter weakly. The value of covers
  // is captured, so changing the style midway can't leave the presenter's begin without its end.
  runTransition(animated, [weakAnchor, vc, covers, completion] {
    auto anchor = weakAnchor.lock();
    if (covers && anchor) {
      if (anchor->isViewLoaded() && anchor->presented_ == vc) {
        AppearanceSuppression quiet;
        anchor->view_->removeFromSuperview();
      }
      anchor->endAppearanceTransition();
    }
    vc->endAppearanceTransition();
    vc->beingPresented_ = false;
    vc->transitioning_ = false;
    if (anchor) anchor->transitioning_ = false;
    Application::shared().updateStatusBarFromViewControllers();
    if (completion) completion();
  });
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
  std::shared_ptr<ViewController> target;
  // Picks the controller whose presentation goes away. If A presents B and B presents C, a call on
  // A removes B and C, while a call on B or on C removes C alone.
  if (presented_) {
    target = sharedAs<ViewController>();
  } else if (auto p = presentingViewController()) {
    target = p;
  } else if (auto anchor = presentationAnchor(); anchor->presented_) {
    target = anchor;
  }
  if (!target || !target->presented_) {
    APP_LOG("ui", "nothing to dismiss from " + describe());
    return;
  }
  if (target->transitioning_ || target->presented_->transitioning_) {
    APP_LOG("ui", "Warning: Attempt to dismiss from view controller " + target->describe() +
                      " while a presentation or dismiss is in progress!");
    return;
  }
  std::vector<std::shared_ptr<ViewController>> chain;
  // Gathers everything stacked above the target, nearest first. The strong references keep these
  // controllers alive after the presented_ links are reset in the closure.
  for (auto c = target->presented_; c; c = c->presented_) chain.push_back(c);
  auto window = chain.front()->presentationWindow_.lock();
  bool covers = coversPresenter(chain.front()->presentationStyle_);
  chain.front()->beingDismissed_ = true;
  target->transitioning_ = true;
  for (auto& c : chain) c->transitioning_ = true;
  // The topmost controller starts disappearing first: with B and C in the chain, C and then B.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->beginAppearanceTransition(false, animated);
  if (covers) {
    // A covering presentation took the target's view out of the window, so it goes back now,
    // resized in case the window changed, and beneath the outgoing view so that it shows as that
    // view leaves.
    if (window && target->isViewLoaded() && !target->view_->superview()) {
      AppearanceSuppression quiet;
      auto below = chain.front()->isViewLoaded() ? chain.front()->view_ : nullptr;
      target->view_->setFrame(window->bounds());
      if (below && below->superview() == window) window->insertSubviewBelow(target->view_, below);
      else window->addSubview(target->view_);
    }
    target->beginAppearanceTransition(true, animated);
  }
  runTransition(animated, [target, chain, covers, completion] {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      auto& c = *it;
      if (c->isViewLoaded()) {
        AppearanceSuppression quiet;
        c->view_->removeFromSuperview();
      }
      c->endAppearanceTransition();
      c->presenting_.reset();
      // The links are broken top down, and the flags are cleared before completion runs, so a
      // completion may present again from the target.
      c->presented_.reset();
      c->beingDismissed_ = false;
      c->transitioning_ = false;
    }
    target->presented_.reset();
    if (covers) target->endAppearanceTransition();
    target->transitioning_ = false;
    Application::shared().updateStatusBarFromViewControllers();
    if (completion) completion();
  });
}

// ---- orientation, status bar, layout guides ----

unsigned ViewController::supportedInterfaceOrientations() const {
  return DeviceProfile::current().idiom == DeviceProfile::Idiom::Pad ? orientation_mask::kAll
                                                                     : orientation_mask::kAllButUpsideDown;
}

void ViewController::setNeedsStatusBarAppearanceUpdate() { Application::shared().updateStatusBarFromViewControllers(); }

double ViewController::topLayoutGuideLength() const {
  double len = Application::shared().isStatusBarHidden() ? 0 : DeviceProfile::current().statusBarHeight;
  // The bar counts only when a navigation controller is among the ancestors and shows it; a
  // controller outside one gets just the status bar height, or 0 when that is hidden.
  if (auto nav = navigationController())
    if (!nav->isNavigationBarHidden()) len += NavigationBar::kHeight;
  return len;
}

double ViewController::bottomLayoutGuideLength() const {
  double len = 0;
  if (auto tab = tabBarController()) len += TabBar::kHeight;
  if (auto nav = navigationController())
    if (!nav->isToolbarHidden()) len += Toolbar::kHeight;
  return len;
}

}  // namespace platform::ui
