/*
 * Keeps the audio session's settings in one process-wide object whose setters store the value and
 * report success. Permission is not stored here: it is read from MediaHardware on each question,
 * and requests go through CaptureDevice.
 */
#include "platform/media/AudioSession.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/MediaHardware.h"

namespace platform::media {

AudioSession& AudioSession::sharedInstance() {
  static AudioSession* s = [] {
    auto* made = new AudioSession();
    // The instance is not deleted, so this callback can return it to its defaults at any time.
    ProcessServices::add([made] { made->reset(); });
    return made;
  }();
  return *s;
}

void AudioSession::reset() {
  category_ = kCategoryAmbient;
  mix_ = false;
  active_ = false;
}

bool AudioSession::setCategory(const std::string& category) {
  category_ = category;
  return true;
}

bool AudioSession::setMixWithOthers(bool mix) {
  mix_ = mix;
  return true;
}

bool AudioSession::setActive(bool active) {
  active_ = active;
  return true;
}

AudioSession::RecordPermission AudioSession::recordPermission() const {
  switch (MediaHardware::authorization(MediaType::Audio)) {
    case AuthorizationStatus::NotDetermined: return RecordPermission::Undetermined;
    case AuthorizationStatus::Authorized: return RecordPermission::Granted;
    // Any status other than undetermined or authorized counts as a refusal.
    default: return RecordPermission::Denied;
  }
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> answer) {
  CaptureDevice::requestAccessForMediaType(MediaType::Audio, std::move(answer));
}

}  // namespace platform::media
