/*
 * Builds images and passes name lookups and decoding on to two process-wide callbacks. The
 * callbacks sit in one mutex-guarded record, which the setters replace and the lookups copy from
 * before calling. Variants are made as new objects, so the image they start from keeps its own
 * settings.
 */
#include "platform/ui/Image.h"

#include <cmath>
#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace platform::ui {
namespace {
struct Providers {
  std::mutex mutex;
  Image::NamedProvider named;
  Image::DataDecoder decoder;
};
// Built once on first use and never deleted, so the registered callback can still lock the mutex
// whenever it runs. That callback empties both slots, after which lookups answer null until a
// provider is set again.
Providers& providers() {
  static Providers* p = [] {
    auto* s = new Providers();
    ProcessServices::add([s] {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->named = nullptr;
      s->decoder = nullptr;
    });
    return s;
  }();
  return *p;
}
}  // namespace

Image::Image(Size size, double scale, Orientation orientation, Data pixels)
    : size_(size), scale_(scale > 0 ? scale : 1), orientation_(orientation), pixels_(std::move(pixels)) {}

std::shared_ptr<Image> Image::create(Size size, double scale, Orientation orientation, Data pixels) {
  return std::make_shared<Image>(size, scale, orientation, std::move(pixels));
}

void Image::setNamedProvider(NamedProvider provider) {
  auto& p = providers();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.named = std::move(provider);
}

void Image::setDataDecoder(DataDecoder decoder) {
  auto& p = providers();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.decoder = std::move(decoder);
}

std::shared_ptr<Image> Image::imageNamed(const std::string& name) {
  NamedProvider named;
  {
    auto& p = providers();
    std::lock_guard<std::mutex> lock(p.mutex);
    // Copied under the lock but called after its release, because a provider that itself looks up
    // an image would otherwise lock this non-recursive mutex twice.
    named = p.named;
  }
  if (!named || name.empty()) return nullptr;
  return named(name);
}

std::shared_ptr<Image> Image::imageWithData(const Data& data, double scale) {
  DataDecoder decoder;
  {
    auto& p = providers();
    std::lock_guard<std::mutex> lock(p.mutex);
    decoder = p.decoder;
  }
  if (!decoder || data.empty()) return nullptr;
  return decoder(data, scale);
}

Size Image::size() const {
  switch (orientation_) {
    case Orientation::Left:
    case Orientation::Right:
    case Orientation::LeftMirrored:
    case Orientation::RightMirrored:
      return {size_.height, size_.width};
    default:
      return size_;
  }
}

// Rounds to the nearest pixel: 10.5 points at scale 3 is 31.5, giving 32.
int Image::pixelWidth() const { return static_cast<int>(std::lround(size_.width * scale_)); }
int Image::pixelHeight() const { return static_cast<int>(std::lround(size_.height * scale_)); }

std::shared_ptr<Image> Image::resizableImageWithCapInsets(EdgeInsets insets, ResizingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  copy->capInsets_ = insets;
  copy->resizingMode_ = mode;
  return copy;
}

std::shared_ptr<Image> Image::imageWithRenderingMode(RenderingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  copy->renderingMode_ = mode;
  return copy;
}

std::shared_ptr<Image> Image::animatedImageWithImages(std::vector<std::shared_ptr<Image>> images, double duration) {
  if (images.empty()) return nullptr;
  // Taken before the vector is moved away. The result borrows this frame's size, scale and
  // orientation but has no pixels of its own.
  auto first = images.front();
  auto img = std::make_shared<Image>(first->size_, first->scale_, first->orientation_, Data{});
  img->images_ = std::move(images);
  img->duration_ = duration;
  return img;
}

}  // namespace platform::ui
