#pragma once
// A web screen of the shell: a red bar with a back button and a title, and
// under it a web view that loads the address the screen is given. The back
// button dismisses the screen (and whatever presented it as a whole, such
// as its navigation controller). An address given before the view loads is
// loaded when it does. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

class ShellWebScreen : public platform::ui::ViewController {
 public:
  static constexpr double kBarHeight = 44;

  // Loads the address (now, or when the view loads).
  void loadWebPage(const std::string& address);
  // The address loaded last (empty before any).
  const std::string& pageAddress() const { return address_; }
  std::shared_ptr<platform::web::WebView> webView();
  std::shared_ptr<platform::ui::Label> titleLabel();
  std::shared_ptr<platform::ui::Button> backButton();
  void setTitle(const std::string& title) override;

  void viewDidLoad() override;
  // The back button's action.
  void backTapped();

 private:
  std::string address_;
  std::shared_ptr<platform::web::WebView> webView_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::Button> backButton_;
};
