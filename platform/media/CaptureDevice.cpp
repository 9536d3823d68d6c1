/*
 * Describes capture devices by type and position, and passes questions about their present state
 * to MediaHardware. Device objects are made afresh for each listing, so identity rests on the
 * unique id and not on the pointer. Access requests read or settle the shared authorization
 * status, then report it from a global queue.
 */
#include "platform/media/CaptureDevice.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"

namespace platform::media {

CaptureDevice::CaptureDevice(MediaType type, DevicePosition position) : type_(type), position_(position) {
  if (type == MediaType::Audio) {
    uniqueID_ = "com.stand-in.microphone";
    name_ = "iPhone 麦克风";
  } else if (position == DevicePosition::Front) {
    uniqueID_ = "com.stand-in.camera.front";
    name_ = "前置相机";
  } else {
    // Any video position other than front, including unspecified, gets the back camera's identity.
    uniqueID_ = "com.stand-in.camera.back";
    name_ = "后置相机";
  }
}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::devicesWithMediaType(MediaType type) {
  std::vector<std::shared_ptr<CaptureDevice>> out;
  if (type == MediaType::Audio) {
    out.push_back(std::make_shared<CaptureDevice>(MediaType::Audio, DevicePosition::Unspecified));
    return out;
  }
  for (auto position : MediaHardware::cameras()) out.push_back(std::make_shared<CaptureDevice>(MediaType::Video, position));
  return out;
}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDeviceWithMediaType(MediaType type) {
  auto devices = devicesWithMediaType(type);
  // Takes the first in the list, so the default camera follows the order MediaHardware gives.
  return devices.empty() ? nullptr : devices.front();
}

AuthorizationStatus CaptureDevice::authorizationStatusForMediaType(MediaType type) {
  return MediaHardware::authorization(type);
}

void CaptureDevice::requestAccessForMediaType(MediaType type, std::function<void(bool granted)> completion) {
  // Both the immediate and the delayed path answer through this wrapper, so the completion does
  // not run inside the caller's own call. An empty completion is tolerated.
  auto answerOnAnotherThread = [completion](bool granted) {
    DispatchQueue::global()->async([completion, granted] {
      if (completion) completion(granted);
    });
  };
  const AuthorizationStatus status = MediaHardware::authorization(type);
  if (status != AuthorizationStatus::NotDetermined) {
    answerOnAnotherThread(status == AuthorizationStatus::Authorized);
    return;
  }
  // The answer is read at request time, so the delay and the decision are fixed before the wait
  // starts.
  const auto answer = MediaHardware::accessAnswer(type);
  RunLoop::main().postAfter(answer.delaySeconds, [type, answer, answerOnAnotherThread] {
    // The status may have been settled during the wait, for instance by an overlapping request.
    // The earlier decision then stands, and this request reports it instead of its own answer.
    if (MediaHardware::authorization(type) == AuthorizationStatus::NotDetermined)
      MediaHardware::setAuthorization(type, answer.granted ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied);
    answerOnAnotherThread(MediaHardware::authorization(type) == AuthorizationStatus::Authorized);
  });
}

bool CaptureDevice::isConnected() const {
  // The microphone always counts as connected; a camera can disappear after its object was made.
  return type_ == MediaType::Audio || MediaHardware::cameraPresent(position_);
}

bool CaptureDevice::isAdjustingFocus() const {
  return type_ == MediaType::Video && MediaHardware::adjustingFocus(position_);
}

std::shared_ptr<ui::BitmapImage> CaptureDevice::currentFrame() const {
  if (type_ != MediaType::Video) return nullptr;
  return MediaHardware::currentFrame(position_);
}

}  // namespace platform::media
