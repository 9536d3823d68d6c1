#pragma once
// The world the media stand-ins see, set by tests or by the application: which
// cameras the device has, what each one sees (its current frame, or a source
// of frames by run-loop time), whether the application may use the camera and
// the microphone, how an access request is answered (on another thread, after
// a delay on the run loop's clock), whether a camera is adjusting its focus,
// and how still captures behave.
//
// Defaults: a back and a front camera, each seeing a plain grey 640 x 480
// frame; access authorised; requests granted after 0.5 s; stills complete.
// Everything goes back to the defaults at a process start-over. Thread-safe.
#include <functional>
#include <memory>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/MediaTypes.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace platform::media {

enum class StillCaptureBehaviour { Completes, Fails, NeverCompletes };

class MediaHardware {
 public:
  using FrameSource = std::function<std::shared_ptr<ui::BitmapImage>(double runLoopTime)>;

  static void setCameraPresent(DevicePosition position, bool present);
  static bool cameraPresent(DevicePosition position);
  // The cameras present, back first.
  static std::vector<DevicePosition> cameras();

  // What a camera sees from now on.
  static void setFrame(DevicePosition position, std::shared_ptr<ui::BitmapImage> frame);
  static void setFrameSource(DevicePosition position, FrameSource source);
  // The frame a camera sees now; null for a camera that is not there.
  static std::shared_ptr<ui::BitmapImage> currentFrame(DevicePosition position);

  static void setAuthorization(MediaType type, AuthorizationStatus status);
  static AuthorizationStatus authorization(MediaType type);
  // How a request answers while the status is not determined.
  static void setAccessAnswer(MediaType type, bool granted, double delaySeconds = 0.5);
  struct AccessAnswer {
    bool granted = true;
    double delaySeconds = 0.5;
  };
  static AccessAnswer accessAnswer(MediaType type);

  // A camera starts or stops adjusting its focus; its observers are told.
  static void setAdjustingFocus(DevicePosition position, bool adjusting);
  static bool adjustingFocus(DevicePosition position);
  using FocusObserver = std::function<void(DevicePosition position, bool adjusting)>;
  // Held until the returned token goes.
  static std::shared_ptr<void> observeFocus(FocusObserver observer);

  // Whether a camera's device input can be made and added (None by default).
  static void setInputFailure(DevicePosition position, InputFailure failure);
  static InputFailure inputFailure(DevicePosition position);

  static void setStillCaptureBehaviour(StillCaptureBehaviour behaviour);
  static StillCaptureBehaviour stillCaptureBehaviour();

  // ---- the microphone
  // What the microphone hears from the moment a recording starts: 8000 Hz
  // mono 16-bit samples, then silence (or the same again, looping). Silence
  // by default.
  static void setMicrophoneSound(std::vector<int16_t> samples, bool loop = false);
  // The sample heard `index` samples after a recording started.
  static int16_t microphoneSample(std::size_t index);
  // Whether a recorder can prepare (a test makes it fail).
  static void setRecorderCanPrepare(bool can);
  static bool recorderCanPrepare();

  // A grey frame of a size, for defaults and tests.
  static std::shared_ptr<ui::BitmapImage> plainFrame(int width, int height, double grey = 0.5);
};

}  // namespace platform::media
