#pragma once
// What the panel's crop screen (VmrCropViewController) tells the screen that
// showed it: the user wants another photo, gave up, or cropped the photo. The
// delegate dismisses the crop screen. Main thread.
#include <memory>

namespace platform::ui {
class Image;
class ViewController;
}  // namespace platform::ui

class VmrCropViewControllerDelegate {
 public:
  virtual ~VmrCropViewControllerDelegate() = default;
  virtual void cropViewControllerBackToImagePicker(platform::ui::ViewController& cropViewController) {
    (void)cropViewController;
  }
  virtual void cropViewControllerDidCancel(platform::ui::ViewController& cropViewController) {
    (void)cropViewController;
  }
  // The cropped picture.
  virtual void cropViewController(platform::ui::ViewController& cropViewController,
                                  const std::shared_ptr<platform::ui::Image>& didFinishCroppingImage) {
    (void)cropViewController, (void)didFinishCroppingImage;
  }
};
