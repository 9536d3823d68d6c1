/*
 * Builds the login form in code and runs one sign-in from tap to completion. A tap goes through
 * loginAction to an HTTP task whose result comes back in answered, which ends either in fail,
 * leaving the screen open for another try, or in finish, which closes it and calls the completion.
 * Skipping goes straight to finish. The shared state is operation_: it is set while a request
 * runs, blocks a second one, and must be cleared before the next sign-in can start.
 */
#include "shell/login/LoginViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "shell/login/LoginReply.h"

using platform::Json;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

namespace {

constexpr const char* kLog = "Login";
// The defaults key of the agent's number, read by the second-level menu.
constexpr const char* kUserIdDefaultsKey = "userId";
// Shown for each failure that has no text of its own: no https address, a transport error, a
// status other than 200, or a reply that gives no message.
constexpr const char* kFailedText = "登录失败，请稍后重试";

// Made on first use and never deleted. The registered function resets the values in place, so the
// object's address stays the same and references from settings() remain valid.
LoginViewController::Settings& current() {
  static auto* s = [] {
    auto* made = new LoginViewController::Settings();
    platform::ProcessServices::add([made] { *made = LoginViewController::Settings(); });
    return made;
  }();
  return *s;
}

std::shared_ptr<platform::ui::Button> button(const Rect& frame, const std::string& title, const Color& background) {
  auto b = platform::ui::Button::initWithFrame(frame);
  b->setTitle(title, platform::ui::control_state::kNormal);
  b->setTitleColor(Color::white(), platform::ui::control_state::kNormal);
  b->setBackgroundColor(background);
  b->titleLabel()->setFont(Font::boldSystemFontOfSize(17));
  return b;
}

}  // namespace

const LoginViewController::Settings& LoginViewController::settings() { return current(); }
// Takes effect at the next sign-in, because loginAction reads the address on each tap.
void LoginViewController::setSettings(const Settings& settings) { current() = settings; }

std::shared_ptr<LoginViewController> LoginViewController::create(Completion completion) {
  return std::make_shared<LoginViewController>(std::move(completion));
}

void LoginViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto page = view();
  page->setBackgroundColor(Color::rgb255(249, 249, 249));
  const double W = platform::ui::Screen::mainScreen().bounds().width();
  auto bar = platform::ui::View::initWithFrame(Rect(0, 0, W, 64));
  bar->setBackgroundColor(Color::rgb255(246, 57, 15));
  auto title = platform::ui::Label::initWithFrame(Rect(0, 26, W, 28));
  title->setText("代理人登录");
  title->setTextColor(Color::white());
  title->setFont(Font::boldSystemFontOfSize(18));
  title->setTextAlignment(platform::ui::TextAlignment::Center);
  bar->addSubview(title);
  page->addSubview(bar);

  auto field = [&](double y, const std::string& placeholder) {
    auto f = platform::ui::TextField::initWithFrame(Rect(24, y, W - 48, 44));
    f->setPlaceholder(placeholder);
    f->setBorderStyle(platform::ui::TextField::BorderStyle::RoundedRect);
    f->setBackgroundColor(Color::white());
    f->setFont(Font::systemFontOfSize(16));
    page->addSubview(f);
    return f;
  };
  userField_ = field(100, "工号");
  userField_->setKeyboardType(platform::ui::KeyboardType::ASCIICapable);
  passwordField_ = field(156, "密码");
  passwordField_->setSecureTextEntry(true);
  messageLabel_ = platform::ui::Label::initWithFrame(Rect(24, 206, W - 48, 22));
  messageLabel_->setTextColor(Color::rgb255(246, 57, 15));
  messageLabel_->setFont(Font::systemFontOfSize(14));
  page->addSubview(messageLabel_);

  // The screen owns the buttons and they own these closures, so a strong pointer here would form a
  // cycle and keep the screen alive for good.
  std::weak_ptr<LoginViewController> weak = sharedAs<LoginViewController>();
  loginButton_ = button(Rect(24, 236, W - 48, 44), "登录", Color::rgb255(246, 57, 15));
  loginButton_->addTarget(this, [weak](platform::ui::Control&) {
    if (auto self = weak.lock()) self->loginAction();
  }, platform::ui::control_event::kTouchUpInside);
  page->addSubview(loginButton_);
  skipButton_ = button(Rect(24, 292, W - 48, 44), "暂不登录", Color::rgb255(153, 153, 153));
  skipButton_->addTarget(this, [weak](platform::ui::Control&) {
    if (auto self = weak.lock()) self->skipAction();
  }, platform::ui::control_event::kTouchUpInside);
  page->addSubview(skipButton_);
}

void LoginViewController::loginAction() {
  if (operation_) return;
  // The text fields are made in viewDidLoad, so the view is asked for before they are read, in
  // case this is called before the screen has been shown.
  view();
  const std::string userId = userField_->text();
  if (userId.empty() || passwordField_->text().empty()) return fail("请输入工号和密码");
  const std::string address = settings().loginAddress;
  auto url = platform::Url::parse(address);
  // Checked before the request is built, so with an http or unreadable address the password does
  // not leave the device. The scheme may be in either case: "HTTPS" passes.
  if (!url || !platform::text::equalsIgnoreCase(url->scheme(), "https")) {
    APP_LOG(kLog, "no https login address is configured");
    return fail(kFailedText);
  }
  platform::net::URLRequest request(address, 10);
  request.httpMethod = "POST";
  request.body = platform::net::FormBody{Json{{"userId", userId}, {"password", passwordField_->text()}}};
  request.cachePolicy = platform::net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
  messageLabel_->setText("正在登录…");
  std::weak_ptr<LoginViewController> weak = sharedAs<LoginViewController>();
  // The closure carries the number that was sent, so the reply is judged against it even if the
  // field has been edited meanwhile.
  operation_ = platform::net::HTTPClient::shared()->dataTask(request, [weak, userId](const platform::net::HTTPResult& result) {
    if (auto self = weak.lock()) self->answered(result, userId);
  });
}

void LoginViewController::answered(const platform::net::HTTPResult& result, const std::string& userId) {
  // Cleared before anything else, so every path below, failures included, leaves the button
  // working again.
  operation_.reset();
  if (!result.ok() || result.statusCode() != 200) {
    // Logs the HTTP status when there was an answer and the transport's error code when there was
    // none, but no part of the reply text.
    APP_LOG_WARNING(kLog, "the login failed with " + std::to_string(result.ok() ? result.statusCode() : result.errorCode()));
    return fail(kFailedText);
  }
  std::string message;
  auto reply = LoginReply::read(result.text(), userId, message);
  if (!reply) return fail(message.empty() ? kFailedText : message);

  // The password is dropped only once the reply is accepted; after a refusal it stays in the field
  // for another try.
  passwordField_->setText("");
  auto lib = VelmoraLib::share();
  // The login values and the stored number are written before appLoginType(0) is called, and the
  // completion comes last, so whatever it opens finds them in place.
  lib->loginInfo()->ssoTicket = reply->ssoTicket;
  lib->loginInfo()->sessionSecret = reply->sessionSecret;
  lib->loginInfo()->vorbId = reply->vorbId;
  platform::UserDefaults::standard()->setString(userId, kUserIdDefaultsKey);
  lib->appLoginType(0);
  Agent agent;
  agent.userId = userId;
  agent.userName = reply->userName;
  agent.privileges = reply->privileges;
  messageLabel_->setText("");
  finish(Outcome::LoggedIn, agent);
}

// Changes only the message: the screen stays, the completion is not called and the fields keep
// their text.
void LoginViewController::fail(const std::string& message) {
  view();
  messageLabel_->setText(message);
}

void LoginViewController::skipAction() {
  // A running sign-in is given up first, so signingIn() is already false when the completion runs.
  if (operation_) {
    operation_->cancel();
    operation_.reset();
  }
  VelmoraLib::share()->appLoginType(1);
  finish(Outcome::Skipped, Agent());
}

void LoginViewController::finish(Outcome outcome, const Agent& agent) {
  // Copied to a local because the dismissal may release the screen, and completion_ with it. The
  // dismissal is not animated and comes first, so the completion can present another screen.
  auto completion = completion_;
  if (presentingViewController()) dismissViewControllerAnimated(false);
  if (completion) completion(outcome, agent);
}
