#pragma once
// The module's last tab, the help page: how to switch on nearby sharing, which
// the module's share sheet relies on. A fixed scrolling page of three texts
// and two pictures ("image0", "image02") under the module's bar (title
// "帮助说明"); its back button shows the list (tab 0), not the host.
// Main thread.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class JQAboutViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<JQAboutViewController> create() { return std::make_shared<JQAboutViewController>(); }

  void viewDidLoad() override;
  void back();

  std::shared_ptr<platform::ui::Button> backButton() const { return backButton_; }
  std::shared_ptr<platform::ui::ScrollView> scrollView() const { return scroll_; }
  std::shared_ptr<platform::ui::View> band() const { return band_; }
  std::shared_ptr<platform::ui::ImageView> firstPicture() const { return first_; }
  std::shared_ptr<platform::ui::ImageView> secondPicture() const { return second_; }

 private:
  void setupBarItem();
  void setupHelpViews();

  std::shared_ptr<platform::ui::Button> backButton_;
  std::shared_ptr<platform::ui::ScrollView> scroll_;
  std::shared_ptr<platform::ui::View> band_;
  std::shared_ptr<platform::ui::ImageView> first_;
  std::shared_ptr<platform::ui::ImageView> second_;
};
