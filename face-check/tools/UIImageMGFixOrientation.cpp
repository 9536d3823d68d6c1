/*
 * Cuts pictures and turns them upright by taking the image's bitmap, working on that and wrapping
 * the outcome as a new image. A null at one stage ends the work and reaches the caller as null.
 */
#include "face-check/tools/UIImageMGFixOrientation.h"

#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace ui = platform::ui;

std::shared_ptr<ui::Image> UIImageMGFixOrientation::MGCroppedImage(const std::shared_ptr<ui::Image>& image,
                                                                   const ui::Rect& pixelRect) {
  // The rectangle addresses pixels as stored, before any orientation; to cut by what is displayed,
  // turn the picture upright first.
  auto bitmap = image ? ui::render::bitmapFor(*image) : nullptr;
  auto cropped = bitmap ? bitmap->croppedToPixelRect(pixelRect) : nullptr;
  return cropped ? ui::render::imageFor(*cropped) : nullptr;
}

std::shared_ptr<ui::Image> UIImageMGFixOrientation::MGFixOrientation(const std::shared_ptr<ui::Image>& image) {
  if (!image) return nullptr;
  // No copy is made here, so the caller shares this object with the result.
  if (image->imageOrientation() == ui::Image::Orientation::Up) return image;
  auto bitmap = ui::render::bitmapFor(*image);
  if (!bitmap) return nullptr;
  // The graphics layer draws a picture by its orientation: drawn into its
  // displayed size, the pixels come out upright.
  const ui::Size size = bitmap->size();
  // For a sideways picture the sides are already swapped: 50 x 100 pixels tagged Right need a
  // canvas of 100 x 50.
  auto canvas = ui::GraphicsContext::createBitmap(size, 1);
  if (!canvas) return nullptr;
  canvas->drawImage(*bitmap, ui::Rect(0, 0, size.width, size.height));
  auto upright = canvas->makeImage();
  return upright ? ui::render::imageFor(*upright) : nullptr;
}

void UIImageMGFixOrientation::registerWithLivenessKit() {
  platform::media::LivenessImageOperations::registerOperations(std::make_shared<FaceCheckImageOperations>());
}
