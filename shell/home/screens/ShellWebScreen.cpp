#include "shell/home/screens/ShellWebScreen.h"

#include "platform/ui/Screen.h"

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

void ShellWebScreen::loadWebPage(const std::string& address) {
  address_ = address;
  if (webView_) webView_->loadRequest(platform::net::URLRequest(address));
}

std::shared_ptr<platform::web::WebView> ShellWebScreen::webView() {
  view();
  return webView_;
}

std::shared_ptr<platform::ui::Label> ShellWebScreen::titleLabel() {
  view();
  return titleLabel_;
}

std::shared_ptr<platform::ui::Button> ShellWebScreen::backButton() {
  view();
  return backButton_;
}

void ShellWebScreen::setTitle(const std::string& title) {
  ViewController::setTitle(title);
  if (titleLabel_) titleLabel_->setText(title);
}

void ShellWebScreen::viewDidLoad() {
  ViewController::viewDidLoad();
  const Rect b = view()->bounds();
  view()->setBackgroundColor(Color::white());
  auto bar = platform::ui::View::initWithFrame(Rect(0, 0, b.width(), kBarHeight));
  bar->setBackgroundColor(Color::rgb255(246, 57, 15));
  view()->addSubview(bar);
  backButton_ = platform::ui::Button::initWithFrame(Rect(0, 0, 80, kBarHeight));
  backButton_->setTitle(std::string("   返回"), platform::ui::control_state::kNormal);
  backButton_->setTitleColor(Color::white(), platform::ui::control_state::kNormal);
  backButton_->titleLabel()->setFont(Font::boldSystemFontOfSize(16));
  std::weak_ptr<ShellWebScreen> weak = sharedAs<ShellWebScreen>();
  backButton_->addTarget(this, [weak](platform::ui::Control&) {
    if (auto self = weak.lock()) self->backTapped();
  }, platform::ui::control_event::kTouchUpInside);
  bar->addSubview(backButton_);
  titleLabel_ = platform::ui::Label::initWithFrame(Rect(80, 11, b.width() - 160, 22));
  titleLabel_->setFont(Font::boldSystemFontOfSize(18));
  titleLabel_->setTextColor(Color::white());
  titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
  titleLabel_->setBackgroundColor(Color::clear());
  titleLabel_->setText(title());
  bar->addSubview(titleLabel_);
  webView_ = platform::web::WebView::initWithFrame(Rect(0, kBarHeight, b.width(), b.height() - kBarHeight));
  webView_->setAutoresizingMask(platform::ui::autoresizing::kFlexibleWidth | platform::ui::autoresizing::kFlexibleHeight);
  view()->addSubview(webView_);
  if (!address_.empty()) webView_->loadRequest(platform::net::URLRequest(address_));
}

void ShellWebScreen::backTapped() { dismissViewControllerAnimated(true); }
