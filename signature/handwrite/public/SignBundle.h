#pragma once
// The component's resources in "SignBundle.bundle" and its one-button alert,
// shared by every screen. Main thread only. Nothing here fails loudly: a
// missing bundle or file gives a null picture (and the logo's aspect 1).
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace sign_bundle {

// The named image "SignBundle.bundle/<name>", as the image cache finds it.
std::shared_ptr<platform::ui::Image> image(const std::string& name);
// The file <name> read from the bundle's folder in the main bundle's resources.
std::shared_ptr<platform::ui::BitmapImage> picture(const std::string& name);
// Width / height of "signLogo.png" in the bundle's folder; 1 without the file
// or with a file of no height.
double logoAspect();
// A custom button showing the bundle's images <normal> and <pressed> in its
// normal and highlighted states; no frame, action or parent yet.
std::shared_ptr<platform::ui::Button> imageButton(const std::string& normal, const std::string& pressed);
// Shows an alert with the title, no message and the one button.
void alert(const std::string& title, const std::string& button);

}  // namespace sign_bundle
