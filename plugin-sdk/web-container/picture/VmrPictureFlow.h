#pragma once
// The web container's side of a page's picture request ("takeAndCropPicure"
// posts "VelmoraTakeAndCropPicureNotification" with the request): an action
// sheet "拍照" / "从相册选取" / "取消", the image picker on the camera or the
// photo library, the panel's crop screen for action 1, the processing view
// while the picture is prepared, and the hand-over to the panel's picture
// tools (VmrPanelSeam fixOrientation, uploadImage), which answer the page.
// Without a camera the page's failure function gets {"error":
// "Camera_unavailable"}, without camera access {"error":
// "Camera_unauthorized"}; a cancelled sheet, picker or crop screen sends
// nothing.
//
// The container (VmrWebViewController) owns one flow; these are the
// container's picture properties and operations, kept in a class of their
// own. Deviations, where the plain rules would misbehave:
// - Forgetting a picker that is no longer on screen (the camera's picker
//   after a crop screen took its place) does not wait for a dismissal that
//   would never call back.
// - A refused access request arriving while the picker is still being
//   presented dismisses it once the presentation has ended.
// - Answers of a crop screen or picker the flow no longer holds are ignored.
// - A newer request, or the flow's end, takes an action sheet still asking
//   off the screen.
//
// Main thread; the platform's access answer arrives on another thread and
// comes back to the main queue.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "plugin-sdk/core/neighbours/VmrCropViewControllerDelegate.h"

class VmrImageCropItem;
class VmrWebViewController;

class VmrPictureFlow : public platform::ui::ActionSheetDelegate,
                       public platform::media::ImagePickerControllerDelegate,
                       public VmrCropViewControllerDelegate,
                       public std::enable_shared_from_this<VmrPictureFlow> {
 public:
  static constexpr const char* kTakePhotoTitle = "拍照";
  static constexpr const char* kLibraryTitle = "从相册选取";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kCameraUnavailable = "Camera_unavailable";
  static constexpr const char* kCameraUnauthorized = "Camera_unauthorized";

  // Where the picture comes from (the argument of openSelectPhotoView).
  enum class Source { Camera = 0, PhotoLibrary = 1 };
  // What the request's action asks for.
  enum class Action { Crop = 1, WholePicture = 2 };

  static std::shared_ptr<VmrPictureFlow> initWithController(const std::shared_ptr<VmrWebViewController>& controller);
  // An action sheet still shown goes with the flow (its page is gone).
  ~VmrPictureFlow() override;

  // The request of the notification (its payload), then the action sheet.
  void takeAndCropPicure(const platform::Notification& notification);
  void openCameraOrPhotoLibrary();
  void clickedButtonAtIndex(platform::ui::ActionSheet& sheet, long index) override;
  void openSelectPhotoView(Source source);
  // After a refused access request: the picker goes, then "Camera_unauthorized".
  void dismissImagePicker();
  void openCropVC(const std::shared_ptr<platform::ui::ViewController>& presenter);
  void showImageProcessLoadingView();
  void hiddenImageProcessLoadingView();

  // ---- the picker's delegate
  void didFinishPickingMediaWithInfo(platform::media::ImagePickerController& picker,
                                     const platform::media::PickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::media::ImagePickerController& picker) override;

  // ---- the crop screen's delegate
  void cropViewControllerBackToImagePicker(platform::ui::ViewController& cropViewController) override;
  void cropViewControllerDidCancel(platform::ui::ViewController& cropViewController) override;
  void cropViewController(platform::ui::ViewController& cropViewController,
                          const std::shared_ptr<platform::ui::Image>& didFinishCroppingImage) override;

  // ---- properties
  const std::shared_ptr<VmrImageCropItem>& imageCropItem() const { return imageCropItem_; }
  const std::shared_ptr<platform::ui::ActionSheet>& actionSheet() const { return actionSheet_; }
  const std::shared_ptr<platform::media::ImagePickerController>& imagePicker() const { return imagePicker_; }
  const std::shared_ptr<platform::ui::Image>& originalImage() const { return originalImage_; }
  const std::shared_ptr<platform::ui::ViewController>& cropVC() const { return cropVC_; }
  // The processing view (the panel's VmrLoadingGameView), while shown.
  const std::shared_ptr<platform::ui::View>& imageLoadingView() const { return imageLoadingView_; }

 private:
  VmrPictureFlow() = default;
  bool pickerUsesCamera() const;
  void forgetPicker();
  void forgetCropScreen();
  // Hands the picture to the panel's tools and removes the processing view.
  void handOver(const std::shared_ptr<platform::ui::Image>& picture);

  std::weak_ptr<VmrWebViewController> controller_;
  std::shared_ptr<VmrImageCropItem> imageCropItem_;
  std::shared_ptr<platform::ui::ActionSheet> actionSheet_;
  std::shared_ptr<platform::media::ImagePickerController> imagePicker_;
  std::shared_ptr<platform::ui::Image> originalImage_;
  std::shared_ptr<platform::ui::ViewController> cropVC_;
  std::shared_ptr<platform::ui::View> imageLoadingView_;
};
