#pragma once
// View controllers: a view loaded on first use, appearance callbacks, child
// controllers, modal presentation, orientation and status bar preferences.
//
// Transitions finish on the run loop's clock: 0.35 s after they start when
// animated, on the next turn of the run loop when not. Presenting over a
// controller that already presents (or while a transition runs, or from a
// controller whose view is not in a window) is refused with a log line, as on
// the platform; dismissing when nothing is presented does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform::ui {

class NavigationController;
class TabBarController;
class NavigationItem;
class TabBarItem;
class BarButtonItem;

enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, CurrentContext, Custom, OverFullScreen, OverCurrentContext, Popover };
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

namespace rect_edge {
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kTop = 1;
inline constexpr unsigned kLeft = 2;
inline constexpr unsigned kBottom = 4;
inline constexpr unsigned kRight = 8;
inline constexpr unsigned kAll = 15;
}  // namespace rect_edge

class ViewController : public Responder {
 public:
  static constexpr double kTransitionDuration = 0.35;
  enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

  ViewController();
  ~ViewController() override;
  static std::shared_ptr<ViewController> create() { return std::make_shared<ViewController>(); }
  virtual std::string describe() const;

  // ---- the view ----
  std::shared_ptr<View> view();
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);
  // Makes the view; the default is a plain view over the main screen.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { (void)animated; }
  virtual void viewDidAppear(bool animated) { (void)animated; }
  virtual void viewWillDisappear(bool animated) { (void)animated; }
  virtual void viewDidDisappear(bool animated) { (void)animated; }
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}
  AppearanceState appearanceState() const { return appearance_; }

  // ---- identity and items ----
  const std::string& title() const { return title_; }
  virtual void setTitle(const std::string& title);
  std::shared_ptr<NavigationItem> navigationItem();
  std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item);
  const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
  void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items) { toolbarItems_ = std::move(items); }
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool h) { hidesBottomBarWhenPushed_ = h; }

  // ---- containment ----
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  // Calls the child's willMoveToParentViewController(this); the caller adds its
  // view and calls didMoveToParentViewController(this).
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  // Calls didMoveToParentViewController(nullptr) on this controller.
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
  virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;
  bool isMovingToParentViewController() const { return movingTo_; }
  bool isMovingFromParentViewController() const { return movingFrom_; }

  // ---- presentation ----
  using Completion = std::function<void()>;
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             Completion completion = nullptr);
  void dismissViewControllerAnimated(bool animated, Completion completion = nullptr);
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const;
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }
  ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
  ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
  bool definesPresentationContext() const { return definesPresentationContext_; }
  void setDefinesPresentationContext(bool d) { definesPresentationContext_ = d; }

  // ---- appearance forwarding ----
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

  // ---- orientation and status bar ----
  virtual unsigned supportedInterfaceOrientations() const;
  virtual bool shouldAutorotate() const { return true; }
  virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const { return InterfaceOrientation::Portrait; }
  InterfaceOrientation interfaceOrientation() const { return Application::shared().statusBarOrientation(); }
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
  virtual bool prefersStatusBarHidden() const { return false; }
  virtual std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const { return nullptr; }
  virtual std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const { return nullptr; }
  void setNeedsStatusBarAppearanceUpdate();

  // ---- layout ----
  unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(unsigned e) { edgesForExtendedLayout_ = e; }
  bool extendedLayoutIncludesOpaqueBars() const { return extendedIncludesOpaque_; }
  void setExtendedLayoutIncludesOpaqueBars(bool e) { extendedIncludesOpaque_ = e; }
  // Kept for callers; the stand-in does not move scroll view insets.
  bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool a) { adjustsInsets_ = a; }
  // How far the top and bottom bars reach over this controller's view.
  double topLayoutGuideLength() const;
  double bottomLayoutGuideLength() const;

  std::shared_ptr<Responder> nextResponder() const override;

  // While alive, views entering or leaving a window give their controllers no
  // appearance callbacks of their own (a managed transition gives them).
  struct AppearanceSuppression {
    AppearanceSuppression();
    ~AppearanceSuppression();
  };
  // Runs every transition still in flight at once (their callbacks and completions).
  static void completePendingTransitions();
  // Whether a transition of this controller (presentation, dismissal, push, pop) runs.
  bool isInTransition() const { return transitioning_; }

  // Called by the view of this controller.
  void viewWillMoveToWindow(class Window* window);
  void viewDidMoveToWindow();

 protected:
  std::shared_ptr<Window> responderWindow() const override;
  // The children that follow this controller's appearance: by default those
  // whose views are in this controller's view.
  virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;
  // Runs `finish` when a transition of this controller ends (see above).
  void runTransition(bool animated, std::function<void()> finish);
  std::shared_ptr<ViewController> presentationAnchor();
  void setMovingToParent(bool v) { movingTo_ = v; }
  void setMovingFromParent(bool v) { movingFrom_ = v; }

 private:
  friend class NavigationController;
  friend class TabBarController;
  std::shared_ptr<View> view_;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
  bool hidesBottomBarWhenPushed_ = false;
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::weak_ptr<Window> presentationWindow_;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  bool transitioning_ = false;
  bool movingTo_ = false;
  bool movingFrom_ = false;
  ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
  ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
  bool definesPresentationContext_ = false;
  AppearanceState appearance_ = AppearanceState::Disappeared;
  bool appearanceAnimated_ = false;
  bool autoAppearance_ = false;
  unsigned edgesForExtendedLayout_ = rect_edge::kAll;
  bool extendedIncludesOpaque_ = false;
  bool adjustsInsets_ = true;
};

}  // namespace platform::ui
