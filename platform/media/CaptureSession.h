#pragma once
// A capture session of the stand-in platform with its inputs (devices) and
// outputs, and the pieces that hang off it: a device input, the connection of
// an output, a still-image output and a preview layer.
//
// Video: a running session with a camera and a video data output hands the
// camera's current picture to those outputs at the camera's frame rate on
// the run loop's clock, and its previews follow the picture.
//
// Stills: a still output asked for a still takes the frame its session's
// camera sees at that moment, encodes it as JPEG and completes on the media
// queue (another thread), or fails, or never completes, as the world says
// (MediaHardware). Everything but the completion runs on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/foundation/Types.h"
#include "platform/media/CaptureDevice.h"
#include "platform/ui/Layer.h"

namespace platform::media {

class CaptureSession;

// A device made usable by a session. Null (with an error text) for a camera
// that is not there or a medium the application may not use.
class CaptureDeviceInput {
 public:
  static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<CaptureDevice>& device,
                                                                   std::string* error = nullptr);
  const std::shared_ptr<CaptureDevice>& device() const { return device_; }
  explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}

 private:
  std::shared_ptr<CaptureDevice> device_;
};

// The link between a session's video input and an output or preview.
class CaptureConnection {
 public:
  VideoOrientation videoOrientation() const { return orientation_; }
  void setVideoOrientation(VideoOrientation o) { orientation_ = o; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  MediaType mediaType() const { return MediaType::Video; }

 private:
  VideoOrientation orientation_ = VideoOrientation::Portrait;
  bool enabled_ = true;
};

class CaptureOutput {
 public:
  virtual ~CaptureOutput() = default;
  std::shared_ptr<CaptureSession> session() const { return session_.lock(); }
  // The connection to the session's camera; null without one.
  std::shared_ptr<CaptureConnection> connectionWithMediaType(MediaType type) const;

 private:
  friend class CaptureSession;
  std::weak_ptr<CaptureSession> session_;
  std::shared_ptr<CaptureConnection> connection_ = std::make_shared<CaptureConnection>();
};

class CaptureStillImageOutput : public CaptureOutput {
 public:
  static std::shared_ptr<CaptureStillImageOutput> create() { return std::make_shared<CaptureStillImageOutput>(); }
  // {"AVVideoCodecKey": "jpeg"} by default.
  const Json& outputSettings() const { return settings_; }
  void setOutputSettings(Json settings) { settings_ = std::move(settings); }

  // JPEG bytes, or an error text. On the media queue.
  using Completion = std::function<void(std::optional<Data> jpeg, std::optional<std::string> error)>;
  void captureStillImageAsynchronouslyFromConnection(const std::shared_ptr<CaptureConnection>& connection,
                                                     Completion completion);

 private:
  Json settings_ = Json{{"AVVideoCodecKey", "jpeg"}};
};

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
 public:
  static constexpr const char* kPreset640x480 = "AVCaptureSessionPreset640x480";
  static std::shared_ptr<CaptureSession> create() { return std::make_shared<CaptureSession>(); }
  ~CaptureSession();

  const std::string& sessionPreset() const { return preset_; }
  // The presets the stand-in's cameras offer (photo, high, medium, low, 352x288, 640x480, 1280x720).
  static bool canSetSessionPreset(const std::string& preset);
  void setSessionPreset(std::string preset) {
    if (canSetSessionPreset(preset)) preset_ = std::move(preset);
  }
  bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
  void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
  void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
  bool canAddOutput(const std::shared_ptr<CaptureOutput>& output) const;
  void addOutput(const std::shared_ptr<CaptureOutput>& output);
  void removeOutput(const std::shared_ptr<CaptureOutput>& output);
  const std::vector<std::shared_ptr<CaptureDeviceInput>>& inputs() const { return inputs_; }
  const std::vector<std::shared_ptr<CaptureOutput>>& outputs() const { return outputs_; }
  void beginConfiguration() {}
  void commitConfiguration() {}

  void startRunning();
  void stopRunning();
  bool isRunning() const { return running_; }

  // The camera of the first video input; null without one.
  std::shared_ptr<CaptureDevice> videoDevice() const;

 private:
  std::string preset_ = "AVCaptureSessionPresetHigh";
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
  std::vector<std::shared_ptr<CaptureOutput>> outputs_;
  bool running_ = false;
  // Video frames while running with a video data output.
  void startFrames();
  void deliverFrame();
  std::shared_ptr<Timer> frameTimer_;
  std::shared_ptr<ui::BitmapImage> lastFrame_;
};

// A layer showing what the session's camera sees, by its video gravity
// (aspect fill by default). refresh() shows the latest frame; the session's
// start refreshes its previews.
class CaptureVideoPreviewLayer : public ui::Layer {
 public:
  enum class VideoGravity { ResizeAspect, ResizeAspectFill, Resize };
  static std::shared_ptr<CaptureVideoPreviewLayer> layerWithSession(const std::shared_ptr<CaptureSession>& session);

  std::shared_ptr<CaptureSession> session() const { return session_.lock(); }
  VideoGravity videoGravity() const { return gravity_; }
  void setVideoGravity(VideoGravity g);
  const std::shared_ptr<CaptureConnection>& connection() const { return connection_; }
  void refresh();

  // Live previews of a session (the session's start refreshes them).
  static void refreshPreviews(const CaptureSession& session);

 private:
  std::weak_ptr<CaptureSession> session_;
  VideoGravity gravity_ = VideoGravity::ResizeAspectFill;
  std::shared_ptr<CaptureConnection> connection_ = std::make_shared<CaptureConnection>();
};

}  // namespace platform::media
