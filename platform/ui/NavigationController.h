#pragma once
// A navigation controller: a stack of view controllers under a navigation bar.
// A push or pop gives the leaving controller will/did disappear and the coming
// one will/did appear, finishing as every transition does (0.35 s animated,
// next turn of the run loop not animated).
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Bars.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class NavigationController;

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShowViewController(NavigationController&, ViewController&, bool animated) { (void)animated; }
  virtual void didShowViewController(NavigationController&, ViewController&, bool animated) { (void)animated; }
};

class NavigationController : public ViewController {
 public:
  NavigationController();
  static std::shared_ptr<NavigationController> initWithRootViewController(std::shared_ptr<ViewController> root);
  static std::shared_ptr<NavigationController> create() { return std::make_shared<NavigationController>(); }

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
  std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
  // The top controller, or what it presents.
  std::shared_ptr<ViewController> visibleViewController() const;

  void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  // Null when only the root is left.
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                   bool animated);

  std::shared_ptr<NavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  std::shared_ptr<Toolbar> toolbar();
  bool isToolbarHidden() const { return toolbarHidden_; }
  void setToolbarHidden(bool hidden, bool animated = false);

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

  // Where the top controller's view goes.
  Rect contentFrame() const;

  void loadView() override;
  void viewWillLayoutSubviews() override;
  std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override { return topViewController(); }
  std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const override { return topViewController(); }
  unsigned supportedInterfaceOrientations() const override;
  // A process-wide switch an application sets: every navigation controller
  // answers portrait only (orientation_mask::kPortrait). Off by default and
  // after a process start-over.
  static void setPortraitOnly(bool portraitOnly);
  static bool portraitOnly();

  // Items or titles of the stack changed.
  void navigationBarItemsChanged();

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

 private:
  void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                  bool animated, const std::vector<std::shared_ptr<ViewController>>& removed,
                  const std::vector<std::shared_ptr<ViewController>>& added);
  void layoutBars();
  bool visible() const;

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  std::shared_ptr<Toolbar> toolbar_;
  bool barHidden_ = false;
  bool toolbarHidden_ = true;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
  std::shared_ptr<ViewController> shown_;  // whose view is in the container
  int transitioningCount_ = 0;
};

}  // namespace platform::ui
