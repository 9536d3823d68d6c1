#pragma once
// The badge over the share tab: it watches its tab bar item's "badgeValue"
// and shows it when the value reads as an integer of 1 or more ("12" is 12,
// "abc" 0), else hides (keeping its old title). It takes no touches; its
// background is the application's picture "main_badge" on red. Main thread.
#include <memory>

#include "platform/ui/Bars.h"
#include "platform/ui/Button.h"

class JQbagedButton : public platform::ui::Button {
 public:
  explicit JQbagedButton(const platform::ui::Rect& frame = {}) : Button(platform::ui::ButtonType::Custom, frame) {}
  ~JQbagedButton() override;
  // Made with its look (see above), hidden.
  static std::shared_ptr<JQbagedButton> create() { return initWithFrame({}); }
  static std::shared_ptr<JQbagedButton> initWithFrame(const platform::ui::Rect& frame);

  std::shared_ptr<platform::ui::TabBarItem> TabItem() const { return item_; }
  // Binds the item (once) and takes its badge at once.
  void setTabItem(std::shared_ptr<platform::ui::TabBarItem> item);

  platform::ui::Rect titleRectForContentRect(const platform::ui::Rect& contentRect) const override;

 private:
  void refresh();
  std::shared_ptr<platform::ui::TabBarItem> item_;
};
