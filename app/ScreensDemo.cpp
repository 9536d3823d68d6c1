#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/Renderer.h"

namespace app {
namespace ui = platform::ui;
namespace {

// A small round badge drawn at run time, as the image of the sample screen.
std::shared_ptr<ui::Image> badgeImage() {
  auto context = ui::GraphicsContext::createBitmap({48, 48}, 2);
  context->setFillColor({0.1, 0.45, 0.9, 1});
  context->fillEllipseInRect({{0, 0}, {48, 48}});
  context->setFillColor({1, 1, 1, 1});
  context->fillEllipseInRect({{16, 16}, {16, 16}});
  return ui::Image::imageWithData(context->makeImage()->pngRepresentation(), 2);
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size, ui::Color color) {
  auto l = ui::Label::initWithFrame(frame);
  l->setText(text);
  l->setFont(ui::Font::systemFontOfSize(size));
  l->setTextColor(color);
  return l;
}

}  // namespace

void showScreens() {
  auto window = ui::Window::create();
  auto controller = ui::ViewController::create();
  window->setRootViewController(controller);
  window->makeKeyAndVisible();
  auto root = controller->view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());

  auto header = ui::GradientLayer::layer();
  header->setFrame({{0, 0}, {375, 120}});
  header->setColors({ui::Color::rgb255(20, 90, 200), ui::Color::rgb255(70, 160, 255)});
  root->layer().addSublayer(header);
  root->addSubview(label({{20, 50}, {335, 30}}, "保险业务员 · 今日工作", 22, ui::Color::white()));

  auto card = ui::View::initWithFrame({{16, 140}, {343, 150}});
  card->setBackgroundColor(ui::Color::white());
  card->layer().setCornerRadius(12);
  card->layer().setBorderWidth(1);
  card->layer().setBorderColor(ui::Color::rgb255(200, 210, 230));
  card->layer().setShadowColor(ui::Color::black());
  card->layer().setShadowOpacity(0.2);
  card->layer().setShadowOffset({0, 3});
  card->layer().setShadowRadius(6);
  root->addSubview(card);
  auto badge = ui::ImageView::initWithFrame({{16, 16}, {48, 48}});
  badge->setImage(badgeImage());
  card->addSubview(badge);
  card->addSubview(label({{76, 18}, {250, 22}}, "客户：王女士", 17, ui::Color::black()));
  card->addSubview(label({{76, 44}, {250, 20}}, "待签保单 2 份，待回访 1 次", 14, ui::Color::darkGray()));

  auto sign = ui::Button::initWithFrame({{16, 90}, {311, 44}});
  sign->setTitle("开始电子签名", ui::control_state::kNormal);
  sign->setTitleColor(ui::Color::white(), ui::control_state::kNormal);
  sign->setBackgroundColor(ui::Color::systemBlue());
  sign->layer().setCornerRadius(8);
  card->addSubview(sign);

  std::string home = ui::render::writeScreen("sample-screen");
  ui::ProgressHUD::show("正在加载…");
  std::string loading = ui::render::writeScreen("loading");
  ui::ProgressHUD::dismiss();
  ui::Toast::show("复制成功", 1.5, "", ui::Toast::Position::Center);
  std::string toast = ui::render::writeScreen("toast");
  ui::Toast::hide();
  platform::RunLoop::main().runUntilIdle();
  say("screens written: " + home + ", " + loading + ", " + toast);
}

}  // namespace app
