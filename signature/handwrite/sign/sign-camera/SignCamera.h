#pragma once
// The front camera of the signature dialog: a capture session on the front
// camera (the default camera when there is none) with a still-image output,
// a live preview embedded in a view, and stills taken on request.
//
// A still is the frame the camera sees when asked, as JPEG, rebuilt at scale
// 1 with the orientation the preview was last turned to. Each request gets
// its own still: the completion (on the main queue) carries that request's
// picture, or nothing when the capture failed or the camera has no input;
// the latest still is also kept (`image`, locked, readable from any thread).
// A camera without input (no camera, or no access) logs the error and takes
// no stills.
//
// Created and used on the main thread; the capture completes on the media
// queue and hops to the main queue, holding the camera weakly.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/media/CaptureSession.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

// What a camera tells its delegate.
class AVHelperDelegate {
 public:
  virtual ~AVHelperDelegate() = default;
  virtual void didFinishedCapture(const std::shared_ptr<platform::ui::Image>& image) { (void)image; }
  virtual void foucusStatus(bool adjusting) { (void)adjusting; }
};

class SignCamera : public std::enable_shared_from_this<SignCamera> {
 public:
  static constexpr const char* kLogComponent = "signature";

  // Made and initialised (initialize runs).
  static std::shared_ptr<SignCamera> create();
  ~SignCamera();

  void initialize();
  static std::shared_ptr<platform::media::CaptureDevice> getFrontCamera();
  bool hasInput() const { return input_ != nullptr; }

  void startRunning();
  void stopRunning();
  void embedPreviewInView(const std::shared_ptr<platform::ui::View>& view);
  void changeCameraView(const std::shared_ptr<platform::ui::View>& view);
  void updateCameraView(const std::shared_ptr<platform::ui::View>& view);
  // 1 to 4 (the interface orientations); other values change nothing.
  void changePreviewOrientation(int orientation);
  // 0 up, 1 down, 2 left, 3 right: the orientation stills get.
  int g_orientation() const { return gOrientation_; }
  const std::shared_ptr<platform::media::CaptureVideoPreviewLayer>& preview() const { return preview_; }

  using StillCompletion = std::function<void(std::shared_ptr<platform::ui::Image> still)>;
  void CaptureStillImage(StillCompletion completion = nullptr);
  void Captureimage(StillCompletion completion);
  // The most recent still.
  std::shared_ptr<platform::ui::Image> image() const;
  // Stills asked for whose completion has not run yet.
  int pendingStills() const { return pending_->load(); }

  void setDelegate(std::weak_ptr<AVHelperDelegate> delegate) { delegate_ = std::move(delegate); }

  // A picture turned upright by its orientation (1 down: a half turn; 2
  // left, 3 right: quarter turns with width and height exchanged).
  static std::shared_ptr<platform::ui::Image> imageOrientation(const std::shared_ptr<platform::ui::Image>& image,
                                                               int orientation);

 private:
  SignCamera() = default;
  void giveImg2Delegate(const std::shared_ptr<platform::ui::Image>& image);

  std::shared_ptr<platform::media::CaptureSession> session_;
  std::shared_ptr<platform::media::CaptureDeviceInput> input_;
  std::shared_ptr<platform::media::CaptureStillImageOutput> captureOutput_;
  std::shared_ptr<platform::media::CaptureVideoPreviewLayer> preview_;
  std::shared_ptr<platform::media::CaptureVideoPreviewLayer> nextview_;
  std::shared_ptr<void> focusObservation_;
  int gOrientation_ = 0;
  std::weak_ptr<AVHelperDelegate> delegate_;
  mutable std::mutex mutex_;
  std::shared_ptr<platform::ui::Image> image_;
  std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};
