// The full-screen page the web container and the protocol page show when a
// load fails for want of a network: icon, title, hint and a round retry
// button, laid out in one of four bands of the main screen's height.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

// One band of the layout: the icon's y and size, then each element's gap
// below the one before, its height and its font size.
struct AnomalyLayout {
  double iconY, iconWidth, iconHeight;
  double titleGap, titleHeight, titleFont;
  double hintGap, hintHeight, hintFont;
  double buttonGap, buttonSide, buttonFont;
};

AnomalyLayout layoutForScreenHeight(double height) {
  if (height >= 667 && height < 736) return {120, 200, 150, 28, 34, 34, 15, 20, 20, 60, 117, 24};
  if (height >= 568 && height < 667) return {116, 150, 110, 24, 29, 29, 12, 17, 17, 50, 101, 25};
  if (height >= 480 && height < 568) return {100, 140, 105, 24, 27, 27, 12, 16, 16, 30, 90, 18};
  // Below 480, 736 or more (and a screen without height).
  return {140, 240, 180, 46, 29, 38, 22, 17, 22, 76, 130, 26};
}

std::shared_ptr<platform::ui::Label> centredLabel(const std::string& text, const Rect& frame, double fontSize,
                                                  const Color& color) {
  auto label = platform::ui::Label::initWithFrame(frame);
  label->setText(text);
  label->setTextColor(color);
  label->setBackgroundColor(Color::clear());
  label->setTextAlignment(platform::ui::TextAlignment::Center);
  label->setFont(Font::systemFontOfSize(fontSize));
  return label;
}

}  // namespace

std::shared_ptr<platform::ui::View> VmrTools::createFullScreenNetworkAnomalyViewOnView(
    const std::shared_ptr<platform::ui::View>& parent, const Rect& frame,
    const std::shared_ptr<platform::ui::View>& sibling) {
  const AnomalyLayout layout = layoutForScreenHeight(platform::ui::Screen::mainScreen().bounds().height());
  const double width = frame.width();

  auto page = platform::ui::View::initWithFrame(frame);
  page->setBackgroundColor(Color::white());

  auto icon = platform::ui::ImageView::initWithFrame(
      Rect((width - layout.iconWidth) / 2, layout.iconY, layout.iconWidth, layout.iconHeight));
  icon->setBackgroundColor(Color::clear());
  std::weak_ptr<platform::ui::ImageView> weakIcon = icon;
  imageFromBundle("zqw_icon_nowifi", [weakIcon](std::shared_ptr<platform::ui::Image> image) {
    if (auto view = weakIcon.lock(); view && image) view->setImage(std::move(image));
  });
  page->addSubview(icon);

  const double titleY = icon->frame().maxY() + layout.titleGap;
  auto title = centredLabel("网络无法连接", Rect(0, titleY, width, layout.titleHeight), layout.titleFont,
                            Color::rgb255(102, 102, 102));
  page->addSubview(title);

  const double hintY = title->frame().maxY() + layout.hintGap;
  auto hint = centredLabel("请查看您的网络设置或重试", Rect(0, hintY, width, layout.hintHeight), layout.hintFont,
                           Color::rgb255(167, 167, 167));
  page->addSubview(hint);

  auto button = platform::ui::Button::initWithFrame(Rect((width - layout.buttonSide) / 2,
                                                         hint->frame().maxY() + layout.buttonGap, layout.buttonSide,
                                                         layout.buttonSide));
  button->setTitle(std::string("重 试"), platform::ui::control_state::kNormal);
  button->setTitleColor(Color::rgb255(255, 108, 0), platform::ui::control_state::kNormal);
  button->titleLabel()->setFont(Font::systemFontOfSize(layout.buttonFont));
  button->setBackgroundColor(Color::rgb255(255, 238, 217));
  button->layer().setBorderWidth(1);
  button->layer().setBorderColor(Color::rgb255(255, 144, 0));
  // Set after the final frame, so the button is a circle.
  button->layer().setCornerRadius(button->frame().width() / 2);
  page->addSubview(button);

  if (parent) parent->insertSubviewAbove(page, sibling);
  return page;
}
