/*
 * Shows a freshly taken photo with its two buttons and turns the choice into stored evidence or
 * another shot. The picture on screen and the one that is stored both come from the "preCameraDB"
 * entry of the shared Config, so that entry and the config have to be set before the view appears.
 * The record "preCameraInfoDB" beside it says under which ids and in which form cameraUse stores
 * the result. The exits take the view off its parent before they post "removeView", because a
 * listener may drop its reference to the preview in that notice.
 */
#include "signature/handwrite/camera/PopupCameraViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/EvidenceRecords.h"
#include "signature/handwrite/public/HostedRootView.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/handwrite/public/SignPictures.h"

namespace ui = platform::ui;
using platform::Json;

// The private constructor makes this the one way to get a preview, so a shared_ptr owns it from
// the start; shared_from_this, used by loadView and the button actions, throws without such an
// owner.
std::shared_ptr<PopupCameraViewController> PopupCameraViewController::create() {
  return std::shared_ptr<PopupCameraViewController>(new PopupCameraViewController());
}

PopupCameraViewController::~PopupCameraViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

std::shared_ptr<ui::Image> PopupCameraViewController::photo() const {
  if (!myConfig_) return nullptr;
  auto result = myConfig_->getCameraPreInfoValue("preCameraDB").dictionary();
  return result ? result->get(platform::media::PickerMediaInfo::kOriginalImageKey).image() : nullptr;
}

void PopupCameraViewController::loadView() {
  ui::Rect frame = screen_;
  // With no size set, the main screen's longer side becomes the width: a 768 by 1024 screen gives
  // a frame of 1024 by 768.
  if (frame.width() == 0 || frame.height() == 0) {
    const ui::Rect b = ui::Screen::mainScreen().bounds();
    frame = ui::Rect(0, 0, std::max(b.width(), b.height()), std::min(b.width(), b.height()));
  }
  auto weak = std::static_pointer_cast<PopupCameraViewController>(shared_from_this());
  setView(std::make_shared<HostedRootView>(frame, weak));
}

void PopupCameraViewController::viewDidLoad() {
  lastOrientation_ = 8;
  // The center keeps the handler, so a strong capture would keep the preview alive and the
  // destructor, which removes the observer, would not run.
  std::weak_ptr<PopupCameraViewController> weak = std::static_pointer_cast<PopupCameraViewController>(shared_from_this());
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kDeviceOrientationDidChangeNotification, nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock()) self->orientationChanged(n);
      },
      weak);
}

ui::Rect PopupCameraViewController::fittedFrame(ui::Size p, const ui::Rect& frame, const ui::Rect& screen) const {
  const bool photoWide = p.width >= p.height, photoTall = p.width <= p.height;
  const bool screenWide = screen.width() >= screen.height(), screenTall = screen.width() <= screen.height();
  // A photo of the screen's own shape gets the given frame, and a square counts as both shapes;
  // sizes of zero also end here, before they could divide. Otherwise the photo spans the screen's
  // shorter side: 3264 by 2448 on 375 by 667 becomes 375 by 281.25 at y 192.875.
  if ((photoWide && screenWide) || (photoTall && screenTall) || p.width <= 0 || p.height <= 0) return frame;
  if (screen.width() < screen.height()) {
    const double h = screen.width() * p.height / p.width;
    return ui::Rect(0, (screen.height() - h) / 2, screen.width(), h);
  }
  const double w = screen.height() * p.width / p.height;
  return ui::Rect((screen.width() - w) / 2, 0, w, screen.height());
}

void PopupCameraViewController::viewWillAppear(bool) {
  DeviceInfo device;
  ui::Rect screen = screen_;
  if (screen.width() < 5 || screen.height() < 5) screen = device.getXssScreen(0);
  lastOrientation_ = static_cast<int>(ui::Application::shared().statusBarOrientation());
  const double x = screen.x(), y = screen.y(), w = screen.width(), h = screen.height();
  ui::Rect frame = screen;
  if (device.getDeviceName().rfind("iPhone", 0) == 0 && device.getDeviceVersion() >= 5) {
    // Leaves an eighth free at both ends: a height of 667 gives y 83.375 and height 500.25.
    // fittedFrame drops this frame when the photo and the screen differ in shape.
    frame = (lastOrientation_ == 1 || lastOrientation_ == 2) ? ui::Rect(x, h / 8, w, h - h / 4)
                                                             : ui::Rect(w / 8, y, w - w / 4, h);
  }
  auto picture = photo();
  if (!imageView_) {
    imageView_ = ui::ImageView::initWithFrame({});
    view()->addSubview(imageView_);
  }
  imageView_->setImage(picture);
  imageView_->setFrame(fittedFrame(picture ? picture->size() : ui::Size{}, frame, screen));

  if (!toolbar_) {
    toolbar_ = ui::Toolbar::initWithFrame({});
    toolbar_->setAlpha(0.8);
    toolbar_->setBarStyle(ui::Toolbar::BarStyle::Black);
    toolbar_->setTranslucent(true);
    // The preview owns the toolbar and the toolbar its items, so a strong capture in the actions
    // would close a cycle.
    std::weak_ptr<PopupCameraViewController> weak = std::static_pointer_cast<PopupCameraViewController>(shared_from_this());
    auto flexible = [] { return ui::BarButtonItem::initWithBarButtonSystemItem(ui::BarButtonItem::SystemItem::FlexibleSpace, nullptr); };
    toolbar_->setItems({ui::BarButtonItem::initWithTitle("重拍", ui::BarButtonItem::Style::Plain,
                                                         [weak](ui::BarButtonItem&) {
                                                           if (auto self = weak.lock()) self->cameraAgain();
                                                         }),
                        flexible(), flexible(),
                        ui::BarButtonItem::initWithTitle("使用", ui::BarButtonItem::Style::Plain, [weak](ui::BarButtonItem&) {
                          if (auto self = weak.lock()) self->cameraUse();
                        })});
    view()->addSubview(toolbar_);
  }
  toolbar_->setFrame(ui::Rect(0, h - kToolbarHeight, w, kToolbarHeight));
  view()->setBackgroundColor(ui::Color::black());
}

void PopupCameraViewController::cameraUse() {
  // The facade drops its reference when "removeView" arrives, while this method still has to post
  // the picture with itself as sender.
  auto keep = shared_from_this();
  if (!myConfig_) return;
  auto picture = photo();
  if (!picture) {
    fail("the photo preview has no photo");
    return;
  }
  const Json options = myConfig_->getCameraPreInfoValue("preCameraInfoDB").json();
  auto text = [&](const char* key) { return platform::value::getText(options, key); };
  const std::string cid = text("preCameraInfoMyIdDB");
  Json camera;
  if (auto record = myConfig_->getMyInfo(cid).dictionary()) camera = record->get("SignerCameraData").json();
  double tw = platform::value::getNumber(camera, "Width"), th = platform::value::getNumber(camera, "Height");
  // Each side falls back by itself: a box of 1 by 300 for a 3264 by 2448 photo becomes 3264 by
  // 300. The negated test catches NaN too.
  if (!(tw > 1.0)) tw = picture->size().width;
  if (!(th > 1.0)) th = picture->size().height;
  auto fitted = sign_pictures::fit(picture, {tw, th});
  const double quality = platform::value::getNumber(camera, "quality", 75);
  // One encoding for every record, so "PointHash" and "Hash" name the same bytes.
  const platform::Data jpeg = sign_pictures::jpeg(fitted, quality);
  if (jpeg.empty()) {
    fail("the photo could not be fitted or encoded");
    return;
  }
  const bool hash = platform::value::intValue(text("preCameraInfoCertHashDB")) != 0;
  const bool attach = platform::value::intValue(text("preCameraInfoCertHashAttachDB")) != 0;
  const std::string owner = text("preCameraInfoMyEniIdDB");
  // Without hash the photo entry is stored with no owner, and attach has no effect; with hash the
  // owner gets the hash record, and attach adds the entry that names this owner.
  if (!hash) {
    evidence::putEntry(*myConfig_, evidence::fileEntry(cid, jpeg, "image/jpeg"));
  } else {
    evidence::putHashRecord(*myConfig_, owner, "OnlyCamera", text("preCameraInfoIndexDB"), jpeg, text("preCameraInfoTypeDB"), "JPG");
    if (attach) evidence::putEntry(*myConfig_, evidence::fileEntry(cid, jpeg, "image/jpeg", owner));
  }
  view()->removeFromSuperview();
  sign_notice::post("removeView", Json{{"viewType", "ViewPre"}, {"ViewHandleMode", "CameraUsed"}}, nullptr, this);
  auto objects = ConfigDictionary::create();
  objects->set("myimage", fitted);
  std::string message = text("preCameraInfoMessageDB");
  sign_notice::post(message.empty() ? "SignImage" : message, Json::object(), objects, this);
}

// Holds no reference of its own: the caller has to keep the preview alive through the notice, as
// cameraUse does.
void PopupCameraViewController::fail(const std::string& reason) {
  APP_LOG("signature", reason + "; nothing is stored");
  view()->removeFromSuperview();
  sign_notice::post("removeView", Json{{"viewType", "ViewPre"}, {"ViewHandleMode", "CameraAgain"}, {"photoFailed", "true"}},
                    nullptr, this);
}

void PopupCameraViewController::cameraAgain() {
  auto keep = shared_from_this();
  view()->removeFromSuperview();
  sign_notice::post("removeView", Json{{"viewType", "ViewPre"}, {"ViewHandleMode", "CameraAgain"}}, nullptr, this);
}

void PopupCameraViewController::orientationChanged(const platform::Notification&) {
  const int o = static_cast<int>(ui::Device::currentDevice().orientation());
  // 0, 5 and 6 are unknown, face up and face down, which say nothing about how the screen is held.
  if (o == 0 || o == 5 || o == 6 || o == lastOrientation_ || !imageView_) return;
  const ui::Rect screen = DeviceInfo().getXssScreenOri(0, 0);
  view()->setFrame(screen);
  const ui::Size current = imageView_->frame().size;
  if (current.width > 0 && current.height > 0) {
    // r tells which side touches the screen first when the image grows in proportion. 375 by
    // 281.25 on a 667 by 375 screen gives about 0.75, so the height binds: 500 by 375, at x 83.5.
    const double r = (current.width / screen.width()) / (current.height / screen.height());
    const ui::Size s = r >= 1 ? ui::Size{screen.width(), current.height * screen.width() / current.width}
                              : ui::Size{current.width * screen.height() / current.height, screen.height()};
    imageView_->setFrame(ui::Rect((screen.width() - s.width) / 2, (screen.height() - s.height) / 2, s.width, s.height));
  }
  if (toolbar_) toolbar_->setFrame(ui::Rect(0, screen.height() - kToolbarHeight, screen.width(), kToolbarHeight));
  lastOrientation_ = o;
}
