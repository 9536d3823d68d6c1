#pragma once
// The image picker of the stand-in platform: a screen that takes a photo with
// the front or rear camera (MediaHardware's frames) or picks one from the
// photo library, and reports to its delegate with the media information
// (the photo under "UIImagePickerControllerOriginalImage") or a cancel.
//
// With the camera, the picker's view shows what the chosen camera sees, with
// the standard controls or, when they are hidden, only the caller's overlay
// view above it; takePicture() delivers the chosen camera's current frame.
// The user's part is played by tests and the application through choose()
// (a library photo, or a camera shot) and userCancels(). Reports come on the
// main queue, on the next turn. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

namespace platform::media {

class ImagePickerController;

struct PickerMediaInfo {
  static constexpr const char* kOriginalImageKey = "UIImagePickerControllerOriginalImage";
  static constexpr const char* kEditedImageKey = "UIImagePickerControllerEditedImage";
  static constexpr const char* kMediaTypeKey = "UIImagePickerControllerMediaType";
  std::shared_ptr<ui::Image> originalImage;
  std::shared_ptr<ui::Image> editedImage;  // only with editing allowed
  std::string mediaType = "public.image";
};

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void didFinishPickingMediaWithInfo(ImagePickerController& picker, const PickerMediaInfo& info) {
    (void)picker, (void)info;
  }
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker) { (void)picker; }
};

class ImagePickerController : public ui::ViewController {
 public:
  // Numbered as the platform numbers them.
  enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
  enum class CameraDevice { Rear = 0, Front = 1 };

  static std::shared_ptr<ImagePickerController> create() { return std::make_shared<ImagePickerController>(); }

  // The camera is available when the device has a camera; the library always.
  static bool isSourceTypeAvailable(SourceType type);
  static bool isCameraDeviceAvailable(CameraDevice device);

  SourceType sourceType() const { return sourceType_; }
  void setSourceType(SourceType type) { sourceType_ = type; }
  CameraDevice cameraDevice() const { return cameraDevice_; }
  // Ignored for a camera the device does not have.
  void setCameraDevice(CameraDevice device);
  bool showsCameraControls() const { return showsCameraControls_; }
  void setShowsCameraControls(bool shows) { showsCameraControls_ = shows; }
  const std::shared_ptr<ui::View>& cameraOverlayView() const { return overlay_; }
  void setCameraOverlayView(std::shared_ptr<ui::View> overlay);
  ui::AffineTransform cameraViewTransform() const { return cameraTransform_; }
  void setCameraViewTransform(const ui::AffineTransform& t);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Camera: the chosen camera's current frame (nothing without a camera).
  void takePicture();
  // The user picks (library) or shoots (camera) this photo.
  void choose(std::shared_ptr<ui::Image> photo);
  void userCancels();
  // The picture the camera view shows now.
  const std::shared_ptr<ui::ImageView>& cameraView() const { return cameraView_; }
  // Shows the camera's latest frame.
  void refreshCameraView();

  void loadView() override;
  void viewDidLoad() override;

 private:
  void report(std::shared_ptr<ui::Image> photo);

  SourceType sourceType_ = SourceType::PhotoLibrary;
  CameraDevice cameraDevice_ = CameraDevice::Rear;
  bool showsCameraControls_ = true;
  bool allowsEditing_ = false;
  std::shared_ptr<ui::View> overlay_;
  std::shared_ptr<ui::ImageView> cameraView_;
  ui::AffineTransform cameraTransform_;
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace platform::media
