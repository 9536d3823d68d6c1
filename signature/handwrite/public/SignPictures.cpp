/*
 * Scales, straightens, inspects and encodes pictures by turning each into a bitmap first and
 * working on that. Face detection and JPEG encoding both pass through upright(), so neither sees a
 * turned photo. A null picture or a failed conversion ends as null, false or empty data.
 */
#include "signature/handwrite/public/SignPictures.h"

#include <algorithm>

#include "platform/media/FaceDetector.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace ui = platform::ui;

namespace sign_pictures {

std::shared_ptr<ui::Image> fit(const std::shared_ptr<ui::Image>& image, ui::Size box) {
  if (!image) return nullptr;
  auto bitmap = ui::render::bitmapFor(*image);
  const float iw = static_cast<float>(image->size().width), ih = static_cast<float>(image->size().height);
  const float tw = static_cast<float>(box.width), th = static_cast<float>(box.height);
  if (!bitmap || iw <= 0 || ih <= 0 || tw <= 0 || th <= 0) return nullptr;
  // A picture of 400 x 200 in a box of 100 x 100 has r = 4 / 2 = 2 and becomes 100 x 50; one of
  // 200 x 400 has r = 0.5 and becomes 50 x 100.
  const float r = (iw / tw) / (ih / th);
  const ui::Size out = r >= 1 ? ui::Size{tw, ih * tw / iw} : ui::Size{iw * th / ih, th};
  auto context = ui::GraphicsContext::createBitmap(out, 1);
  if (!context) return nullptr;
  context->drawImage(*bitmap, ui::Rect(0, 0, out.width, out.height));
  return ui::render::imageFor(*context->makeImage());
}

std::shared_ptr<ui::Image> upright(const std::shared_ptr<ui::Image>& image) {
  if (!image) return nullptr;
  // An upright picture comes back as the same object, not a copy.
  if (image->imageOrientation() == ui::Image::Orientation::Up) return image;
  auto bitmap = ui::render::bitmapFor(*image);
  auto turned = bitmap ? bitmap->upright() : nullptr;
  return turned ? ui::render::imageFor(*turned) : nullptr;
}

bool hasFace(const std::shared_ptr<ui::Image>& image) {
  auto up = upright(image);
  auto bitmap = up ? ui::render::bitmapFor(*up) : nullptr;
  if (!bitmap) return false;
  auto faces = platform::media::FaceDetector::detect(*bitmap, platform::media::FaceDetector::Accuracy::Low);
  return faces && !faces->empty();
}

platform::Data jpeg(const std::shared_ptr<ui::Image>& image, double quality) {
  auto up = upright(image);
  auto bitmap = up ? ui::render::bitmapFor(*up) : nullptr;
  if (!bitmap) return {};
  // A value of 80 becomes 0.8 and 250 is held at 1. Exactly 1 is full quality, not one percent,
  // and a negative value ends at 0.
  if (quality > 1) quality = std::min(1.0, quality / 100.0);
  return bitmap->jpegRepresentation(std::max(0.0, quality));
}

}  // namespace sign_pictures
