/*
 * Builds the signing panel in code, fits it to the given rectangle or the screen, and carries a
 * confirm from the pad to the stored pictures and the notices. Geometry flows from screenRect
 * through panelFor into layOut, both at load and on rotation. A confirm goes from save to
 * saveSign, directly or after a photo, and then either announces at once or waits for a location.
 * Two flags, isConfirm_ and locating_, mark the pending waits, and keepAlive holds the dialog
 * through them. cancel doubles as the clean-up after a successful confirm, so its branches depend
 * on the flags that save and the location step have set.
 */
#include "signature/handwrite/sign/ShowSignViewController.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/handwrite/public/SignPictures.h"
#include "signature/handwrite/sign/PadPicture.h"
#include "signature/handwrite/sign/sign-camera/SaveSignCamera.h"

namespace ui = platform::ui;
using platform::Json;

namespace {

// Kept as a plain number because notifyChange compares it with the device orientation and panelFor
// tests it against 1 and 2.
int statusBarOrientation() { return static_cast<int>(ui::Application::shared().statusBarOrientation()); }

}  // namespace

// While self_ is set this cannot run, so a pending confirm or location step ends before the timers
// and the location manager are torn down here.
ShowSignViewController::~ShowSignViewController() {
  for (auto* t : {&myTimer_, &myStartTimer_, &myDuringTimer_})
    if (*t) (*t)->invalidate();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (locationManager_) locationManager_->stopUpdatingLocation();
  if (cameraView_) cameraView_->removeFromSuperview();
}

// ---- layout

ui::Rect ShowSignViewController::screenRect(bool rotating) const {
  // Both sides are cut to whole numbers before the test, and one short side is enough to get the
  // whole screen: 300 by 4.9 becomes 300 by 4 and is ignored, origin included.
  const int w = static_cast<int>(showSignRg_.width()), h = static_cast<int>(showSignRg_.height());
  if (w >= 5 && h >= 5) return ui::Rect(showSignRg_.x(), showSignRg_.y(), w, h);
  DeviceInfo device;
  ui::Rect full = rotating ? device.getXssScreenOri2(0, 0) : device.getXssScreenOri(0, 0);
  return ui::Rect(0, 0, static_cast<int>(full.width()), static_cast<int>(full.height()));
}

// Works out sizes only and touches no view. The panel's offsets are relative to the root view, the
// button row's y0 to the panel. In each layout with buttons, a button is three times as wide as it
// is high.
ShowSignViewController::Panel ShowSignViewController::panelFor(const ui::Rect& r, int orientation) const {
  Panel p;
  p.w = static_cast<int>(r.width());
  p.h = static_cast<int>(r.height());
  // The bare panel fills the rectangle and leaves y0, bw and bh at 0, since layOut places no
  // buttons in this mode.
  if (isViewMyself_) {
    p.W = p.w;
    p.H = p.h;
  } else if (DeviceInfo::interfaceIdiom() == 1) {
    // Whole-number division on the screen size: 1024 by 768 gives a panel of 768 by 576 at offset
    // 128, 96, which centres it.
    p.W = (3 * p.w) / 4;
    p.H = (3 * p.h) / 4;
    p.mx = p.w / 8;
    p.my = p.h / 8;
    p.y0 = 0.893 * p.H;
    p.bw = 0.16 * p.H;
    p.bh = 0.16 * p.H / 3;
  } else if (orientation == 1 || orientation == 2) {
    p.W = p.w;
    p.H = p.h;
    p.y0 = 0.89 * p.H;
    p.bw = 3 * 0.06 * p.H;
    p.bh = 0.06 * p.H;
  } else {
    p.W = p.w;
    p.H = p.h;
    p.y0 = 0.86 * p.H;
    p.bw = 3 * 0.12 * p.H;
    p.bh = 0.12 * p.H;
  }
  return p;
}

// Places existing views, so viewDidLoad has to create them first. The background and the container
// share one frame; the other views are children of the container and use panel coordinates. The
// pad takes the top 84 percent, which ends above the button row of every layout in panelFor.
void ShowSignViewController::layOut(const Panel& p) {
  const double W = p.W, H = p.H;
  const ui::Rect panel(p.mx, p.my, W, H);
  backviewbackground_->setFrame(panel);
  backview_->setFrame(panel);
  const int PW = static_cast<int>(W), PH = static_cast<int>(0.84 * H);
  paintview_->setFrame(ui::Rect(0, 0, PW, PH));
  // The preview covers the bottom right fifth of the pad in each direction: on a pad of 500 by 400
  // it sits at 400, 320 and measures 100 by 80.
  if (cameraView_) cameraView_->setFrame(ui::Rect(4 * PW / 5, 4 * PH / 5, PW / 5, PH / 5));
  // The views below exist only when the dialog draws its own controls; in bare mode their pointers
  // are null.
  if (isViewMyself_) return;
  signLogo_->setFrame(ui::Rect(3 * W / 4 - 10, H / 40, W / 4 - 10, W / (4 * scaleLogo_)));
  alertlabel_->setFrame(ui::Rect(15 * W / 34, 0.84 * H - H / 40, 2 * W / 17, H / 40));
  topTitlelabel_->setFrame(ui::Rect(0, 0.07 * H, W, H / 30));
  // The three positions leave four equal gaps of (W - 3 * bw) / 4. With W 400 and bw 80 the gap is
  // 40, and save, clear and cancel start at 40, 160 and 280.
  savebutton_->setFrame(ui::Rect((W - 3 * p.bw) / 4, p.y0, p.bw, p.bh));
  clearButton_->setFrame(ui::Rect((W - p.bw) / 2, p.y0, p.bw, p.bh));
  cancelButton_->setFrame(ui::Rect((3 * W - p.bw) / 4, p.y0, p.bw, p.bh));
}

// The options are read here, so they must be set before the view loads. Views are created with
// empty frames and get their sizes from the single layOut call near the end. The dialog must
// already be owned by a shared_ptr, as create arranges, because shared_from_this is used.
void ShowSignViewController::viewDidLoad() {
  cancelSave_ = false;
  numberFlag_ = 0;
  isConfirm_ = false;
  isStart_ = false;
  orientationpre_ = statusBarOrientation();
  const ui::Rect R = screenRect(false);
  const Panel p = panelFor(R, orientationpre_);

  auto root = view();
  root->setBackgroundColor(ui::Color::gray());
  root->setAlpha(1.0);
  backviewbackground_ = ui::ImageView::initWithFrame({});
  backviewbackground_->setImage(sign_bundle::image("bk.png"));
  root->addSubview(backviewbackground_);
  backview_ = ui::View::initWithFrame({});
  backview_->setBackgroundColor(ui::Color::clear());
  root->addSubview(backview_);

  paintview_ = PainterView::initWithFrame({});
  paintview_->setBackgroundColor(ui::Color::clear());
  paintview_->setMyConfig(myConfig_);
  paintview_->setMyId(myId_);
  paintview_->setLineWidt(widthLine_);
  if (color_) paintview_->setFillColor(*color_);
  backview_->addSubview(paintview_);

  if (showPreviewUI_) {
    cameraView_ = ui::View::initWithFrame({});
    camera_ = SignCamera::create();
    camera_->startRunning();
  } else {
    // Without a preview no camera object is created, so every photo option is switched off here,
    // whatever the host had set.
    takePicDuringSigStartTime_ = 0;
    timeInterval_ = 0;
    takePicDuringSig_ = takePicOnComfirmSig_ = takePicOnShowDlg_ = false;
  }

  if (!isViewMyself_) {
    scaleLogo_ = sign_bundle::logoAspect();
    signLogo_ = ui::ImageView::initWithFrame({});
    signLogo_->setImage(sign_bundle::image("signLogo.png"));
    backview_->addSubview(signLogo_);

    alertlabel_ = ui::Label::initWithFrame({});
    alertlabel_->setText("请在此处签名");
    alertlabel_->setFont(ui::Font::fontWithName("Arial", p.H / 40));
    alertlabel_->setAdjustsFontSizeToFitWidth(true);
    alertlabel_->setTextColor(ui::Color::gray());
    backview_->addSubview(alertlabel_);

    topTitlelabel_ = ui::Label::initWithFrame({});
    ui::AttributedString title(topTitle_);
    const long length = static_cast<long>(platform::text::utf16Length(topTitle_));
    // The span is inclusive and counted in UTF-16 units, clamped to the title. For a title of 10
    // units, 2 to 20 becomes 2 to 9, a run of 8. An empty title gives to = -1, so no font is
    // applied.
    const long from = std::max(0, titleFrom_), to = std::min<long>(titleTo_, length - 1);
    if (from <= to) title.addFont(ui::Font::fontWithName("Arial", 25), static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
    topTitlelabel_->setAttributedText(title);
    topTitlelabel_->setTextAlignment(ui::TextAlignment::Center);
    topTitlelabel_->setNumberOfLines(0);
    topTitlelabel_->setAdjustsFontSizeToFitWidth(true);
    topTitlelabel_->setTextColor(ui::Color::gray());
    backview_->addSubview(topTitlelabel_);

    // The button actions hold the dialog weakly: the dialog owns the buttons, and a strong pointer
    // in their handlers would form a cycle that keeps it alive.
    std::weak_ptr<ShowSignViewController> weak = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
    auto button = [&](const char* normal, const char* pressed, std::function<void(ShowSignViewController&)> action) {
      auto b = sign_bundle::imageButton(normal, pressed);
      b->addTarget(this, [weak, action](ui::Control&) {
        if (auto self = weak.lock()) action(*self);
      }, ui::control_event::kTouchUpInside);
      backview_->addSubview(b);
      return b;
    };
    savebutton_ = button("ok_red.png", "ok_red_pressed.png", [](ShowSignViewController& s) { s.save(); });
    cancelButton_ = button("cancel_red.png", "cancel_red_pressed.png", [](ShowSignViewController& s) { s.cancel(); });
    clearButton_ = button("clear_red.png", "clear_red_pressed.png", [](ShowSignViewController& s) { s.clear(); });
  }

  layOut(p);
  // Added to the container last, so the preview lies above the pad and is not hidden by it.
  if (cameraView_) {
    camera_->embedPreviewInView(cameraView_);
    camera_->changePreviewOrientation(orientationpre_);
    backview_->addSubview(cameraView_);
  }
  root->setFrame(R);

  std::weak_ptr<ShowSignViewController> weak = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kDeviceOrientationDidChangeNotification, nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock()) self->notifyChange(n);
      },
      weak);

  if (takePicDuringSig_) {
    myStartTimer_ = platform::Timer::scheduledTimer(takePicDuringSigStartTime_, false, [weak](platform::Timer&) {
      if (auto self = weak.lock()) self->onStartTakePicture();
    });
  }
  if (takePicOnShowDlg_) {
    // The limit goes up by one together with the extra photo asked for shortly after loading. The
    // posted step holds the dialog weakly and does nothing if it has gone by then.
    ++maxPictureNumber_;
    platform::RunLoop::main().postAfter(1.0, [weak] {
      if (auto self = weak.lock()) self->onTakePicture();
    });
  }
}

// Fades the panel in from half opacity. With the dialog's own frame it also slides sideways from x
// = 10 to its resting offset; in bare mode start and end are the same rectangle, so it only fades.
// The animation captures the two views, not the dialog.
void ShowSignViewController::viewWillAppear(bool) {
  const ui::Rect R = screenRect(false);
  const Panel p = panelFor(R, statusBarOrientation());
  const ui::Rect from = isViewMyself_ ? ui::Rect(0, 0, p.w, p.h) : ui::Rect(10, p.my, p.W, p.H);
  const ui::Rect to = isViewMyself_ ? ui::Rect(0, 0, p.w, p.h) : ui::Rect(p.mx, p.my, p.W, p.H);
  for (auto& v : {std::static_pointer_cast<ui::View>(backviewbackground_), backview_}) {
    v->setFrame(from);
    v->setAlpha(0.5);
  }
  auto background = backviewbackground_;
  auto container = backview_;
  ui::ViewAnimation::animateWithDuration(0.5, [background, container, to] {
    for (auto& v : {std::static_pointer_cast<ui::View>(background), container}) {
      v->setFrame(to);
      v->setAlpha(1.0);
    }
  });
}

void ShowSignViewController::notifyChange(const platform::Notification&) {
  const int o = static_cast<int>(ui::Device::currentDevice().orientation());
  // Device orientations 0, 5 and 6 are unknown, face up and face down and say nothing about the
  // layout. A repeat of the current orientation is dropped too, so the pad is not reset without a
  // real turn.
  if (o == 0 || o == 5 || o == 6 || o == orientationpre_ || orientationpre_ == 0) return;
  const ui::Rect R = screenRect(true);
  paintview_->resetView();
  if (isViewMyself_) {
    view()->setFrame(R);
    Panel p = panelFor(R, o);
    layOut(p);
  } else {
    layOut(panelFor(R, o));
  }
  if (camera_ && cameraView_) {
    camera_->changeCameraView(cameraView_);
    camera_->changePreviewOrientation(o);
  }
  // The entry fade may not have finished when the device turns, so full opacity is set again here.
  backviewbackground_->setAlpha(1.0);
  backview_->setAlpha(1.0);
  orientationpre_ = o;
}

// ---- confirm and its finishing step

bool ShowSignViewController::save() {
  aRect_ = paintview_->getRect();
  if (aRect_.width() <= 0 || aRect_.height() <= 0) {
    sign_bundle::alert("请输入签名信息", "确定");
    return true;
  }
  // Despite its name, this flag marks a signature as taken: noticeRemove sends it as "cancelFlag",
  // so "true" there follows a confirm and "false" a plain cancel.
  cancelSave_ = true;
  // Re-arms the removal notice, so that the several cancel calls of one confirm post it once.
  removalPosted_ = false;
  if (auto drawn = pad_picture::cut(paintview_, aRect_)) {
    auto decoded = ui::BitmapImage::imageWithEncodedData(drawn->pngRepresentation(), 1);
    viewImage_ = decoded ? ui::render::imageFor(*decoded) : nullptr;
  }
  if (takePicDuringSig_) stopPhotoTimers();
  if (takePicOnComfirmSig_) {
    // On this path saveSign is not called here. isConfirm_ marks the wait, so a cancel in the
    // meantime can end the confirm, and self_ keeps the dialog alive until then.
    isConfirm_ = true;
    keepAlive(true);
    onTakePicture();
  } else {
    saveSign();
  }
  return false;
}

// Stores everything before anything is announced, since the picture notice reads its image back
// from the store. Without a config nothing is stored or posted.
void ShowSignViewController::saveSign() {
  if (!myConfig_) return;
  const std::string K = contextKey();
  // Must come before any cancel in this method, because cancel empties the pad and its saved
  // points.
  paintview_->savePointStr();
  auto captured = viewImage_;
  const ui::Size size = captured ? captured->size() : ui::Size{};
  Json signer;
  if (auto record = myConfig_->getMyInfo(K).dictionary()) signer = record->get("SignerData").json();
  float w = static_cast<float>(platform::value::getNumber(signer, "Width"));
  float h = static_cast<float>(platform::value::getNumber(signer, "Height"));
  const std::string geo = platform::value::getText(signer, "SignerGeo");
  // A missing or tiny side falls back to the captured picture's own size. Written as a negated
  // test, it catches a NaN as well.
  if (!(w > 1.0f)) w = static_cast<float>(size.width);
  if (!(h > 1.0f)) h = static_cast<float>(size.height);
  if (scaleValue_ < 0.1f) scaleValue_ = 1.0f;
  // For a captured 400 by 200, a signer box of 200 by 80 and scale 2, the fitted picture is 160 by
  // 80 and the scaled one 320 by 160. The scaled one is stored with the fitted size, "160" and
  // "80", beside it.
  auto scaled = scaleImage(captured, {w * scaleValue_, h * scaleValue_});
  auto fitted = scaleImage(captured, {w, h});
  const ui::Size fittedSize = fitted ? fitted->size() : ui::Size{};
  saveImage(scaled, static_cast<float>(fittedSize.width), static_cast<float>(fittedSize.height));
  saveImage(fitted);
  saveOrignalImage(captured);

  std::vector<platform::Data> photos;
  if (auto list = myConfig_->getSignCameraInfo(K))
    for (const auto& photo : *list)
      if (const platform::Data* bytes = photo.data()) photos.push_back(*bytes);
  verifySignID(K);
  if (!photos.empty()) {
    if (saveSignCamera_ && bEvidence_) saveSignCamera_->SetSignerCameraDB(photos, K);
    if (saveSignCamera_ && bAttach_) saveSignCamera_->SetCameraImageDB(photos, K);
    auto objects = ConfigDictionary::create();
    objects->set("myCameraImage", ui::Image::imageWithData(photos.back()));
    sign_notice::post(callbackKey_, Json::object(), objects, this);
  }

  if (geo != "true") {
    showMessageCallBack();
  } else {
    locationManager_ = platform::device::LocationManager::create();
    if (!platform::device::LocationManager::locationServicesEnabled()) {
      cancel();
      showMessageCallBack();
    } else {
      // Raised before the location manager starts. The first of the location update and the
      // timeout lowers it, and the other then returns at once.
      locating_ = true;
      keepAlive(true);
      locationManager_->setDelegate(std::static_pointer_cast<ShowSignViewController>(shared_from_this()));
      locationManager_->setDesiredAccuracy(platform::device::LocationManager::kAccuracyBest);
      locationManager_->startUpdatingLocation();
      if (myTimer_) myTimer_->invalidate();
      std::weak_ptr<ShowSignViewController> weak = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
      myTimer_ = platform::Timer::scheduledTimer(kLocationTimeout, false, [weak](platform::Timer&) {
        if (auto self = weak.lock()) self->onTimer();
      });
    }
  }
  // Runs even while a location is pending, so the removal notice goes out without waiting for it;
  // the later cancel finds removalPosted_ set and stays quiet. isConfirm_ must be down by now, or
  // cancel would treat this confirm as abandoned.
  if (!isViewMyself_) cancel();
}

void ShowSignViewController::didUpdateToLocation(platform::device::LocationManager&,
                                                 const platform::device::Location& newLocation,
                                                 const std::optional<platform::device::Location>&) {
  if (!locating_) return;
  locating_ = false;
  if (myTimer_) myTimer_->invalidate();
  myTimer_.reset();
  locationManager_->stopUpdatingLocation();
  // Stored before finish, so the location is in place when the picture notice goes out.
  saveGeo(newLocation.coordinate.latitude, newLocation.coordinate.longitude);
  cancel();
  finish();
}

void ShowSignViewController::onTimer() {
  if (!locating_) return;
  locating_ = false;
  myTimer_.reset();
  if (locationManager_) locationManager_->stopUpdatingLocation();
  cancel();
  finish();
}

// The local copy keeps the dialog alive while keepAlive drops self_. It may be the last owner, so
// callers must not touch members after this returns.
void ShowSignViewController::finish() {
  auto hold = self_;
  showMessageCallBack();
  keepAlive(false);
}

// Releasing works only when both waits are over, so whoever ends a wait lowers its flag first.
// self_ is a deliberate cycle: until it is reset, the destructor cannot run.
void ShowSignViewController::keepAlive(bool keep) {
  if (keep) {
    self_ = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
  } else if (!isConfirm_ && !locating_) {
    self_.reset();
  }
}

// Values are stored as text with six decimals, 39.9 as "39.900000", and the clock reading is
// multiplied by 1000. In the signer record "SignerGeo" is the request flag; here the same key
// holds the result in the signature's dictionary.
void ShowSignViewController::saveGeo(double latitude, double longitude) {
  if (!myConfig_) return;
  char lat[64], lon[64], time[64];
  std::snprintf(lat, sizeof lat, "%f", latitude);
  std::snprintf(lon, sizeof lon, "%f", longitude);
  std::snprintf(time, sizeof time, "%f", platform::clock::wallNow() * 1000.0);
  myConfig_->signDictionaryFor(contextKey())->set("SignerGeo", Json{{"Latitude", lat}, {"Longitude", lon}, {"Accuracy", "10"}, {"Time", time},
                              {"Provider", "wexo"}, {"Elevation", "1234"}, {"Speed", "1"}});
}

void ShowSignViewController::showMessageCallBack() {
  if (!myMessage_) myMessage_ = kDefaultMessage;
  auto objects = ConfigDictionary::create();
  // Sends the fitted picture from the store, not viewImage_, so saveImage has to run first.
  // Without a config the image is null.
  objects->set("myimage", getImageFromDB());
  sign_notice::post(*myMessage_, Json::object(), objects, this);
}

void ShowSignViewController::noticeRemove() {
  sign_notice::post("removeView", Json{{"viewType", "ViewSign"}, {"cancelFlag", cancelSave_ ? "true" : "false"}}, nullptr,
                    this);
}

void ShowSignViewController::cancel() {
  // Dropping self_ or an owner's reaction to the removal notice could release the dialog in the
  // middle of this method; the local pointer prevents that.
  auto keep = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
  if (isConfirm_) {
    // The cancel ends the confirm that waits for its photo: nothing is
    // stored or announced, the removal notice says nothing was taken, and
    // the photo is dropped when it comes.
    isConfirm_ = false;
    cancelSave_ = false;
    viewImage_.reset();
    keepAlive(false);
  }
  ++photoRound_;  // stills asked for before the cancel are dropped
  // After a confirm, save has already stopped the timers.
  if (!cancelSave_ && takePicDuringSig_) stopPhotoTimers();
  // The pad is null when the dialog is cancelled before its view has loaded.
  if (paintview_) {
    paintview_->resetView();
    paintview_->cleanSaveArry();
  }
  if (!isViewMyself_ && !removalPosted_) {
    // Set before posting, so a cancel reached from within the notice does not post a second one.
    // save lowers it again at the next confirm.
    removalPosted_ = true;
    noticeRemove();
  }
}

void ShowSignViewController::clear() {
  paintview_->resetView();
  paintview_->cleanSaveArry();
}

// Posts directly, without consulting or setting removalPosted_, and leaves the pad and the timers
// as they are.
void ShowSignViewController::dismiss() { noticeRemove(); }

bool ShowSignViewController::isDrawn() {
  const ui::Rect r = paintview_->getRect();
  return r.width() > 0 && r.height() > 0;
}

void ShowSignViewController::stopPhotoTimers() {
  if (myDuringTimer_) myDuringTimer_->invalidate();
  // isPhotoTimerRunning tests this pointer, so invalidating alone would still report a running
  // timer.
  myDuringTimer_.reset();
  if (!isStart_ && myStartTimer_) {
    myStartTimer_->invalidate();
    myStartTimer_.reset();
  }
}

// ---- the stored pictures

void ShowSignViewController::saveImage(const std::shared_ptr<ui::Image>& image) {
  if (myConfig_ && image) myConfig_->signDictionaryFor(contextKey())->set("SignImageMg", image);
}

// The size is that of the fitted picture, not of the image passed in, and is cut to whole numbers:
// 160.9 is stored as "160".
void ShowSignViewController::saveImage(const std::shared_ptr<ui::Image>& image, float width, float height) {
  if (!myConfig_ || !image) return;
  auto sign = myConfig_->signDictionaryFor(contextKey());
  sign->set("SignImage", image);
  sign->set("signImageWidth", std::to_string(static_cast<int>(width)));
  sign->set("signImageHeight", std::to_string(static_cast<int>(height)));
}

void ShowSignViewController::saveOrignalImage(const std::shared_ptr<ui::Image>& image) {
  if (myConfig_ && image) myConfig_->signDictionaryFor(contextKey())->set("SignOrignalImage", image);
}

std::shared_ptr<ui::Image> ShowSignViewController::getImageFromDB() const {
  return myConfig_ ? myConfig_->getSignData(contextKey(), "SignImageMg").image() : nullptr;
}

std::shared_ptr<ui::Image> ShowSignViewController::scaleImage(const std::shared_ptr<ui::Image>& image, ui::Size size) {
  return sign_pictures::fit(image, size);
}
