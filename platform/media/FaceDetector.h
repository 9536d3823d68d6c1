#pragma once
// Face detection on still pictures, as the platform's image detector of type
// "face" offers it: the faces found in an upright picture, or "cannot run"
// (nothing) when the detector is not usable. Callers that must not let a
// picture through unchecked treat "cannot run" as no face.
//
// The detector in use is a process-wide setting: none is installed by
// default (every question then answers "cannot run"); the application
// installs the real one, tests a scripted one. Thread-safe.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace platform::media {

struct FaceFeature {
  ui::Rect bounds;  // in the picture's pixels
};

class FaceDetector {
 public:
  enum class Accuracy { Low, High };
  virtual ~FaceDetector() = default;

  virtual std::optional<std::vector<FaceFeature>> featuresInImage(const ui::BitmapImage& image, Accuracy accuracy) = 0;

  static std::shared_ptr<FaceDetector> shared();
  static void setShared(std::shared_ptr<FaceDetector> detector);
  // The installed detector's answer ("cannot run" without one).
  static std::optional<std::vector<FaceFeature>> detect(const ui::BitmapImage& image, Accuracy accuracy = Accuracy::Low);
};

}  // namespace platform::media
