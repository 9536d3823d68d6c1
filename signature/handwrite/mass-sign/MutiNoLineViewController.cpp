#include "signature/handwrite/mass-sign/MutiNoLineViewController.h"

#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/handwrite/sign/PadPicture.h"

namespace ui = platform::ui;
using platform::Json;

MutiNoLineViewController::~MutiNoLineViewController() {
  if (myTimer_) myTimer_->invalidate();
  if (locationManager_) locationManager_->stopUpdatingLocation();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

bool MutiNoLineViewController::shouldAutorotate() const { return DeviceInfo::interfaceIdiom() == 1; }

ui::Rect MutiNoLineViewController::frameRect(double minimum) const {
  ui::Rect r = showSignRg_;
  if (static_cast<int>(r.width()) < minimum || static_cast<int>(r.height()) < minimum) r = DeviceInfo().getXssScreen(0);
  return ui::Rect(r.x(), r.y(), static_cast<int>(r.width()), static_cast<int>(r.height()));
}

void MutiNoLineViewController::viewDidLoad() {
  cancelSave_ = false;
  orientationpre_ = static_cast<int>(ui::Application::shared().statusBarOrientation());
  const ui::Rect r = frameRect(5);
  const double w = r.width(), h = r.height();
  view()->setFrame(r);
  view()->setBackgroundColor(ui::Color::gray());
  backviewbackground_ = ui::ImageView::initWithFrame(ui::Rect(0, 0, w, h));
  backviewbackground_->setImage(sign_bundle::image("bk.png"));
  view()->addSubview(backviewbackground_);
  backview_ = ui::View::initWithFrame(ui::Rect(0, 0, w, h));
  backview_->setBackgroundColor(ui::Color::clear());
  view()->addSubview(backview_);
  paintview_ = PainterView::initWithFrame(ui::Rect(0, 0, w, static_cast<int>(0.84 * h)));
  paintview_->setBackgroundColor(ui::Color::clear());
  paintview_->setLineWidt(strockWidth_);
  paintview_->setMyConfig(myConfig_);
  paintview_->setMyId(platform::value::intValue(myId_));
  if (color_) paintview_->setFillColor(*color_);
  backview_->addSubview(paintview_);
  std::weak_ptr<MutiNoLineViewController> weak = std::static_pointer_cast<MutiNoLineViewController>(shared_from_this());
  auto button = [&](const ui::Rect& frame, const char* normal, const char* pressed, void (MutiNoLineViewController::*action)()) {
    auto b = sign_bundle::imageButton(normal, pressed);
    b->setFrame(frame);
    b->addTarget(this, [weak, action](ui::Control&) {
      if (auto self = weak.lock()) ((*self).*action)();
    }, ui::control_event::kTouchUpInside);
    view()->addSubview(b);
  };
  button(ui::Rect(192, 688, 120, 40), "ok_red.png", "ok_red_pressed.png", &MutiNoLineViewController::save);
  button(ui::Rect(712, 688, 120, 40), "cancel_red.png", "cancel_red_pressed.png", &MutiNoLineViewController::cancel);
  if (DeviceInfo::interfaceIdiom() == 1)
    platform::NotificationCenter::defaultCenter().addObserver(
        this, ui::kDeviceOrientationDidChangeNotification, nullptr,
        [weak](const platform::Notification& n) {
          if (auto self = weak.lock()) self->notifyChange(n);
        },
        weak);
}

void MutiNoLineViewController::viewWillAppear(bool) {
  const ui::Rect r = frameRect(1);
  for (auto v : {std::static_pointer_cast<ui::View>(backviewbackground_), backview_}) {
    v->setFrame(ui::Rect(0, 0, r.width(), r.height()));
    v->setAlpha(0.5);
  }
  auto background = backviewbackground_;
  auto overlay = backview_;
  ui::ViewAnimation::animateWithDuration(0.5, [background, overlay] {
    background->setAlpha(1);
    overlay->setAlpha(1);
  });
}

void MutiNoLineViewController::save() {
  const ui::Rect a = paintview_->getRect();
  if (a.width() <= 0 || a.height() <= 0) {
    sign_bundle::alert("请输入签名信息", "确定");
    return;
  }
  cancelSave_ = true;
  removalPosted_ = false;
  if (auto drawn = pad_picture::cut(paintview_, a)) viewImage_ = ui::render::imageFor(*drawn);
  paintview_->savePoint();
  Json signer;
  if (myConfig_)
    if (auto record = myConfig_->getMyInfo(myId_).dictionary()) signer = record->get("SignerData").json();
  const ui::Size size = viewImage_ ? viewImage_->size() : ui::Size{};
  double W = platform::value::getNumber(signer, "Width"), H = platform::value::getNumber(signer, "Height");
  if (!(W > 1)) W = size.width;
  if (!(H > 1)) H = size.height;
  if (scaleValue_ == 0) scaleValue_ = 1.0f;
  saveScaleImage(scaleImage(viewImage_, {W, H}));
  if (platform::value::getText(signer, "SignerGeo") != "true") {
    locationManager_.reset();
    showMessageCallBack();
  } else if (!platform::device::LocationManager::locationServicesEnabled()) {
    cancel();
    showMessageCallBack();
  } else {
    locating_ = true;
    self_ = std::static_pointer_cast<MutiNoLineViewController>(shared_from_this());
    locationManager_ = platform::device::LocationManager::create();
    locationManager_->setDelegate(self_);
    locationManager_->setDesiredAccuracy(platform::device::LocationManager::kAccuracyBest);
    locationManager_->startUpdatingLocation();
    if (myTimer_) myTimer_->invalidate();
    std::weak_ptr<MutiNoLineViewController> weak = self_;
    myTimer_ = platform::Timer::scheduledTimer(kLocationTimeout, false, [weak](platform::Timer&) {
      if (auto self = weak.lock()) self->onTimer();
    });
  }
  cancel();
}

void MutiNoLineViewController::didUpdateToLocation(platform::device::LocationManager&, const platform::device::Location&,
                                                   const std::optional<platform::device::Location>&) {
  if (!locating_) return;
  if (myTimer_) myTimer_->invalidate();
  finish();
}

void MutiNoLineViewController::onTimer() {
  if (locating_) finish();
}

void MutiNoLineViewController::finish() {
  auto hold = self_;
  locating_ = false;
  if (locationManager_) locationManager_->stopUpdatingLocation();
  cancel();
  showMessageCallBack();
  self_.reset();
}

void MutiNoLineViewController::cancel() {
  auto keep = shared_from_this();
  view()->removeFromSuperview();
  paintview_->resetView();
  if (!removalPosted_) {
    removalPosted_ = true;
    noticeRemove();
  }
}

void MutiNoLineViewController::noticeRemove() {
  sign_notice::post("removeView", Json{{"viewType", "ViewSign"}, {"cancelFlag", cancelSave_ ? "true" : "false"}}, nullptr, this);
}

void MutiNoLineViewController::showMessageCallBack() {
  if (!myMessage_ || myMessage_->empty()) myMessage_ = "SignImage";
  auto objects = ConfigDictionary::create();
  objects->set("myimage", getImageFromDB());
  sign_notice::post(*myMessage_, Json::object(), objects, this);
}

void MutiNoLineViewController::saveScaleImage(const std::shared_ptr<ui::Image>& image) {
  if (!myConfig_ || !image) return;
  myConfig_->signDictionaryFor(myId_)->set("SignImage", image);
}

std::shared_ptr<ui::Image> MutiNoLineViewController::getImageFromDB() const {
  return myConfig_ ? myConfig_->getSignData(myId_, "SignImage").image() : nullptr;
}

void MutiNoLineViewController::clear() {
  paintview_->resetView();
  clearPoint();
}

void MutiNoLineViewController::clearPoint() { paintview_->cleanSaveArry(); }

void MutiNoLineViewController::dismiss() { cancel(); }  // cancel posts the removal notice, once

bool MutiNoLineViewController::isDrawn() {
  const ui::Rect r = paintview_->getRect();
  return r.width() > 0 && r.height() > 0;
}

void MutiNoLineViewController::notifyChange(const platform::Notification&) {
  const int o = static_cast<int>(ui::Device::currentDevice().orientation());
  if (o == 0 || o == 5 || o == 6) return;
  ui::Rect r = showSignRg_;
  if (static_cast<int>(r.width()) < 5 || static_cast<int>(r.height()) < 5) {
    r = DeviceInfo().getXssScreen(0);
  } else {
    const double longer = std::max(r.width(), r.height()), shorter = std::min(r.width(), r.height());
    const int bar = static_cast<int>(ui::Application::shared().statusBarOrientation());
    r = (bar == 1 || bar == 2) ? ui::Rect(r.x(), r.y(), shorter, longer) : ui::Rect(r.x(), r.y(), longer, shorter);
  }
  const double w = static_cast<int>(r.width()), h = static_cast<int>(r.height());
  view()->setFrame(ui::Rect(r.x(), r.y(), w, h));
  paintview_->setFrame(ui::Rect(0, 0, w, static_cast<int>(0.84 * h)));
  backviewbackground_->setFrame(ui::Rect(0, 0, w, h));
  backview_->setFrame(ui::Rect(0, 0, w, h));
  backviewbackground_->setAlpha(1);
  backview_->setAlpha(1);
  if (o != orientationpre_) {
    paintview_->resetView();
    orientationpre_ = o;
  }
}
