#pragma once
// The liveness kit of the stand-in platform: a detector fed with camera
// frames that tells whether the face in them performs the action it was told
// to check (blink, open mouth, shake head, nod).
//
// analyse() returns at once; the frame is turned upright by the orientation
// given and measured on the detector's own serial queue, where every
// callback to the delegate runs, in this order per frame: the frame callback
// (always), then, when the current action was passed, the success callback,
// or the failure callback. Before the success callback the frame joins the
// valid frames; the callback's answer, read at once, is the next detection
// type. Each detection type set (by the caller or by that answer) starts the
// step limit afresh on the run loop's clock; when it runs out before the
// action is passed the delegate hears failure Timeout. None and Done set no
// limit. reset() drops the progress of the current action, not its limit.
//
// While two frames wait for analysis a third is dropped, as a live video's
// late frames are. The delegate is held weakly. Which detector is made is a
// process-wide setting (the application installs the real one, tests a
// scripted one); with none installed, or a model that cannot be read, no
// detector is made. Thread-safe.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/SampleBuffer.h"
#include "platform/media/liveness/DetectionFrame.h"
#include "platform/media/liveness/LivenessTypes.h"

namespace platform::media {

class LivenessDetectorDelegate {
 public:
  virtual ~LivenessDetectorDelegate() = default;
  // Every analysed frame, with the seconds left of the step limit (the whole
  // limit when none runs).
  virtual void frameDetected(const std::shared_ptr<DetectionFrame>& frame, double timeout) = 0;
  // The current action was passed; answers the next detection type.
  virtual LivenessDetectionType detectionSuccess(const std::shared_ptr<DetectionFrame>& frame) = 0;
  virtual void detectionFailed(LivenessFailureType type) = 0;
};

class LivenessDetector : public std::enable_shared_from_this<LivenessDetector> {
 public:
  static constexpr int kMaxWaitingFrames = 2;

  struct Options {
    std::string modelPath;
    double stepTimeLimit = 10.0;
  };
  using Maker = std::function<std::shared_ptr<LivenessDetector>(const Options& options)>;
  // The installed maker's detector; null without one or when it cannot be made.
  static std::shared_ptr<LivenessDetector> detectorWithOptions(const Options& options);
  static void installMaker(Maker maker);

  virtual ~LivenessDetector();

  void setDelegate(std::weak_ptr<LivenessDetectorDelegate> delegate);
  std::shared_ptr<LivenessDetectorDelegate> delegate() const;
  // `orientation` is how the buffer's picture is turned for display (3: right).
  void analyse(const SampleBuffer& buffer, ui::ImageOrientation orientation);
  void reset();
  void setDetectionType(LivenessDetectionType type);
  LivenessDetectionType detectionType() const;
  std::vector<std::shared_ptr<DetectionFrame>> validFrames() const;

  const Options& options() const { return options_; }
  const std::shared_ptr<DispatchQueue>& queue() const { return queue_; }
  int droppedFrames() const { return dropped_; }

 protected:
  explicit LivenessDetector(Options options);

  struct Analysis {
    enum class Outcome { None, Pass, Fail };
    LivenessFaceAttributes attributes;
    Outcome outcome = Outcome::None;
    LivenessFailureType failure = LivenessFailureType::ActionBlend;
  };
  // Measures one upright picture for the current type (a detector starts an
  // action's progress afresh when the type differs from the last frame's).
  // On the queue.
  virtual Analysis analyseFrame(const ui::BitmapImage& upright, LivenessDetectionType type) = 0;
  // Forgets the progress of the current action. On the queue.
  virtual void resetProgress() {}
  // A detection type was set (on the setter's thread, under the detector's
  // lock: it must not call back into the detector).
  virtual void detectionTypeChanged(LivenessDetectionType type) { (void)type; }

 private:
  void analyseOnQueue(const SampleBuffer& buffer, ui::ImageOrientation orientation);
  // Sets the type and (re)starts its limit; under the lock.
  void switchTypeLocked(LivenessDetectionType type);
  void stepLimitEnded(unsigned generation);

  Options options_;
  std::shared_ptr<DispatchQueue> queue_;
  mutable std::mutex mutex_;
  std::weak_ptr<LivenessDetectorDelegate> delegate_;
  LivenessDetectionType type_ = LivenessDetectionType::None;
  unsigned generation_ = 0;  // each type set counts one up
  RunLoop::WorkId limit_ = 0;
  double limitEnds_ = 0;
  std::vector<std::shared_ptr<DetectionFrame>> validFrames_;
  std::atomic<int> waiting_{0};
  std::atomic<int> dropped_{0};
};

}  // namespace platform::media
