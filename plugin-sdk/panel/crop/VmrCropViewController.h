#pragma once
// The crop screen a plug-in page's picture request presents: the photo
// under a crop frame of the wanted proportions (VmrCropView), a back button
// (another photo) and a close button in the top bar, and a black tool bar
// with the rotate button and "确定". The buttons tell the delegate
// (VmrCropViewControllerDelegate): another photo, give up, or the cut; a
// cut with no part of the photo under the frame ends as giving up. Only the
// ratio of the wanted size matters; the cut keeps the photo's resolution.
// The delegate dismisses the screen. Main thread.
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

class VmrCropViewControllerDelegate;
class VmrCropView;
namespace platform::ui {
class Button;
class Image;
class View;
}  // namespace platform::ui

class VmrCropViewController : public platform::ui::ViewController {
 public:
  static constexpr double kToolbarHeight = 70;

  static std::shared_ptr<VmrCropViewController> create() { return std::make_shared<VmrCropViewController>(); }
  ~VmrCropViewController() override;

  std::shared_ptr<VmrCropViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VmrCropViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<platform::ui::Image> image);
  platform::ui::Size imageCropSize() const { return imageCropSize_; }
  void setImageCropSize(platform::ui::Size size);

  // The buttons' actions.
  void backToImagePicker();
  void cancel();
  void rotate();
  void finishCropping();

  void viewDidLoad() override;

  const std::shared_ptr<VmrCropView>& cropView() const { return cropView_; }
  const std::shared_ptr<platform::ui::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<platform::ui::Button>& rotateButton() const { return rotateButton_; }
  const std::shared_ptr<platform::ui::Button>& confirmButton() const { return confirmButton_; }
  const std::shared_ptr<platform::ui::View>& toolView() const { return toolView_; }

 private:
  void createCropView();
  void createBackBtn();
  void createCloseBtn();
  void createToolView();
  // A button whose action runs `run` on this screen while it lives.
  std::shared_ptr<platform::ui::Button> makeButton(const platform::ui::Rect& frame,
                                                   void (VmrCropViewController::*run)());

  std::weak_ptr<VmrCropViewControllerDelegate> delegate_;
  std::shared_ptr<platform::ui::Image> image_;
  platform::ui::Size imageCropSize_;
  std::shared_ptr<VmrCropView> cropView_;
  std::shared_ptr<platform::ui::Button> backButton_;
  std::shared_ptr<platform::ui::Button> closeButton_;
  std::shared_ptr<platform::ui::Button> rotateButton_;
  std::shared_ptr<platform::ui::Button> confirmButton_;
  std::shared_ptr<platform::ui::View> toolView_;
};
