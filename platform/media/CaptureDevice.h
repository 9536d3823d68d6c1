#pragma once
// A capture device of the stand-in platform: one of the cameras the world has
// (MediaHardware), or the microphone. Devices are values of the world: two
// objects for the same camera have the same unique id.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/MediaTypes.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace platform::media {

class CaptureDevice {
 public:
  // The cameras present (back first), or the microphone.
  static std::vector<std::shared_ptr<CaptureDevice>> devicesWithMediaType(MediaType type);
  // The back camera, else the front one; the microphone. Null when none.
  static std::shared_ptr<CaptureDevice> defaultDeviceWithMediaType(MediaType type);
  static AuthorizationStatus authorizationStatusForMediaType(MediaType type);
  // Asks the user for access. A status already determined answers at once,
  // otherwise the world's answer comes after its delay on the run loop's
  // clock; the status is then determined. The completion always runs on a
  // thread of a global queue, never the caller's.
  static void requestAccessForMediaType(MediaType type, std::function<void(bool granted)> completion);

  MediaType mediaType() const { return type_; }
  DevicePosition position() const { return position_; }
  const std::string& uniqueID() const { return uniqueID_; }
  const std::string& localizedName() const { return name_; }
  bool isConnected() const;
  bool isAdjustingFocus() const;
  // What the camera sees now (null for the microphone or a camera gone).
  std::shared_ptr<ui::BitmapImage> currentFrame() const;

  CaptureDevice(MediaType type, DevicePosition position);

 private:
  MediaType type_;
  DevicePosition position_;
  std::string uniqueID_;
  std::string name_;
};

}  // namespace platform::media
