/*
 * Fetches pictures from the resource folder SignBundle.bundle, by image name or by file path, and
 * offers a two-state button and a one-button alert beside them.
 */
#include "signature/handwrite/public/SignBundle.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Alert.h"

namespace ui = platform::ui;

namespace sign_bundle {

std::shared_ptr<ui::Image> image(const std::string& name) { return ui::Image::imageNamed("SignBundle.bundle/" + name); }

std::shared_ptr<ui::BitmapImage> picture(const std::string& name) {
  auto bundle = platform::Bundle::mainBundle();
  auto folder = bundle ? bundle->pathForResource("SignBundle", "bundle") : std::nullopt;
  // The result is null when the folder is not found, so callers test it before use, as logoAspect
  // does.
  return folder ? ui::BitmapImage::imageWithContentsOfFile(*folder + "/" + name) : nullptr;
}

double logoAspect() {
  auto logo = picture("signLogo.png");
  // A missing logo or a height of zero gives 1, which also avoids dividing by zero; 200 by 50
  // gives 4.
  return logo && logo->size().height > 0 ? logo->size().width / logo->size().height : 1;
}

std::shared_ptr<ui::Button> imageButton(const std::string& normal, const std::string& pressed) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setImage(image(normal), ui::control_state::kNormal);
  button->setImage(image(pressed), ui::control_state::kHighlighted);
  return button;
}

void alert(const std::string& title, const std::string& button) { ui::AlertView::initWithTitle(title, "", {}, button)->show(); }

}  // namespace sign_bundle
