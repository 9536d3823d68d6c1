/*
 * Records one voice file and reports its progress through notices. The order is audio(), which
 * makes the recorder, then myrecord(), which settles consent and starts; viewWillAppear() makes
 * both calls when the screen is shown. A recording ends in mystop(), called by the timer, a tap or
 * the owner, or in fail(), and both finish in close(). The flags waiting_, started_ and stopped_
 * keep a repeated start or a late consent answer from doing work twice.
 */
#include "signature/handwrite/record/RecordViewController.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/Alert.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/EvidenceRecords.h"
#include "signature/handwrite/public/HostedRootView.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignNotice.h"

namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;

namespace {

// The number is padded to two digits: frame 3 is "record_animate_03.png".
std::shared_ptr<ui::Image> frameImage(int n) {
  char name[64];
  std::snprintf(name, sizeof name, "record_animate_%02d.png", n);
  return sign_bundle::image(name);
}

void deniedAlert() {
  ui::AlertView::initWithTitle("", RecordViewController::kDeniedMessage, {}, std::string("关闭"))->show();
}

std::string newFilePath() {
  auto random = KVCrypt::randomBytes(8);
  // If no random bytes can be had, the main run loop's clock, multiplied by a million, supplies
  // the id instead.
  std::string id = random ? evidence::hex(*random) : std::to_string(static_cast<long long>(platform::RunLoop::main().now() * 1e6));
  return platform::sandbox::documents() + "/wexo-" + id + ".wav";
}

}  // namespace

std::shared_ptr<RecordViewController> RecordViewController::initIdAndTime(double duration, const std::string& id) {
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<RecordViewController> recorder(new RecordViewController());
  recorder->duration_ = duration;
  // Leading digits count and the rest is ignored: "20" gives 20, and a text without a leading
  // number gives 0.
  recorder->id_ = static_cast<int>(std::strtol(id.c_str(), nullptr, 10));
  recorder->ui_ = false;
  recorder->path_ = newFilePath();
  if (!recorder->canRecord()) return nullptr;
  return recorder;
}

// The timer blocks hold only weak references, so they do not delay this; invalidating stops the
// repeating level timer from ticking on without a recorder.
RecordViewController::~RecordViewController() {
  if (stopTimer_) stopTimer_->invalidate();
  if (levelTimer_) levelTimer_->invalidate();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Only a refusal already given counts. An undecided user passes here and is asked in myrecord().
bool RecordViewController::canRecord() {
  if (media::AudioSession::sharedInstance().recordPermission() == media::AudioSession::RecordPermission::Denied) {
    deniedAlert();
    return false;
  }
  return true;
}

void RecordViewController::audio() {
  media::AudioRecorderSettings settings;
  settings.format = media::AudioRecorderSettings::Format::LinearPCM;
  // One channel of two-byte samples at this rate makes 16000 bytes for each second of sound.
  settings.sampleRate = 8000.0;
  settings.channels = 1;
  settings.bitDepth = 16;
  settings.encoderQuality = 32;
  auto& session = media::AudioSession::sharedInstance();
  session.setCategory(media::AudioSession::kCategoryPlayAndRecord);
  session.setMixWithOthers(true);
  session.setActive(true);
  std::string error;
  recorder_ = media::AudioRecorder::initWithURL(path_, settings, &error);
  // Metering has to be on for updateLevel() to read useful peaks. If the recorder could not be
  // made, recorder_ stays null and start() turns that into a failure.
  if (recorder_) recorder_->setMeteringEnabled(true);
  else APP_LOG_WARNING(kLogComponent, "the recorder could not be made: " + error);
}

void RecordViewController::myrecord() {
  // A call while the consent question is open must not ask a second time, and a recorder that has
  // ended does not start again.
  if (started_ || stopped_ || waiting_) return;
  auto& session = media::AudioSession::sharedInstance();
  switch (session.recordPermission()) {
    case media::AudioSession::RecordPermission::Granted:
      start();
      return;
    case media::AudioSession::RecordPermission::Denied:
      deniedAlert();
      fail();
      return;
    case media::AudioSession::RecordPermission::Undetermined: break;
  }
  waiting_ = true;
  // The request holds only a weak reference, so without this the recorder could vanish before the
  // user answers if its owner lets go.
  self_ = std::static_pointer_cast<RecordViewController>(shared_from_this());
  std::weak_ptr<RecordViewController> weak = self_;
  session.requestRecordPermission([weak](bool granted) {
    // The flags, timers and views are touched on the main queue, whichever thread the answer
    // arrives on.
    platform::DispatchQueue::main()->async([weak, granted] {
      auto self = weak.lock();
      if (!self) return;
      auto hold = self->self_;
      // The reference to itself is a cycle and would keep the recorder alive for good if it were
      // not cleared once the answer is in.
      self->self_.reset();
      self->waiting_ = false;
      // A stop during the wait has already closed the recorder through fail(), so the late answer
      // is ignored.
      if (self->stopped_) return;
      if (granted) {
        self->start();
      } else {
        deniedAlert();
        self->fail();
      }
    });
  });
}

void RecordViewController::start() {
  // The checks run in order, so record() is tried only after a successful prepare. A null recorder
  // also covers a call without audio() before it.
  if (!recorder_ || !recorder_->prepareToRecord() || !recorder_->record()) {
    APP_LOG_WARNING(kLogComponent, "the recorder could not record");
    fail();
    return;
  }
  // Set before the start notice is posted, so an observer that stops the recorder at once gets a
  // regular stop and not a failure.
  started_ = true;
  std::weak_ptr<RecordViewController> weak = std::static_pointer_cast<RecordViewController>(shared_from_this());
  stopTimer_ = platform::Timer::scheduledTimer(stopAfter(duration_), false, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->mystop();
  });
  if (ui_) {
    levelTimer_ = platform::Timer::scheduledTimer(platform::DisplayLink::kFrameDuration, true, [weak](platform::Timer&) {
      if (auto self = weak.lock()) self->updateLevel();
    });
  }
  sign_notice::post("operation", Json{{"res", "1"}, {"type", "7"}, {"myid", std::to_string(id_)}}, nullptr, this);
}

// Turns decibels into an amplitude, 10^(dB / 20), and picks the first band that holds it. At -20
// dB the level is 0.1, above 0.06 but within 0.13, so frame 2; at -6 dB it is about 0.50, so frame
// 8; at 0 dB it is 1, above the last band, so frame 14.
int RecordViewController::frameForPeakPower(float decibels) {
  const double level = std::pow(10.0, 0.05 * decibels);
  static constexpr double kBands[13] = {0.06, 0.13, 0.20, 0.27, 0.34, 0.41, 0.48, 0.55, 0.62, 0.69, 0.76, 0.83, 0.90};
  if (level <= 0) return 14;
  for (int i = 0; i < 13; ++i)
    if (level <= kBands[i]) return i + 1;
  return 14;
}

void RecordViewController::updateLevel() {
  if (!recorder_) return;
  recorder_->updateMeters();
  const int frame = frameForPeakPower(recorder_->peakPowerForChannel(0));
  if (levelView_) levelView_->setImage(frameImage(frame));
}

void RecordViewController::mystop() {
  if (stopped_) return;
  // Observers of the notices below may drop the last outside reference; this one keeps the object
  // alive until the method returns.
  auto keep = std::static_pointer_cast<RecordViewController>(shared_from_this());
  if (stopTimer_) stopTimer_->invalidate();
  if (levelTimer_) levelTimer_->invalidate();
  // Stopping before the recording began, for instance while consent is pending, counts as a
  // failure.
  if (!recorder_ || !started_) {
    fail();
    return;
  }
  // The recording must end before the file is read below, or the bytes could lack its last
  // samples.
  recorder_->stop();
  if (isViewLoaded()) view()->removeFromSuperview();
  sign_notice::post("operation", Json{{"res", "1"}, {"type", "8"}, {"myid", std::to_string(id_)}}, nullptr, this);
  std::ifstream in(path_, std::ios::binary);
  platform::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() <= 44) {  // unreadable, or a header without sound
    fail();
    return;
  }
  // Set only after the size check, because fail() does nothing once this is true, and before
  // "record" is posted, so that an observer calling mystop() causes no second delivery.
  stopped_ = true;
  auto objects = ConfigDictionary::create();
  objects->set("myrecord", bytes);
  sign_notice::post("record", Json::object(), objects, this);
  if (myConfig_) {
    const std::string cid = std::to_string(id_), owner = std::to_string(eniId_);
    // Without hash mode the entry is filed under the recorder's id with no owner. In hash mode the
    // record goes under the owning signature, and the file itself is added only when attaching,
    // then with that owner.
    if (!certHash_) {
      evidence::putEntry(*myConfig_, evidence::fileEntry(cid, bytes, "media/wave"));
    } else {
      evidence::putHashRecord(*myConfig_, owner, "SignerSound", std::to_string(index_), bytes, std::to_string(type_), "wav");
      if (attach_) evidence::putEntry(*myConfig_, evidence::fileEntry(cid, bytes, "media/wave", owner));
    }
  }
  // Comes last, so that the evidence is already in the store when "removeView" is observed.
  close(Json{{"viewType", "Viewrecord"}});
}

void RecordViewController::fail() {
  if (stopped_) return;
  if (stopTimer_) stopTimer_->invalidate();
  if (levelTimer_) levelTimer_->invalidate();
  // This is also reached from mystop() after the recorder has stopped, and when it never began,
  // hence the check.
  if (recorder_ && recorder_->isRecording()) recorder_->stop();
  if (isViewLoaded()) view()->removeFromSuperview();
  close(Json{{"viewType", "Viewrecord"}, {"recordFailed", "true"}});
}

void RecordViewController::close(Json info) {
  // Set before posting, so that a mystop() or fail() called by an observer returns at once.
  stopped_ = true;
  auto keep = shared_from_this();
  sign_notice::post("removeView", std::move(info), nullptr, this);
}

// ---- the recording screen

ui::Rect RecordViewController::screenRect(double minimum) const {
  // A rectangle that was never set, or is smaller than the minimum either way, is replaced by the
  // device's whole screen.
  if (screen_.width() < minimum || screen_.height() < minimum) return DeviceInfo().getXssScreen(0);
  return screen_;
}

void RecordViewController::loadView() {
  auto weak = std::static_pointer_cast<RecordViewController>(shared_from_this());
  setView(std::make_shared<HostedRootView>(ui::Rect(), weak));
}

void RecordViewController::viewDidLoad() {
  std::weak_ptr<RecordViewController> weak = std::static_pointer_cast<RecordViewController>(shared_from_this());
  auto tap = ui::TapGestureRecognizer::initWithTarget(this, [weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->mystop();
  });
  view()->addGestureRecognizer(tap);
  // The level picture is centred again after each turn of the device. The destructor removes this
  // observer.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kDeviceOrientationDidChangeNotification, nullptr,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->centreLevelView();
      },
      weak);
  const ui::Rect r = screenRect(1);
  // Only the size is taken from the rectangle: x becomes 0 and y stays as it was.
  view()->setFrame(ui::Rect(0, view()->frame().y(), r.width(), r.height()));
  view()->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.8));
}

void RecordViewController::centreLevelView() {
  if (!levelView_) return;
  const ui::Rect r = screenRect(5);
  // A missing picture counts as 120 x 120. On a screen of 320 x 568 at the origin that puts the
  // view at x = 100, y = 224.
  const ui::Size s = levelView_->image() ? levelView_->image()->size() : ui::Size{120, 120};
  levelView_->setFrame(ui::Rect(r.x() + (r.width() - s.width) / 2, r.y() + (r.height() - s.height) / 2, s.width, s.height));
}

void RecordViewController::viewWillAppear(bool) {
  // The view is made once and reused when the screen appears again.
  if (!levelView_) {
    levelView_ = ui::ImageView::initWithImage(frameImage(1));
    view()->addSubview(levelView_);
  }
  centreLevelView();
  // Has to come before myrecord(), which may start at once and needs the recorder made here.
  audio();
  myrecord();
}
