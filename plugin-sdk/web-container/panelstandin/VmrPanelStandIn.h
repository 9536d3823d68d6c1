#pragma once
// The panel's own services (VmrPanelServices: the shared loading view) with
// the least forms of what the page commands need and the panel does not
// bring yet: the crop screen (VmrCropViewController), the picture tools
// (VmrImageCropTools) and the share panel (VmrSharePanelView) of this
// folder. Installed by VmrWebContainer::installDefaults until the panel
// brings these too. Main thread.
#include "plugin-sdk/panel/services/VmrPanelServices.h"

class VmrPanelStandIn : public VmrPanelServices {
 public:
  std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image) override;
  void uploadImage(const std::shared_ptr<platform::ui::Image>& image) override;
  void commitErrorMessageToH5(const std::string& message) override;
  std::shared_ptr<platform::ui::ViewController> cropViewController(std::weak_ptr<VmrCropViewControllerDelegate> delegate,
                                                                   const std::shared_ptr<platform::ui::Image>& image,
                                                                   double width, double height) override;
  void showSharePanel(ShareSucceeded succeeded) override;
};
