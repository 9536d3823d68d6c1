/*
 * Builds the band, the back button and the title, places the band in the navigation bar and
 * returns the three views so the caller can adjust them later. Without a navigation controller the
 * parts are still made and returned, but nothing puts the band on screen.
 */
#include "share-module/overlay/JQModuleBar.h"

#include "platform/ui/Bars.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "share-module/data/JQShareBundle.h"

using platform::ui::Color;
using platform::ui::Rect;

JQModuleBar::Parts JQModuleBar::setupBarItem(platform::ui::ViewController& controller, const std::string& title,
                                             std::function<void()> back) {
  namespace state = platform::ui::control_state;
  Parts parts;
  const double w = platform::ui::Screen::mainScreen().bounds().size.width;
  parts.barView = platform::ui::View::initWithFrame(Rect(0, 0, w, 44));
  parts.barView->setBackgroundColor(Color::colorWithRed(1, 81.0 / 255, 14.0 / 255, 1));
  auto navigation = controller.navigationController();
  if (navigation) navigation->navigationBar()->addSubview(parts.barView);

  parts.backButton = platform::ui::Button::buttonWithType(platform::ui::ButtonType::Custom);
  parts.backButton->setTitle(std::string("返回"), state::kNormal);
  parts.backButton->setTitleColor(Color::white(), state::kNormal);
  parts.backButton->titleLabel()->setFont(platform::ui::Font::boldSystemFontOfSize(18));
  parts.backButton->setFrame(Rect(20, 0, 55, 44));
  // The same negative left inset on picture and title pulls both towards the left edge together.
  parts.backButton->setImageEdgeInsets(platform::ui::EdgeInsets{0, -15, 0, 0});
  parts.backButton->setTitleEdgeInsets(platform::ui::EdgeInsets{0, -15, 0, 0});
  parts.backButton->setImage(JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_appshare_head_back"), state::kNormal);
  parts.backButton->setImage(JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_appshare_head_back_on"),
                             state::kHighlighted);
  // With the automatic dimming off, the pressed look comes from the highlighted picture alone.
  parts.backButton->setAdjustsImageWhenDisabled(false);
  parts.backButton->setAdjustsImageWhenHighlighted(false);
  // The button keeps its own copy of `back`, so anything that callback owns lives at least as long
  // as this target; an empty callback makes the touch do nothing.
  parts.backButton->addTarget(
      parts.barView.get(),
      [back](platform::ui::Control&) {
        if (back) back();
      },
      platform::ui::control_event::kTouchUpInside);
  parts.barView->addSubview(parts.backButton);

  parts.titleButton = platform::ui::Button::buttonWithType(platform::ui::ButtonType::Custom);
  parts.titleButton->setFrame(Rect(0, 0, 100, 44));
  parts.titleButton->setTitle(title, state::kNormal);
  parts.titleButton->setTitleColor(Color::white(), state::kNormal);
  parts.titleButton->titleLabel()->setFont(platform::ui::Font::boldSystemFontOfSize(20));
  // The band starts at (0, 0), so its centre in the bar is also the middle in its own coordinates:
  // (160, 22) on a screen 320 wide. A band with another origin would need its bounds instead.
  parts.titleButton->setCenter(parts.barView->center());
  parts.barView->addSubview(parts.titleButton);

  controller.navigationItem()->setLeftBarButtonItem(
      platform::ui::BarButtonItem::initWithCustomView(platform::ui::View::initWithFrame({})));
  if (navigation) navigation->navigationBar()->setBackgroundImage(JQShareBundle::imagesNamedFromCustomBundle("bg"));
  return parts;
}
