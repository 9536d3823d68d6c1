#pragma once
// The two picture operations the liveness kit asks of the application
// (MGFixOrientation and MGCroppedImage: on the platform's image): turning a
// picture upright and cutting a rectangle of pixels out of it. The
// application registers its own; until then (and after a process start-over) a
// plain one does the same with the graphics layer. Thread-safe: the kit calls
// them on its own queue.
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform::media {

class LivenessImageOperations {
 public:
  virtual ~LivenessImageOperations() = default;
  // The picture itself when upright, else a new upright one; null without pixels.
  virtual std::shared_ptr<ui::Image> fixOrientation(const std::shared_ptr<ui::Image>& image) const;
  // The stored pixels inside a rectangle of pixels, upright at scale 1; null
  // when the rectangle misses the picture.
  virtual std::shared_ptr<ui::Image> croppedImage(const std::shared_ptr<ui::Image>& image, const ui::Rect& pixelRect) const;

  static std::shared_ptr<LivenessImageOperations> shared();
  // Null puts the plain operations back.
  static void registerOperations(std::shared_ptr<LivenessImageOperations> operations);
};

}  // namespace platform::media
