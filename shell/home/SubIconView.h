#pragma once
// The sub-list overlay of the second-level menu page: over the page's icon
// grid, a bar with a back button and the title, and a table of the sub-list's
// rows. Its controller (the page) fills the title, serves the table and
// handles the back button. Main thread.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class SubHomeViewController;

class SubIconView : public platform::ui::View {
 public:
  static constexpr double kBarHeight = 44;

  explicit SubIconView(const platform::ui::Rect& frame = {}) : View(frame) {}
  static std::shared_ptr<SubIconView> initWithFrame(const platform::ui::Rect& frame);

  std::shared_ptr<platform::ui::Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<platform::ui::Button> backbtn() const { return backbtn_; }
  std::shared_ptr<platform::ui::TableView> tabView() const { return tabView_; }
  std::shared_ptr<SubHomeViewController> delegateController() const { return delegateController_.lock(); }
  void setDelegateController(std::weak_ptr<SubHomeViewController> controller) {
    delegateController_ = std::move(controller);
  }

 private:
  void build();

  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::Button> backbtn_;
  std::shared_ptr<platform::ui::TableView> tabView_;
  std::weak_ptr<SubHomeViewController> delegateController_;
};
