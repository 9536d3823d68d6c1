/*
 * Keeps the simulated state of cameras, permissions, still capture, focus and microphone in one
 * process-wide record. Setters script that state and getters answer from it, each under the same
 * mutex. The mutex is not recursive, so frame sources and focus observers are called only after it
 * is released. A reset callback registered on first use restores the starting state.
 */
#include "platform/media/MediaHardware.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/graphics/ImageData.h"

namespace platform::media {
namespace {

struct Camera {
  bool present = true;
  std::shared_ptr<ui::BitmapImage> frame;
  // When set, this takes precedence over the stored frame.
  MediaHardware::FrameSource source;
  bool adjusting = false;
  InputFailure inputFailure = InputFailure::None;
};

// Wraps an observer so that its lifetime can be tracked: the caller holds the owning pointer and
// the record a weak one.
struct FocusRegistration {
  MediaHardware::FocusObserver observer;
};

struct World {
  std::mutex mutex;
  std::map<DevicePosition, Camera> cameras;
  std::map<MediaType, AuthorizationStatus> status;
  std::map<MediaType, MediaHardware::AccessAnswer> answers;
  StillCaptureBehaviour still = StillCaptureBehaviour::Completes;
  std::vector<std::weak_ptr<FocusRegistration>> focus;
  std::vector<int16_t> sound;
  bool loop = false;
  bool recorderCanPrepare = true;

  // Takes the lock itself, so it must not be called with the mutex held. Back and front cameras
  // start present, and both media types start authorized.
  void reset() {
    std::lock_guard<std::mutex> lock(mutex);
    cameras.clear();
    cameras[DevicePosition::Back] = Camera{};
    cameras[DevicePosition::Front] = Camera{};
    status = {{MediaType::Video, AuthorizationStatus::Authorized}, {MediaType::Audio, AuthorizationStatus::Authorized}};
    answers.clear();
    still = StillCaptureBehaviour::Completes;
    focus.clear();
    sound.clear();
    loop = false;
    recorderCanPrepare = true;
  }
};

// The record is reset before it is first returned, so callers never see it without its cameras. It
// is never freed, which keeps it valid for the registered callback.
World& world() {
  static World* w = [] {
    auto* made = new World();
    made->reset();
    ProcessServices::add([made] { made->reset(); });
    return made;
  }();
  return *w;
}

}  // namespace

void MediaHardware::setCameraPresent(DevicePosition position, bool present) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.cameras[position].present = present;
}

bool MediaHardware::cameraPresent(DevicePosition position) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  auto it = w.cameras.find(position);
  return it != w.cameras.end() && it->second.present;
}

// Back comes before front when both are present. Each cameraPresent() call locks for itself, so
// holding the mutex around this loop would deadlock.
std::vector<DevicePosition> MediaHardware::cameras() {
  std::vector<DevicePosition> out;
  for (auto p : {DevicePosition::Back, DevicePosition::Front})
    if (cameraPresent(p)) out.push_back(p);
  return out;
}

void MediaHardware::setFrame(DevicePosition position, std::shared_ptr<ui::BitmapImage> frame) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.cameras[position].frame = std::move(frame);
  // A fixed frame replaces a live source; otherwise the source would keep hiding it.
  w.cameras[position].source = nullptr;
}

// An empty source returns the camera to its stored frame, which this call leaves in place.
void MediaHardware::setFrameSource(DevicePosition position, FrameSource source) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.cameras[position].source = std::move(source);
}

// An absent camera gives null even if a frame or source was set for it.
std::shared_ptr<ui::BitmapImage> MediaHardware::currentFrame(DevicePosition position) {
  FrameSource source;
  {
    auto& w = world();
    std::lock_guard<std::mutex> lock(w.mutex);
    auto it = w.cameras.find(position);
    if (it == w.cameras.end() || !it->second.present) return nullptr;
    if (!it->second.source) {
      // The default picture is made once and stored, so repeated calls return the same object and
      // callers comparing pointers see no change.
      if (!it->second.frame) it->second.frame = plainFrame(640, 480);
      return it->second.frame;
    }
    source = it->second.source;
  }
  // Called on a copy with the lock released, so a source may itself use MediaHardware. It receives
  // the main run loop's time and may return null.
  return source(RunLoop::main().now());
}

void MediaHardware::setAuthorization(MediaType type, AuthorizationStatus status) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.status[type] = status;
}

AuthorizationStatus MediaHardware::authorization(MediaType type) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  // A type with no entry gets the enumerator of value zero; reset() fills in video and audio.
  return w.status[type];
}

void MediaHardware::setAccessAnswer(MediaType type, bool granted, double delaySeconds) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.answers[type] = AccessAnswer{granted, delaySeconds};
}

MediaHardware::AccessAnswer MediaHardware::accessAnswer(MediaType type) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  auto it = w.answers.find(type);
  return it == w.answers.end() ? AccessAnswer{} : it->second;
}

// Observers are told on the calling thread, even when the value is unchanged.
void MediaHardware::setAdjustingFocus(DevicePosition position, bool adjusting) {
  std::vector<std::shared_ptr<FocusRegistration>> observers;
  {
    auto& w = world();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.cameras[position].adjusting = adjusting;
    std::erase_if(w.focus, [](const auto& r) { return r.expired(); });
    for (auto& r : w.focus)
      if (auto s = r.lock()) observers.push_back(s);
  }
  // The strong pointers gathered above keep each registration alive through its call, and the
  // released lock lets an observer register or drop others.
  for (auto& o : observers) o->observer(position, adjusting);
}

bool MediaHardware::adjustingFocus(DevicePosition position) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.cameras[position].adjusting;
}

// Observation lasts as long as the caller keeps the returned pointer; discarding it ends the
// observation at once. The observer is not told the current state, only later calls to
// setAdjustingFocus().
std::shared_ptr<void> MediaHardware::observeFocus(FocusObserver observer) {
  auto registration = std::make_shared<FocusRegistration>(FocusRegistration{std::move(observer)});
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.focus.push_back(registration);
  return registration;
}

void MediaHardware::setInputFailure(DevicePosition position, InputFailure failure) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.cameras[position].inputFailure = failure;
}

InputFailure MediaHardware::inputFailure(DevicePosition position) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  auto it = w.cameras.find(position);
  return it == w.cameras.end() ? InputFailure::None : it->second.inputFailure;
}

void MediaHardware::setStillCaptureBehaviour(StillCaptureBehaviour behaviour) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.still = behaviour;
}

StillCaptureBehaviour MediaHardware::stillCaptureBehaviour() {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.still;
}

void MediaHardware::setMicrophoneSound(std::vector<int16_t> samples, bool loop) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.sound = std::move(samples);
  w.loop = loop;
}

// With three samples, index 7 gives the sample at 7 % 3 = 1 when looping and silence otherwise.
int16_t MediaHardware::microphoneSample(std::size_t index) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  // Also keeps the modulo below from dividing by zero.
  if (w.sound.empty()) return 0;
  if (index < w.sound.size()) return w.sound[index];
  return w.loop ? w.sound[index % w.sound.size()] : 0;
}

void MediaHardware::setRecorderCanPrepare(bool can) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.recorderCanPrepare = can;
}

bool MediaHardware::recorderCanPrepare() {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.recorderCanPrepare;
}

std::shared_ptr<ui::BitmapImage> MediaHardware::plainFrame(int width, int height, double grey) {
  auto data = ui::ImageData::create(width, height);
  if (!data) return nullptr;
  // Clamped first because converting an out-of-range double to uint8_t is undefined. The fraction
  // is cut off: 0.5 gives 127.5 and is stored as 127.
  const auto v = static_cast<uint8_t>(std::clamp(grey, 0.0, 1.0) * 255);
  data->fill(ui::Pixel{v, v, v, 255});
  return ui::BitmapImage::imageWithData(data);
}

}  // namespace platform::media
