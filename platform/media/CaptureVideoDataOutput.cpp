/*
 * Passes the session's frames to a delegate on the delegate's own queue. The mutex covers the
 * delegate and queue pair, and an atomic flag marks a delivery that is queued but not yet begun.
 */
#include "platform/media/CaptureVideoDataOutput.h"

namespace platform::media {

bool CaptureVideoDataOutput::setVideoSettings(Json settings) {
  if (!settings.is_object()) return false;
  auto it = settings.find(kPixelFormatTypeKey);
  // Settings without a format key are accepted; a signed or non-numeric value is refused.
  if (it != settings.end() && (!it->is_number_unsigned() || it->get<std::uint32_t>() != kPixelFormatBGRA)) return false;
  settings_ = std::move(settings);
  return true;
}

void CaptureVideoDataOutput::setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate,
                                                     std::shared_ptr<DispatchQueue> queue) {
  std::lock_guard<std::mutex> lock(mutex_);
  delegate_ = std::move(delegate);
  queue_ = std::move(queue);
}

std::shared_ptr<CaptureVideoDataOutputSampleBufferDelegate> CaptureVideoDataOutput::sampleBufferDelegate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return delegate_.lock();
}

void CaptureVideoDataOutput::deliver(const SampleBuffer& buffer) {
  std::shared_ptr<DispatchQueue> queue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (delegate_.expired()) return;
    queue = queue_;
  }
  // Must precede the pending flag, which only a queued block clears.
  if (!queue || !buffer.isValid()) return;
  if (discardsLate_ && pending_.exchange(true)) {
    ++dropped_;
    return;
  }
  queue->async([weak = weak_from_this(), buffer] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the early return below, or one undeliverable frame would make all later ones
    // count as late.
    self->pending_ = false;
    auto delegate = self->sampleBufferDelegate();
    auto connection = self->connectionWithMediaType(MediaType::Video);
    if (!delegate || !connection) return;
    ++self->delivered_;
    delegate->captureOutput(*self, buffer, *connection);
  });
}

}  // namespace platform::media
