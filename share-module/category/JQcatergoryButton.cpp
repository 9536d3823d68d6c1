/*
 * Builds a round category bubble: its size comes from the screen height, its place across from the
 * screen width, and the pictures, category text and tap action are set before the button is handed
 * out.
 */
#include "share-module/category/JQcatergoryButton.h"

#include "platform/ui/Screen.h"
#include "share-module/data/JQShareBundle.h"

std::shared_ptr<JQcatergoryButton> JQcatergoryButton::buttonWithImage(const std::string& imageName, double locationX,
                                                                      double locationY, double ratio,
                                                                      const void* target,
                                                                      platform::ui::Control::Action action,
                                                                      const std::string& item) {
  auto screen = platform::ui::Screen::mainScreen().bounds();
  // Taken from the height alone, so the bubble stays square: ratio 0.9 on a screen 568 points high
  // gives 90 × 568 ÷ 667, about 76.6 points.
  const double side = ratio * 100 * screen.size.height / 667;
  auto button = std::make_shared<JQcatergoryButton>();
  button->setFrame(platform::ui::Rect(locationX * screen.size.width, locationY, side, side));
  button->setImage(JQShareBundle::imagesNamedFromCustomBundle(imageName), platform::ui::control_state::kNormal);
  button->setBackgroundImage(platform::ui::Image::imageNamed("sharejqsdk_category_indicator"),
                             platform::ui::control_state::kNormal);
  // Half the side turns the square into a circle; the clipping below cuts the pictures to it.
  button->layer().setCornerRadius(side / 2);
  button->setClipsToBounds(true);
  button->item = item;
  button->addTarget(target, std::move(action), platform::ui::control_event::kTouchUpInside);
  return button;
}
