#pragma once
// A capture output that hands every video frame of its session's camera to a
// delegate on a queue it names. A running session with a camera delivers
// frames at the camera's rate (kFramesPerSecond on the run loop's clock),
// each the camera's current picture as a 640 x 480 sensor buffer (see
// SampleBuffer). With late frames discarded (the default) at most one
// delivery is pending: a frame that comes while the delegate's queue has not
// yet taken the last one is dropped; otherwise every frame queues up.
//
// Only the BGRA pixel format is offered: video settings naming another
// format are refused (the old settings stay). The delegate is held weakly.
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Types.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/SampleBuffer.h"

namespace platform::media {

class CaptureVideoDataOutput;

class CaptureVideoDataOutputSampleBufferDelegate {
 public:
  virtual ~CaptureVideoDataOutputSampleBufferDelegate() = default;
  virtual void captureOutput(CaptureOutput& output, const SampleBuffer& sampleBuffer, CaptureConnection& connection) = 0;
};

class CaptureVideoDataOutput : public CaptureOutput, public std::enable_shared_from_this<CaptureVideoDataOutput> {
 public:
  static constexpr const char* kPixelFormatTypeKey = "kCVPixelBufferPixelFormatTypeKey";
  static constexpr double kFramesPerSecond = 15;

  static std::shared_ptr<CaptureVideoDataOutput> create() { return std::make_shared<CaptureVideoDataOutput>(); }

  bool alwaysDiscardsLateVideoFrames() const { return discardsLate_; }
  void setAlwaysDiscardsLateVideoFrames(bool discards) { discardsLate_ = discards; }
  // {"kCVPixelBufferPixelFormatTypeKey": 'BGRA' as a number} by default.
  const Json& videoSettings() const { return settings_; }
  // False (and nothing changes) for a pixel format other than BGRA.
  bool setVideoSettings(Json settings);
  void setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate,
                               std::shared_ptr<DispatchQueue> queue);
  std::shared_ptr<CaptureVideoDataOutputSampleBufferDelegate> sampleBufferDelegate() const;

  // Hands a frame to the delegate (called by the session for each frame).
  void deliver(const SampleBuffer& buffer);
  // Frames handed to the delegate and frames dropped as late, since creation.
  int deliveredFrames() const { return delivered_; }
  int droppedFrames() const { return dropped_; }

 private:
  bool discardsLate_ = true;
  Json settings_ = Json{{kPixelFormatTypeKey, kPixelFormatBGRA}};
  mutable std::mutex mutex_;
  std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate_;
  std::shared_ptr<DispatchQueue> queue_;
  std::atomic<bool> pending_{false};
  std::atomic<int> delivered_{0};
  std::atomic<int> dropped_{0};
};

}  // namespace platform::media
