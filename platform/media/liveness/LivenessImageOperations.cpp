/*
 * Keeps one process-wide set of picture operations behind a mutex and supplies plain ones, built
 * on the graphics layer, when none is registered. Each plain operation goes from image to bitmap,
 * works on the pixels and wraps the result as an image again, answering null as soon as a step
 * yields nothing.
 */
#include "platform/media/liveness/LivenessImageOperations.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace platform::media {
namespace {

struct Registered {
  std::mutex mutex;
  std::shared_ptr<LivenessImageOperations> operations;
};

Registered& registered() {
  static Registered* r = [] {
    auto* made = new Registered();
    ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->operations = nullptr;
    });
    return made;
  }();
  return *r;
}

}  // namespace

std::shared_ptr<ui::Image> LivenessImageOperations::fixOrientation(const std::shared_ptr<ui::Image>& image) const {
  if (!image) return nullptr;
  // An upright picture is handed back as the same object, without a trip through a bitmap.
  if (image->imageOrientation() == ui::Image::Orientation::Up) return image;
  auto bitmap = ui::render::bitmapFor(*image);
  auto upright = bitmap ? bitmap->upright() : nullptr;
  return upright ? ui::render::imageFor(*upright) : nullptr;
}

std::shared_ptr<ui::Image> LivenessImageOperations::croppedImage(const std::shared_ptr<ui::Image>& image,
                                                                 const ui::Rect& pixelRect) const {
  if (!image) return nullptr;
  auto bitmap = ui::render::bitmapFor(*image);
  auto cropped = bitmap ? bitmap->croppedToPixelRect(pixelRect) : nullptr;
  return cropped ? ui::render::imageFor(*cropped) : nullptr;
}

std::shared_ptr<LivenessImageOperations> LivenessImageOperations::shared() {
  // Kept apart from the registered operations, so clearing those never takes the fallback away.
  static const auto plain = std::make_shared<LivenessImageOperations>();
  auto& r = registered();
  std::lock_guard<std::mutex> lock(r.mutex);
  // The caller gets shared ownership, so operations in use on one thread stay alive when another
  // registers new ones.
  return r.operations ? r.operations : plain;
}

void LivenessImageOperations::registerOperations(std::shared_ptr<LivenessImageOperations> operations) {
  auto& r = registered();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.operations = std::move(operations);
}

}  // namespace platform::media
