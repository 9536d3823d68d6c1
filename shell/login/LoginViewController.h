#pragma once
// The shell's login screen: the agent's number and password, "登录" and
// "暂不登录". Signing in posts the two fields to the configured login
// address (https only); a good answer fills the plug-in SDK's login values
// (ticket, session secret, member id), keeps the agent's number for the
// pages that read it, reports appLoginType(0) and hands the agent to the
// completion; a refused or failed login shows its reason on the screen and
// reports nothing. "暂不登录" reports appLoginType(1) and closes. The
// password is never kept or logged.
//
// Main thread; one sign-in at a time (a second tap while one runs does
// nothing). The reply is dropped when the screen has gone.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"

class LoginViewController : public platform::ui::ViewController {
 public:
  struct Settings {
    std::string loginAddress;  // the account server's login, https
  };
  static const Settings& settings();
  static void setSettings(const Settings& settings);

  // The agent a sign-in gave.
  struct Agent {
    std::string userId;
    std::string userName;
    platform::Json privileges = platform::Json::object();  // menu code -> value
  };
  enum class Outcome { LoggedIn, Skipped };
  using Completion = std::function<void(Outcome outcome, const Agent& agent)>;

  static std::shared_ptr<LoginViewController> create(Completion completion);
  explicit LoginViewController(Completion completion) : completion_(std::move(completion)) {}

  void viewDidLoad() override;

  const std::shared_ptr<platform::ui::TextField>& userField() const { return userField_; }
  const std::shared_ptr<platform::ui::TextField>& passwordField() const { return passwordField_; }
  const std::shared_ptr<platform::ui::Button>& loginButton() const { return loginButton_; }
  const std::shared_ptr<platform::ui::Label>& messageLabel() const { return messageLabel_; }
  bool signingIn() const { return operation_ != nullptr; }

  // The two buttons' actions.
  void loginAction();
  void skipAction();

 private:
  void answered(const platform::net::HTTPResult& result, const std::string& userId);
  void fail(const std::string& message);
  void finish(Outcome outcome, const Agent& agent);

  Completion completion_;
  std::shared_ptr<platform::ui::TextField> userField_;
  std::shared_ptr<platform::ui::TextField> passwordField_;
  std::shared_ptr<platform::ui::Button> loginButton_;
  std::shared_ptr<platform::ui::Button> skipButton_;
  std::shared_ptr<platform::ui::Label> messageLabel_;
  std::shared_ptr<platform::net::HTTPOperation> operation_;
};
