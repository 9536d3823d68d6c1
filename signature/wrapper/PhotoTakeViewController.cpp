/*
 * Runs the photo step around a camera that the facade opens and draws. Loading first subscribes to
 * three notices and then opens the camera, whose picture view is laid over this controller's own
 * view. A notice counts only while the step is open and when it comes from a screen of this
 * session's facade. The first outcome, be it photo, cancel or failure, sets done_, goes to the
 * delegate and dismisses the step, so later notices find it closed.
 */
#include "signature/wrapper/PhotoTakeViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/wrapper/SignStatus.h"

namespace ui = platform::ui;

PhotoTakeViewController::~PhotoTakeViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

unsigned PhotoTakeViewController::supportedInterfaceOrientations() const { return ui::orientation_mask::kPortrait; }

void PhotoTakeViewController::viewDidLoad() {
  const ui::Rect b = ui::Screen::mainScreen().bounds();
  screenWidth_ = b.width();
  screenHeight_ = b.height();
  std::weak_ptr<PhotoTakeViewController> weak = std::static_pointer_cast<PhotoTakeViewController>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(
      this, "myPhotoPicture", nullptr,
      [weak](const platform::Notification& n) {
        auto self = weak.lock();
        if (!self || self->done_ || !self->ownNotice(n)) return;
        // Set before the delegate is called, so that a notice posted during that call cannot
        // report a second outcome.
        self->done_ = true;
        auto photo = sign_notice::image(n, "myimage");
        if (auto d = self->delegate.lock()) d->photoViewCallBackWithPhotoData(photo);
        self->finish();
      },
      weak);
  center.addObserver(
      this, "cancelPicture", nullptr,
      [weak](const platform::Notification& n) {
        auto self = weak.lock();
        if (!self || self->done_ || !self->ownNotice(n)) return;
        self->done_ = true;
        if (auto d = self->delegate.lock())
          d->photoViewFaileCallBackWithCode(sign_status::kUserCancelled, sign_status::kUserCancelledMessage);
        self->finish();
      },
      weak);
  center.addObserver(
      this, "removeView", nullptr,
      [weak](const platform::Notification& n) {
        auto self = weak.lock();
        if (!self || self->done_ || !self->ownNotice(n)) return;
        // A removeView notice without photoFailed as the text "true" is no outcome and leaves the
        // step open.
        if (platform::value::getText(n.userInfo, "photoFailed") != "true") return;
        self->done_ = true;
        if (auto d = self->delegate.lock())
          d->photoViewFaileCallBackWithCode(sign_status::kCameraFailed, sign_status::kCameraFailedMessage);
        self->finish();
      },
      weak);
  // Comes last because opening can fail at once and report from inside viewDidLoad, and because
  // the observers must be in place before the camera can post.
  openCamera();
}

bool PhotoTakeViewController::ownNotice(const platform::Notification& n) const {
  // Without a facade no notice can be this step's own, so the answer is false.
  return mypackage && mypackage->madeScreen(n.object);
}

void PhotoTakeViewController::openCamera() {
  auto self = std::static_pointer_cast<PhotoTakeViewController>(shared_from_this());
  if (!mypackage) mypackage = WexoInterfaceView::create();
  mypackage->setDelegate(self);
  CameraInformation camera;
  camera.message = "shenfenzheng";
  camera.quality = clientImageQuality;
  camera.photoSize = photoSize;
  camera.faceCheck = false;
  camera.faceHint = "找不到脸";
  camera.cancelButton = false;
  if (!CameraTipString.empty()) {
    cameraRemindTextInformation remind;
    remind.isRemind = true;
    remind.remindText = CameraTipString;
    remind.textColor = ui::Color::white();
    mypackage->setCrtInfo(remind);
  }
  bool opened;
  // Both branches pass the notice name that viewDidLoad observes for the photo; a change must be
  // made in all three places.
  if (IsEvidence) {
    CameraInformationEvidence evidence{0, 20, 1, false, false};
    opened = mypackage->showtakePictureEvidence(kEvidencePhotoId, "myPhotoPicture", camera, evidence);
  } else {
    opened = mypackage->showtakePicture(kPhotoId, "myPhotoPicture", camera);
  }
  if (!opened) {
    done_ = true;
    if (auto d = delegate.lock()) d->photoViewFaileCallBackWithCode(sign_status::kCameraFailed, sign_status::kCameraFailedMessage);
    finish();
    return;
  }
  auto picture = mypackage->getPictureView();
  picture->setFrame(ui::Rect(0, 0, screenWidth_, screenHeight_));
  view()->addSubview(picture);
}

void PhotoTakeViewController::finish() {
  // Holds the controller through the dismissal, which may drop the presenter's reference to it.
  auto keep = shared_from_this();
  if (presentingViewController()) dismissViewControllerAnimated(false);
}
