#pragma once
// The panel's services in the least form the web container and its page
// commands need: the shared loading view (VmrLoadingPanelSeam), and the
// crop screen (VmrCropViewController), the picture tools
// (VmrImageCropTools) and the share panel (VmrSharePanelView) of this
// folder. Installed by VmrWebContainer::installDefaults until the panel
// brings its own. Main thread.
#include "plugin-sdk/web-container/overlays/VmrLoadingPanelSeam.h"

class VmrPanelStandIn : public VmrLoadingPanelSeam {
 public:
  std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image) override;
  void uploadImage(const std::shared_ptr<platform::ui::Image>& image) override;
  void commitErrorMessageToH5(const std::string& message) override;
  std::shared_ptr<platform::ui::ViewController> cropViewController(std::weak_ptr<VmrCropViewControllerDelegate> delegate,
                                                                   const std::shared_ptr<platform::ui::Image>& image,
                                                                   double width, double height) override;
  void showSharePanel(ShareSucceeded succeeded) override;
};
