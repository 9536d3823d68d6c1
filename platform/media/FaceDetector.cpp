/*
 * Holds one process-wide face detector behind a mutex and forwards detection requests to it. The
 * holder is created on first use and registers a callback that empties it.
 */
#include "platform/media/FaceDetector.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace platform::media {
namespace {
struct Installed {
  std::mutex mutex;
  std::shared_ptr<FaceDetector> detector;
};
Installed& installed() {
  static Installed* i = [] {
    auto* made = new Installed();
    ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->detector.reset();
    });
    return made;
  }();
  return *i;
}
}  // namespace

std::shared_ptr<FaceDetector> FaceDetector::shared() {
  auto& i = installed();
  std::lock_guard<std::mutex> lock(i.mutex);
  return i.detector;
}

void FaceDetector::setShared(std::shared_ptr<FaceDetector> detector) {
  auto& i = installed();
  std::lock_guard<std::mutex> lock(i.mutex);
  i.detector = std::move(detector);
}

std::optional<std::vector<FaceFeature>> FaceDetector::detect(const ui::BitmapImage& image, Accuracy accuracy) {
  // The strong pointer lets detection run outside the lock and keeps the detector alive if it is
  // replaced meanwhile.
  auto detector = shared();
  if (!detector) return std::nullopt;
  return detector->featuresInImage(image, accuracy);
}

}  // namespace platform::media
