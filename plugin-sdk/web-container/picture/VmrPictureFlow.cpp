/*
 * Leads one picture request from the source question to the finished picture. takeAndCropPicure
 * stores the request and shows the sheet, the sheet's answer opens the picker, and the picked
 * photo goes either through the crop screen or straight to handOver. Each screen is held in a
 * member, and its callbacks count only while that member still names it. The next step runs in the
 * completion of the previous dismissal, because one screen must be gone before another is
 * presented or dismissed. Completions hold the flow weakly and stop when it has ended.
 */
#include "plugin-sdk/web-container/picture/VmrPictureFlow.h"

#include <any>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Value.h"
#include "platform/media/CaptureDevice.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::media::ImagePickerController;
using platform::ui::ViewController;

namespace {

// Dismisses a controller that is on screen, then runs `then`; one that is
// not on screen only runs `then` (a dismissal would never call back).
void dismiss(const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> then) {
  // Also covers a null controller: `then` still runs, so a chain of steps does not stall.
  if (controller && controller->presentingViewController()) {
    controller->dismissViewControllerAnimated(animated, std::move(then));
  } else if (then) {
    then();
  }
}

// Takes a sheet off the screen without telling anyone.
void withdraw(const std::shared_ptr<platform::ui::ActionSheet>& sheet) {
  if (!sheet || !sheet->isVisible()) return;
  // Cleared first, so that dismissing with the cancel index cannot reach clickedButtonAtIndex.
  sheet->setDelegate({});
  sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}

}  // namespace

std::shared_ptr<VmrPictureFlow> VmrPictureFlow::initWithController(
    const std::shared_ptr<VmrWebViewController>& controller) {
  // The constructor is private, which std::make_shared could not call. The shared owner is
  // required by weak_from_this below.
  auto flow = std::shared_ptr<VmrPictureFlow>(new VmrPictureFlow());
  flow->controller_ = controller;
  return flow;
}

VmrPictureFlow::~VmrPictureFlow() { withdraw(actionSheet_); }

void VmrPictureFlow::takeAndCropPicure(const platform::Notification& notification) {
  // The pointer form of any_cast gives nullptr for another payload type instead of throwing; a
  // null request is dropped as well, and the earlier request then stays in place.
  const auto* item = std::any_cast<std::shared_ptr<VmrImageCropItem>>(&notification.payload);
  if (!item || !*item) return;
  imageCropItem_ = *item;
  openCameraOrPhotoLibrary();
}

void VmrPictureFlow::openCameraOrPhotoLibrary() {
  auto controller = controller_.lock();
  if (!controller) return;
  withdraw(actionSheet_);  // a newer request replaces the one still asking
  actionSheet_ = platform::ui::ActionSheet::initWithTitle(
      "", weak_from_this(), std::string(kCancelTitle), std::nullopt, {kTakePhotoTitle, kLibraryTitle});
  actionSheet_->showInView(controller->view());
}

void VmrPictureFlow::clickedButtonAtIndex(platform::ui::ActionSheet& sheet, long index) {
  // A late answer from a replaced sheet must not open a picker for the newer request.
  if (&sheet != actionSheet_.get()) return;
  actionSheet_.reset();
  if (index == sheet.cancelButtonIndex()) return;
  // The choice is made by title, so it does not depend on the order in which the sheet numbers its
  // buttons.
  const std::string title = sheet.buttonTitleAtIndex(index);
  if (title == kTakePhotoTitle) openSelectPhotoView(Source::Camera);
  else if (title == kLibraryTitle) openSelectPhotoView(Source::PhotoLibrary);
}

void VmrPictureFlow::openSelectPhotoView(Source source) {
  auto controller = controller_.lock();
  if (!controller) return;
  auto picker = ImagePickerController::create();
  picker->view()->setBackgroundColor(platform::ui::Color::black());
  picker->setDelegate(weak_from_this());
  picker->setAllowsEditing(false);
  // Held before the access check, because the refusal handler and the delegate methods compare
  // against it. The early returns below clear it again.
  imagePicker_ = picker;
  auto panel = VmrPanelSeam::shared();

  if (source == Source::PhotoLibrary) {
    picker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
  } else {
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera)) {
      imagePicker_.reset();
      panel->commitErrorMessageToH5(kCameraUnavailable);
      return;
    }
    using platform::media::AuthorizationStatus;
    using platform::media::CaptureDevice;
    using platform::media::MediaType;
    const auto status = CaptureDevice::authorizationStatusForMediaType(MediaType::Video);
    if (status == AuthorizationStatus::Restricted || status == AuthorizationStatus::Denied) {
      imagePicker_.reset();
      panel->commitErrorMessageToH5(kCameraUnauthorized);
      return;
    }
    // The picker is presented without waiting for the user's answer. A grant needs no further
    // step; a refusal takes the picker away again.
    if (status == AuthorizationStatus::NotDetermined) {
      std::weak_ptr<VmrPictureFlow> weak = weak_from_this();
      std::weak_ptr<ImagePickerController> asked = picker;
      CaptureDevice::requestAccessForMediaType(MediaType::Video, [weak, asked](bool granted) {
        if (granted) return;
        // The answer comes on another thread, and the flow's members belong to the main thread.
        platform::DispatchQueue::main()->async([weak, asked] {
          auto flow = weak.lock();
          // The first test matters: with no picker held and the asked one already freed, both
          // sides would be null and compare equal. A picker opened since is left alone.
          if (flow && flow->imagePicker_ && flow->imagePicker_ == asked.lock()) flow->dismissImagePicker();
        });
      });
    }
    picker->setSourceType(ImagePickerController::SourceType::Camera);
    controller->setNeedsStatusBarAppearanceUpdate();
  }
  controller->presentViewController(picker, true);
}

void VmrPictureFlow::dismissImagePicker() {
  // A local owner, so the picker outlives changes to imagePicker_ while it is being dismissed.
  auto picker = imagePicker_;
  if (!picker) return;
  std::weak_ptr<VmrPictureFlow> weak = weak_from_this();
  if (picker->isBeingPresented()) {
    // Dismissing during the presentation would be refused: once it has ended.
    platform::DispatchQueue::main()->after(ViewController::kTransitionDuration, [weak, picker] {
      // Tried again only if the flow still holds this picker; the wait may have seen it cancelled
      // or replaced.
      auto flow = weak.lock();
      if (flow && flow->imagePicker_ == picker) flow->dismissImagePicker();
    });
    return;
  }
  dismiss(picker, true, [weak, picker] {
    auto flow = weak.lock();
    if (!flow) return;
    // Sent once the picker is gone. Only the forgetting depends on the picker still being the held
    // one, so a newer picker is not lost.
    VmrPanelSeam::shared()->commitErrorMessageToH5(kCameraUnauthorized);
    if (flow->imagePicker_ == picker) flow->forgetPicker();
  });
}

bool VmrPictureFlow::pickerUsesCamera() const {
  return imagePicker_ && imagePicker_->sourceType() == ImagePickerController::SourceType::Camera;
}

void VmrPictureFlow::forgetPicker() {
  // The delegate goes first, so a picker that something else keeps alive makes no more calls to
  // the flow.
  if (imagePicker_) imagePicker_->setDelegate({});
  imagePicker_.reset();
}

void VmrPictureFlow::forgetCropScreen() { cropVC_.reset(); }

void VmrPictureFlow::didFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                   const platform::media::PickerMediaInfo& info) {
  if (&picker != imagePicker_.get()) return;
  // Kept in the flow because both ways use it later: openCropVC passes it to the crop screen, and
  // the whole picture is turned upright after the dismissal.
  originalImage_ = info.originalImage;
  // Without a request the action is 0, which matches neither branch.
  const int action = imageCropItem_ ? platform::value::intValue(imageCropItem_->action) : 0;
  std::weak_ptr<VmrPictureFlow> weak = weak_from_this();
  if (action == static_cast<int>(Action::Crop)) {
    // The camera's picker leaves the screen before cropping and the container presents the crop
    // screen. imagePicker_ stays set, so the user can go back to it and pickerUsesCamera still
    // answers correctly afterwards.
    if (pickerUsesCamera()) {
      dismiss(imagePicker_, true, [weak] {
        auto flow = weak.lock();
        if (flow) flow->openCropVC(flow->controller_.lock());
      });
    } else {
      // The library's picker stays up and presents the crop screen itself, so going back only has
      // to remove the crop screen.
      openCropVC(imagePicker_);
    }
  } else if (action == static_cast<int>(Action::WholePicture)) {
    // Put on the page before the picker leaves; handOver removes it.
    showImageProcessLoadingView();
    dismiss(imagePicker_, true, [weak] {
      auto flow = weak.lock();
      if (!flow) return;
      flow->handOver(VmrPanelSeam::shared()->fixOrientation(flow->originalImage_));
    });
  }
}

void VmrPictureFlow::imagePickerControllerDidCancel(ImagePickerController& picker) {
  if (&picker != imagePicker_.get()) return;
  // A cancel drops picker and crop screen but keeps the request and the last photo.
  std::weak_ptr<VmrPictureFlow> weak = weak_from_this();
  dismiss(imagePicker_, true, [weak] {
    auto flow = weak.lock();
    if (!flow) return;
    flow->forgetPicker();
    flow->forgetCropScreen();
  });
}

void VmrPictureFlow::openCropVC(const std::shared_ptr<ViewController>& presenter) {
  // The presenter is null when the container went away during the dismissal.
  if (!presenter || !imageCropItem_) return;
  auto crop = VmrPanelSeam::shared()->cropViewController(
      weak_from_this(), originalImage_, platform::value::intValue(imageCropItem_->width),
      platform::value::intValue(imageCropItem_->height));
  if (!crop) return;
  // Set before presenting, since the crop screen's delegate methods compare their sender with it.
  cropVC_ = crop;
  presenter->presentViewController(crop, true);
}

void VmrPictureFlow::cropViewControllerBackToImagePicker(ViewController& cropViewController) {
  if (&cropViewController != cropVC_.get()) return;
  std::weak_ptr<VmrPictureFlow> weak = weak_from_this();
  dismiss(cropVC_, true, [weak] {
    auto flow = weak.lock();
    if (!flow || !flow->pickerUsesCamera()) return;  // the library's picker is still under the crop screen
    // The same picker object is presented again, so its delegate and camera source are still set.
    if (auto controller = flow->controller_.lock()) controller->presentViewController(flow->imagePicker_, false);
  });
}

void VmrPictureFlow::cropViewControllerDidCancel(ViewController& cropViewController) {
  if (&cropViewController != cropVC_.get()) return;
  VMR_LOG("取消截图");
  std::weak_ptr<VmrPictureFlow> weak = weak_from_this();
  // From the top down: the crop screen first, then the picker under it. A camera's picker is
  // already off the screen, so for it the inner dismiss goes straight to forgetPicker.
  dismiss(cropVC_, false, [weak] {
    auto flow = weak.lock();
    if (!flow) return;
    flow->forgetCropScreen();
    if (!flow->imagePicker_) return;
    dismiss(flow->imagePicker_, false, [weak] {
      if (auto later = weak.lock()) later->forgetPicker();
    });
  });
}

void VmrPictureFlow::cropViewController(ViewController& cropViewController,
                                        const std::shared_ptr<platform::ui::Image>& didFinishCroppingImage) {
  if (&cropViewController != cropVC_.get()) return;
  VMR_LOG("截图完成");
  showImageProcessLoadingView();
  std::weak_ptr<VmrPictureFlow> weak = weak_from_this();
  // An owning copy: the parameter is a reference that may be gone when the completion runs.
  auto picture = didFinishCroppingImage;
  dismiss(cropVC_, false, [weak, picture] {
    auto flow = weak.lock();
    if (!flow) return;
    flow->forgetCropScreen();
    // With the camera, or with no picker held, nothing is left on screen to dismiss, so the
    // picture goes out at once.
    if (flow->pickerUsesCamera() || !flow->imagePicker_) {
      flow->handOver(picture);
      return;
    }
    // The library's picker was under the crop screen; the picture is handed over after it too has
    // gone.
    dismiss(flow->imagePicker_, false, [weak, picture] {
      auto later = weak.lock();
      if (!later) return;
      later->forgetPicker();
      later->handOver(picture);
    });
  });
}

void VmrPictureFlow::handOver(const std::shared_ptr<platform::ui::Image>& picture) {
  // The upload call comes first, so the processing view stays until it has returned.
  VmrPanelSeam::shared()->uploadImage(picture);
  hiddenImageProcessLoadingView();
}

void VmrPictureFlow::showImageProcessLoadingView() {
  auto controller = controller_.lock();
  auto page = controller ? controller->hybidWebView() : nullptr;
  if (!page) return;
  // One view at a time: an earlier one is removed before its pointer is overwritten, or it would
  // stay on the page with nothing to remove it.
  hiddenImageProcessLoadingView();
  const std::string text = imageCropItem_ ? imageCropItem_->loadingText : "";
  imageLoadingView_ = VmrPanelSeam::shared()->contentLoadingView(page->bounds(), text, false, nullptr);
  if (imageLoadingView_) page->addSubview(imageLoadingView_);
}

void VmrPictureFlow::hiddenImageProcessLoadingView() {
  if (!imageLoadingView_) return;
  // The view may already be off the page, for example with the page's own views; the pointer is
  // cleared either way.
  if (imageLoadingView_->superview()) imageLoadingView_->removeFromSuperview();
  imageLoadingView_.reset();
}
