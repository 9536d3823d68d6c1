#pragma once
// The panel's crop screen in the least form the crop flow needs: the photo
// fitted into the screen under a white crop frame of the requested size
// (shrunk to fit the screen, same proportions), and three buttons: "重选"
// (another photo), "取消" and "完成", which tell the delegate
// (VmrCropViewControllerDelegate). "完成" hands over what lies under the
// frame, drawn at the crop size in points. The delegate dismisses the
// screen. Main thread.
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

class VmrCropViewControllerDelegate;
namespace platform::ui {
class Button;
class Image;
class ImageView;
}  // namespace platform::ui

class VmrCropViewController : public platform::ui::ViewController {
 public:
  static constexpr double kToolbarHeight = 54;

  static std::shared_ptr<VmrCropViewController> create() { return std::make_shared<VmrCropViewController>(); }

  std::shared_ptr<VmrCropViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VmrCropViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<platform::ui::Image> image);
  platform::ui::Size imageCropSize() const { return cropSize_; }
  void setImageCropSize(platform::ui::Size size);

  // The user's part.
  void backToImagePicker();
  void cancel();
  void finishCropping();
  // What lies under the crop frame, at the crop size (nothing without pixels).
  std::shared_ptr<platform::ui::Image> croppedImage() const;
  // The crop frame on the screen.
  platform::ui::Rect cropFrame() const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  // Where the fitted photo lies on the screen.
  platform::ui::Rect imageFrame() const;
  platform::ui::Rect workArea() const;
  void layout();

  std::weak_ptr<VmrCropViewControllerDelegate> delegate_;
  std::shared_ptr<platform::ui::Image> image_;
  platform::ui::Size cropSize_;
  std::shared_ptr<platform::ui::ImageView> imageView_;
  std::shared_ptr<platform::ui::View> frameView_;
};
