/*
 * Carries camera frames from the caller's thread to a serial queue, measures them there through
 * the subclass's analyseFrame and reports to the delegate. The current type, its generation number
 * and its step limit change together under the mutex. The generation is what lets late work, such
 * as a pass or a timeout, notice that the action it belongs to has been replaced. Delegate
 * callbacks are made without the lock, so the delegate may call back into the detector.
 */
#include "platform/media/liveness/LivenessDetector.h"

#include <atomic>

#include "platform/foundation/ProcessServices.h"

namespace platform::media {
namespace {

struct Installed {
  std::mutex mutex;
  LivenessDetector::Maker maker;
};

// Built once on first use and never destroyed, so it can still be reached while the process shuts
// down. The function given to ProcessServices only clears the maker.
Installed& installed() {
  static Installed* i = [] {
    auto* made = new Installed();
    ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->maker = nullptr;
    });
    return made;
  }();
  return *i;
}

std::string queueLabel() {
  static std::atomic<int> count{0};
  return "platform.media.liveness." + std::to_string(++count);
}

}  // namespace

std::shared_ptr<LivenessDetector> LivenessDetector::detectorWithOptions(const Options& options) {
  // The maker is copied under the lock but called outside it, so a slow model load does not block
  // other callers and a maker may itself call installMaker.
  Maker maker;
  {
    auto& i = installed();
    std::lock_guard<std::mutex> lock(i.mutex);
    maker = i.maker;
  }
  return maker ? maker(options) : nullptr;
}

void LivenessDetector::installMaker(Maker maker) {
  auto& i = installed();
  std::lock_guard<std::mutex> lock(i.mutex);
  i.maker = std::move(maker);
}

LivenessDetector::LivenessDetector(Options options)
    : options_(std::move(options)), queue_(DispatchQueue::createSerial(queueLabel())) {}

LivenessDetector::~LivenessDetector() {
  if (limit_) RunLoop::main().cancel(limit_);
}

void LivenessDetector::setDelegate(std::weak_ptr<LivenessDetectorDelegate> delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<LivenessDetectorDelegate> LivenessDetector::delegate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return delegate_.lock();
}

void LivenessDetector::analyse(const SampleBuffer& buffer, ui::ImageOrientation orientation) {
  if (!buffer.isValid()) return;
  // fetch_add answers the count before this frame: 0 and 1 go through, 2 is dropped and the count
  // taken back. A frame counts until its analysis has ended, so the one being measured is among
  // the two.
  if (waiting_.fetch_add(1) >= kMaxWaitingFrames) {
    --waiting_;
    ++dropped_;
    return;
  }
  // Held weakly, so that queued frames do not keep a released detector alive.
  queue_->async([weak = weak_from_this(), buffer, orientation] {
    if (auto self = weak.lock()) {
      self->analyseOnQueue(buffer, orientation);
      --self->waiting_;
    }
  });
}

void LivenessDetector::analyseOnQueue(const SampleBuffer& buffer, ui::ImageOrientation orientation) {
  auto picture = ui::BitmapImage::imageWithData(buffer.pixels, 1, orientation);
  auto upright = picture ? picture->upright() : nullptr;
  if (!upright) return;
  LivenessDetectionType type;
  unsigned generation;
  double left;
  {
    // Taken in one go, so that type, generation and time left describe the same action even if
    // another thread sets a new type during the measuring.
    std::lock_guard<std::mutex> lock(mutex_);
    type = type_;
    generation = generation_;
    left = limit_ ? std::max(0.0, limitEnds_ - RunLoop::main().now()) : options_.stepTimeLimit;
  }
  const Analysis analysis = analyseFrame(*upright, type);
  auto frame = std::make_shared<DetectionFrame>(picture, upright, analysis.attributes);
  auto target = delegate();
  // With no delegate a pass is not used up: the limit runs on and no valid frame is added.
  if (!target) return;
  target->frameDetected(frame, left);
  if (analysis.outcome == Analysis::Outcome::Pass && isLivenessAction(type)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The type changed while this frame was measured: the pass belongs to an action no longer asked.
      if (generation != generation_) return;
      if (limit_) RunLoop::main().cancel(limit_);
      limit_ = 0;
      validFrames_.push_back(frame);
    }
    // Called without the lock, as the delegate may call setDetectionType from here. That raises
    // the generation, and the answer returned is then dropped in favour of the type set.
    const LivenessDetectionType next = target->detectionSuccess(frame);
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation == generation_) switchTypeLocked(next);
  } else if (analysis.outcome == Analysis::Outcome::Fail) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (limit_) RunLoop::main().cancel(limit_);
      limit_ = 0;
    }
    // The type and generation stay as they were, so frames go on being measured for the same
    // action; only setting a type starts a new limit.
    target->detectionFailed(analysis.failure);
  }
}

void LivenessDetector::reset() {
  // Goes through the queue so that frames already waiting are measured first and the progress is
  // never changed in the middle of one.
  queue_->async([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->resetProgress();
  });
}

void LivenessDetector::setDetectionType(LivenessDetectionType type) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    switchTypeLocked(type);
  }
}

// Setting the same type again also counts as a change and restarts the limit. With a limit of 10
// seconds set at 100 on the run loop's clock, limitEnds_ is 110, and a frame read at 104 reports 6
// seconds left.
void LivenessDetector::switchTypeLocked(LivenessDetectionType type) {
  type_ = type;
  const unsigned generation = ++generation_;
  detectionTypeChanged(type);
  if (limit_) RunLoop::main().cancel(limit_);
  limit_ = 0;
  if (!isLivenessAction(type)) return;
  limitEnds_ = RunLoop::main().now() + options_.stepTimeLimit;
  limit_ = RunLoop::main().postAfter(options_.stepTimeLimit, [weak = weak_from_this(), generation] {
    if (auto self = weak.lock()) self->stepLimitEnded(generation);
  });
}

// Checks the generation twice: here, and again on the queue, because a frame ahead of the timeout
// there may still pass the action and switch the type.
void LivenessDetector::stepLimitEnded(unsigned generation) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation != generation_) return;
    limit_ = 0;
  }
  queue_->async([weak = weak_from_this(), generation] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      if (generation != self->generation_) return;
    }
    if (auto target = self->delegate()) target->detectionFailed(LivenessFailureType::Timeout);
  });
}

LivenessDetectionType LivenessDetector::detectionType() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return type_;
}

std::vector<std::shared_ptr<DetectionFrame>> LivenessDetector::validFrames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return validFrames_;
}

}  // namespace platform::media
