// The panel's services of the picture flow and the share panel.
#include "plugin-sdk/panel/services/VmrPanelServices.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/panel/crop/VmrCropViewController.h"
#include "plugin-sdk/panel/crop/VmrImageCropTools.h"
#include "plugin-sdk/panel/share/VmrSharePanelView.h"

// Forwards to the crop tools unchanged, so callers of the services need no include of the crop
// code.
std::shared_ptr<platform::ui::Image> VmrPanelServices::fixOrientation(const std::shared_ptr<platform::ui::Image>& image) {
  return VmrImageCropTools::fixOrientation(image);
}

void VmrPanelServices::uploadImage(const std::shared_ptr<platform::ui::Image>& image) {
  VmrImageCropTools::uploadImage(image);
}

void VmrPanelServices::commitErrorMessageToH5(const std::string& message) {
  VmrImageCropTools::commitErrorMessageToH5(message);
}

// The delegate, image and crop size are all set before the screen is handed out. The delegate is
// taken weakly, so the caller has to keep it alive while the screen is in use.
std::shared_ptr<platform::ui::ViewController> VmrPanelServices::cropViewController(
    std::weak_ptr<VmrCropViewControllerDelegate> delegate, const std::shared_ptr<platform::ui::Image>& image,
    double width, double height) {
  auto screen = VmrCropViewController::create();
  screen->setDelegate(std::move(delegate));
  screen->setImage(image);
  screen->setImageCropSize({width, height});
  return screen;
}

void VmrPanelServices::showSharePanel(ShareSucceeded succeeded) {
  auto window = platform::ui::Application::shared().keyWindow();
  // Without a key window no panel is built and the success block is dropped uncalled.
  if (!window) return;
  auto panel = VmrSharePanelView::create();
  panel->setSucceeded(std::move(succeeded));
  // The window's subview list keeps the panel alive once this method returns, since the panel's
  // own tap handlers hold it weakly. The success block is set before the panel can be touched.
  window->addSubview(panel);
  panel->showSharePanel();
}
