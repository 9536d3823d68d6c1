#pragma once
// The module's own tab bar, laid over the system one: one JQTabButton per
// tab item, in the order added, each (i × W ÷ n, 0, W ÷ n, H) with tag i,
// where n counts every subview of the bar. A touch down on a button selects
// it, telling the delegate first (from the selected button's tag, 0 before
// any, to the button's). The first button added is selected at once.
// Delegates are held weakly. Main thread.
#include <memory>
#include <vector>

#include "platform/ui/Bars.h"
#include "platform/ui/View.h"
#include "share-module/main/tabbar/JQTabButton.h"

class JQTabBar;

// Every method is optional.
class JQTabDelegate {
 public:
  virtual ~JQTabDelegate() = default;
  virtual void TabBar(JQTabBar& tabBar, int from, int to) {
    (void)tabBar;
    (void)from;
    (void)to;
  }
};

class MidButtonDelegate {
 public:
  virtual ~MidButtonDelegate() = default;
  virtual void DidClickMidButton() {}
};

class JQTabBar : public platform::ui::View {
 public:
  explicit JQTabBar(const platform::ui::Rect& frame = {}) : View(frame) {}
  static std::shared_ptr<JQTabBar> initWithFrame(const platform::ui::Rect& frame) {
    return std::make_shared<JQTabBar>(frame);
  }

  void addTabBarButtonWithItem(std::shared_ptr<platform::ui::TabBarItem> item);
  void buttonCilck(JQTabButton& button);
  void midButtonCilck();
  void layoutSubviews() override;

  const std::vector<std::shared_ptr<JQTabButton>>& TabBarButtonArray() const { return buttons_; }
  std::shared_ptr<JQTabDelegate> TabBarDelegate() const { return tabDelegate_.lock(); }
  void setTabBarDelegate(std::weak_ptr<JQTabDelegate> d) { tabDelegate_ = std::move(d); }
  std::shared_ptr<MidButtonDelegate> MidDelegate() const { return midDelegate_.lock(); }
  void setMidDelegate(std::weak_ptr<MidButtonDelegate> d) { midDelegate_ = std::move(d); }
  std::shared_ptr<JQTabButton> selectedButton() const { return selected_.lock(); }

 private:
  std::vector<std::shared_ptr<JQTabButton>> buttons_;
  std::weak_ptr<JQTabDelegate> tabDelegate_;
  std::weak_ptr<MidButtonDelegate> midDelegate_;
  std::weak_ptr<JQTabButton> selected_;
};
