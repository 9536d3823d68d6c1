#pragma once
// A tab bar controller: one child shown at a time, chosen on its tab bar.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Bars.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class TabBarController;

class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual std::optional<bool> shouldSelectViewController(TabBarController&, ViewController&) { return std::nullopt; }
  virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
 public:
  TabBarController();
  ~TabBarController() override;
  static std::shared_ptr<TabBarController> create() { return std::make_shared<TabBarController>(); }

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
  // -1 when there are no controllers.
  long selectedIndex() const { return selected_; }
  // Chosen by the program: the delegate is not asked.
  void setSelectedIndex(long index);
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);
  std::shared_ptr<TabBar> tabBar();
  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }
  // The user chose a tab: the delegate may refuse, then hears of it.
  void userSelectedIndex(long index);
  Rect contentFrame() const;

  void loadView() override;
  void viewWillLayoutSubviews() override;
  std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override { return selectedViewController(); }
  std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const override { return selectedViewController(); }
  void tabItemsChanged();

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

 private:
  void show(long index);
  class BarDelegate;
  std::vector<std::shared_ptr<ViewController>> controllers_;
  long selected_ = -1;
  std::shared_ptr<TabBar> tabBar_;
  std::shared_ptr<BarDelegate> barDelegate_;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
  std::shared_ptr<ViewController> shown_;
};

}  // namespace platform::ui
