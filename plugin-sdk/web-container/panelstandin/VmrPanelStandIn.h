#pragma once
// The panel's services behind the panel's seam: its own
// (VmrPanelServices: the shared loading view) with the crop screen
// (VmrCropViewController), the picture tools (VmrImageCropTools) and the
// share panel (VmrSharePanelView) of the panel's crop and share folders.
// Installed by VmrWebContainer::installDefaults. Main thread.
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
