/*
 * Runs the camera from each appearance of the screen to a stored photo or a cancel. Appearing
 * reads the start orientation and builds a fresh picker and toolbar, and a timer then swaps a
 * spacer for the shoot button. The picker reports back as delegate, and an accepted photo goes
 * into the session store before the preview notice is posted. Rotations recompute the shared
 * screen rectangle, which the layout and the preview notice both read. Callbacks hold the screen
 * weakly, so a late timer or tap does nothing once it is gone.
 */
#include "signature/handwrite/camera/MyCameraViewController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/HostedRootView.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/handwrite/public/SignPictures.h"

namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The angle of an orientation: portrait 0, 3 +90, upside down 180, 4 -90.
double angleOf(int orientation) {
  switch (orientation) {
    case 3: return 90;
    case 2: return 180;
    case 4: return -90;
    default: return 0;
  }
}

bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

// Fixed six decimals, so a width of 375 is sent as "375.000000".
std::string sixDecimals(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

}  // namespace

// The constructor is private, which rules out make_shared here. The object must be owned by a
// shared_ptr because the methods call shared_from_this.
std::shared_ptr<MyCameraViewController> MyCameraViewController::create() {
  return std::shared_ptr<MyCameraViewController>(new MyCameraViewController());
}

// The observer is removed under the same key, this, that viewDidLoad registered it with.
MyCameraViewController::~MyCameraViewController() {
  if (shootTimer_) shootTimer_->invalidate();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MyCameraViewController::loadView() {
  auto weak = std::static_pointer_cast<MyCameraViewController>(shared_from_this());
  setView(std::make_shared<HostedRootView>(DeviceInfo().getXssScreenOri(0, 0), weak));
  view()->setBackgroundColor(ui::Color::black());
}

void MyCameraViewController::viewDidLoad() {
  // Created once here and reused by each buildCamera, which uses the label without a null check,
  // so the view must have loaded before the camera is built.
  remindLabel_ = ui::Label::initWithFrame({});
  // Device type 1 never registers for rotations, so its layout stays as buildCamera left it.
  if (DeviceInfo().getDeviceType() != 1) {
    std::weak_ptr<MyCameraViewController> weak = std::static_pointer_cast<MyCameraViewController>(shared_from_this());
    platform::NotificationCenter::defaultCenter().addObserver(
        this, ui::kDeviceOrientationDidChangeNotification, nullptr,
        [weak](const platform::Notification& n) {
          if (auto self = weak.lock()) self->orientationChanged(n);
        },
        weak);
  }
}

void MyCameraViewController::viewDidAppear(bool) {
  // Must be read before buildCamera, which picks the turn from it. Later rotations on system 8.0
  // to 8.2 are also measured from this value.
  orientationpre_ = static_cast<int>(ui::Application::shared().statusBarOrientation());
  buildCamera();
}

// Runs again on each appearance, so it replaces the picker, the toolbar and the pending timer
// instead of adding to them.
void MyCameraViewController::buildCamera() {
  DeviceInfo device;
  screenRect_ = device.getXssScreenOri(0, 0);
  const std::string version = device.getIosVersion();
  majorVersion_ = version.size() > 0 ? version[0] - '0' : 0;
  minorVersion_ = version.size() > 2 ? version[2] - '0' : 0;
  const double w = screenRect_.width(), h = screenRect_.height();
  view()->setFrame(screenRect_);

  toolbar_ = ui::Toolbar::initWithFrame(ui::Rect(0, h - kToolbarHeight, w, kToolbarHeight));
  toolbar_->setAlpha(0.8);
  toolbar_->setBarStyle(ui::Toolbar::BarStyle::Black);
  toolbar_->setTranslucent(true);
  std::weak_ptr<MyCameraViewController> weak = std::static_pointer_cast<MyCameraViewController>(shared_from_this());
  auto flexible = [] { return ui::BarButtonItem::initWithBarButtonSystemItem(ui::BarButtonItem::SystemItem::FlexibleSpace, nullptr); };
  std::vector<std::shared_ptr<ui::BarButtonItem>> items;
  if (cancelButton_)
    items.push_back(ui::BarButtonItem::initWithTitle("返回", ui::BarButtonItem::Style::Plain, [weak](ui::BarButtonItem&) {
      if (auto self = weak.lock()) self->cancel();
    }));
  // Three spacers keep a slot free for the shoot button. With the cancel button the items are
  // cancel, three spacers and switch, and index 2 is the middle one; without it the spacers start
  // at 0 and index 1 is the middle.
  for (int i = 0; i < 3; ++i) items.push_back(flexible());
  items.push_back(ui::BarButtonItem::initWithTitle("切换", ui::BarButtonItem::Style::Plain, [weak](ui::BarButtonItem&) {
    if (auto self = weak.lock()) self->switchCamera();
  }));
  toolbar_->setItems(items);

  if (picker_) picker_->view()->removeFromSuperview();
  picker_ = media::ImagePickerController::create();
  picker_->setSourceType(media::ImagePickerController::SourceType::Camera);
  picker_->setCameraDevice(media::ImagePickerController::CameraDevice::Front);
  picker_->setShowsCameraControls(false);
  picker_->setDelegate(weak);
  // The toolbar is the picker's overlay, so its frame is laid out in the picker's coordinates and
  // turns with the picture.
  picker_->setCameraOverlayView(toolbar_);
  auto pickerView = picker_->view();
  pickerView->setFrame(screenRect_);

  const double x = xOffset, y = yOffset;
  const int generation = device.getDeviceVersion();
  if (DeviceInfo::interfaceIdiom() == 0) {
    if (w <= h) {
      // Moves the picture down by an eighth of the height, about 83 points on a screen 667 high.
      if (generation > 4) picker_->setCameraViewTransform(ui::AffineTransform::makeTranslation(0, h / 8));
      remindLabel_->setFrame(ui::Rect(x, y + h / 7, w, 50));
    } else {
      // The picker is turned, so the toolbar becomes a tall strip on the side that ends up at the
      // bottom. At -90 that is the left edge, x = 0. At +90 it is the right edge, so with w = 667
      // and h = 375 the strip is at x = 320, 55 wide and 667 high.
      if (orientationpre_ == 3) {
        turn(-90, 90);
        toolbar_->setFrame(ui::Rect(0, 0, kToolbarHeight, w));
      } else {
        turn(90, -90);
        toolbar_->setFrame(ui::Rect(h - kToolbarHeight, 0, kToolbarHeight, w));
      }
      // Set again after the turn, so the picker ends on the screen's rectangle.
      pickerView->setFrame(screenRect_);
      remindLabel_->setFrame(ui::Rect(x, y + 10, w, 50));
      // In landscape the same shift runs along x, by an eighth of the width.
      if (generation > 4) picker_->setCameraViewTransform(ui::AffineTransform::makeTranslation(w / 8, 0));
    }
  } else {
    const bool early8 = majorVersion_ == 8 && minorVersion_ <= 2;
    if (early8 && ui::Device::currentDevice().orientation() == ui::DeviceOrientation::FaceUp) {
      // Lying flat gives no start angle to count from, so the flag makes later rotations on these
      // systems leave the turns alone and only reset the picker and label frames.
      orientationpre_ = 5;
      startedFaceUp_ = true;
    }
    if (isLandscape(orientationpre_)) {
      turn(90, -90);
      toolbar_->setFrame(ui::Rect(h - kToolbarHeight, 0, kToolbarHeight, w));
    }
    pickerView->setFrame(screenRect_);
    remindLabel_->setFrame(ui::Rect(x, y + h / 7, w, 50));
  }
  lastOrientation_ = orientationpre_;

  view()->addSubview(pickerView);
  if (isRemind) {
    remindLabel_->setBackgroundColor(ui::Color::clear());
    remindLabel_->setText(remindText);
    remindLabel_->setTextAlignment(ui::TextAlignment::Center);
    remindLabel_->setTextColor(textColor);
    view()->addSubview(remindLabel_);
  }
  // A timer left from an earlier appearance would put the shoot button into the new toolbar too
  // early.
  if (shootTimer_) shootTimer_->invalidate();
  shootTimer_ = platform::Timer::scheduledTimer(kShootButtonDelay, false, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->showShootButton();
  });
}

// Stores both angles for the accessors even when there is no view to turn. The callers pass
// opposite angles.
void MyCameraViewController::turn(double pickerDegrees, double toolbarDegrees) {
  pickerTurn_ = pickerDegrees;
  toolbarTurn_ = toolbarDegrees;
  if (picker_) picker_->view()->setTransform(ui::AffineTransform::makeRotation(pickerDegrees * kPi / 180));
  if (toolbar_) toolbar_->setTransform(ui::AffineTransform::makeRotation(toolbarDegrees * kPi / 180));
}

void MyCameraViewController::showShootButton() {
  if (!toolbar_) return;
  auto items = toolbar_->items();
  // Guards the index below, since the toolbar's items may be fewer than the slot needs.
  if (items.size() <= shootIndex()) return;
  std::weak_ptr<MyCameraViewController> weak = std::static_pointer_cast<MyCameraViewController>(shared_from_this());
  // Replaces the item in place, so the count stays the same and a repeated call just sets a new
  // button in the same slot.
  items[shootIndex()] = ui::BarButtonItem::initWithBarButtonSystemItem(ui::BarButtonItem::SystemItem::Camera,
                                                                       [weak](ui::BarButtonItem&) {
                                                                         if (auto self = weak.lock()) self->takePicture();
                                                                       });
  toolbar_->setItems(items);
}

void MyCameraViewController::hideShootButton() {
  if (!toolbar_) return;
  auto items = toolbar_->items();
  if (items.size() <= shootIndex()) return;
  // Puts a spacer back rather than erasing the item, which keeps shootIndex valid for the next
  // showShootButton.
  items[shootIndex()] = ui::BarButtonItem::initWithBarButtonSystemItem(ui::BarButtonItem::SystemItem::FlexibleSpace, nullptr);
  toolbar_->setItems(items);
}

void MyCameraViewController::switchCamera() {
  if (!picker_) return;
  // The button goes before the device changes and comes back after the same delay as at the first
  // start.
  hideShootButton();
  using Device = media::ImagePickerController::CameraDevice;
  picker_->setCameraDevice(picker_->cameraDevice() == Device::Front ? Device::Rear : Device::Front);
  std::weak_ptr<MyCameraViewController> weak = std::static_pointer_cast<MyCameraViewController>(shared_from_this());
  platform::Timer::scheduledTimer(kShootButtonDelay, false, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->showShootButton();
  });
}

void MyCameraViewController::takePicture() {
  if (picker_) picker_->takePicture();
}

void MyCameraViewController::didFinishPickingMediaWithInfo(media::ImagePickerController&,
                                                           const media::PickerMediaInfo& info) {
  auto photo = info.originalImage;
  // A photo without a face stops here with the alert. Nothing is stored or posted, and the picker
  // is left in place for another try.
  if (faceFlag_ && !sign_pictures::hasFace(photo)) {
    sign_bundle::alert(faceMessage_, "OK");
    return;
  }
  // The record below dereferences the message, so it needs a value by then.
  if (!message_) message_ = "SignImage";
  if (!myConfig_) return;
  auto result = ConfigDictionary::create();
  result->set(media::PickerMediaInfo::kOriginalImageKey, photo);
  result->set(media::PickerMediaInfo::kMediaTypeKey, info.mediaType);
  // Both records are stored before the notice is posted, so a handler of "PreView" can already
  // read them.
  myConfig_->setCameraPreInfo("preCameraDB", result);
  myConfig_->setCameraPreInfo("preCameraInfoDB", Json{{"preCameraInfoMyIdDB", std::to_string(contextId_)},
                                                      {"preCameraInfoCertHashDB", certHash_ ? "1" : "0"},
                                                      {"preCameraInfoCertHashAttachDB", attach_ ? "1" : "0"},
                                                      {"preCameraInfoIndexDB", std::to_string(index_)},
                                                      {"preCameraInfoTypeDB", std::to_string(type_)},
                                                      {"preCameraInfoMyEniIdDB", std::to_string(eniId_)},
                                                      {"preCameraInfoMessageDB", *message_}});
  sign_notice::post("PreView",
                    Json{{"viewType", "ViewCamera"},
                         {"width", sixDecimals(screenRect_.width())},
                         {"height", sixDecimals(screenRect_.height())}},
                    nullptr, this);
}

void MyCameraViewController::imagePickerControllerDidCancel(media::ImagePickerController&) {
  sign_notice::post("removeView", Json{{"viewType", "ViewCamera"}}, nullptr, this);
}

void MyCameraViewController::cancel() {
  // Handlers of the notices or the dismissal may drop the last outside reference, and this one
  // keeps the screen alive until the final post returns.
  auto keep = shared_from_this();
  sign_notice::post("cancelPicture", Json::object(), nullptr, this);
  if (picker_) picker_->view()->removeFromSuperview();
  if (presentingViewController()) dismissViewControllerAnimated(true);
  view()->removeFromSuperview();
  sign_notice::post("removeView", Json{{"viewType", "ViewCamera"}}, nullptr, this);
}

void MyCameraViewController::orientationChanged(const platform::Notification&) {
  const int o = static_cast<int>(ui::Device::currentDevice().orientation());
  // Unknown, face up and face down say nothing about which edge is at the bottom, so the last
  // layout stays.
  if (o == 0 || o == 5 || o == 6) return;
  DeviceInfo device;
  screenRect_ = device.getXssScreenChange(o);
  // The rectangle is refreshed either way, but a device laid flat and raised again in the same
  // orientation is not laid out twice.
  if (o != lastOrientation_) layOutTabletRotation(o);
}

void MyCameraViewController::layOutTabletRotation(int o) {
  const double w = screenRect_.width(), h = screenRect_.height();
  const bool early8 = majorVersion_ == 8 && minorVersion_ <= 2;
  if (early8) {
    if (!startedFaceUp_) {
      // The turn between the two angles, within (-180, 180]: -270 is +90.
      double turnBy = angleOf(orientationpre_) - angleOf(o);
      // Starting upside down and turning to 4 gives 180 - (-90) = 270, which becomes -90. Going
      // from 4 to 3 gives -180, which becomes 180, so a half turn has one value for the tests
      // below. Multiples of 90 are exact in a double, so comparing with == works.
      if (turnBy > 180) turnBy -= 360;
      if (turnBy <= -180) turnBy += 360;
      turn(turnBy, -turnBy);
      if (!toolbar_) return;
      if (turnBy == 0) toolbar_->setFrame(ui::Rect(0, h - kToolbarHeight, w, kToolbarHeight));
      else if (turnBy == 180) toolbar_->setFrame(ui::Rect(0, 0, w, kToolbarHeight));
      else if (turnBy > 0) toolbar_->setFrame(ui::Rect(h - kToolbarHeight, 0, kToolbarHeight, w));
      else toolbar_->setFrame(ui::Rect(0, 0, kToolbarHeight, w));
    }
  } else if (toolbar_) {
    // Other systems keep the current turns, and the toolbar just returns to the bottom edge of the
    // new rectangle.
    toolbar_->setFrame(ui::Rect(0, h - kToolbarHeight, w, kToolbarHeight));
  }
  if (picker_) picker_->view()->setFrame(screenRect_);
  // Using the longer side keeps the reminder at the same height in both directions, about 146
  // points down when that side is 1024.
  remindLabel_->setFrame(ui::Rect(xOffset, yOffset + std::max(w, h) / 7, w, 50));
  lastOrientation_ = o;
}
