/*
 * Crops a pad's picture by drawing the whole rendered pad, shifted, into a bitmap of the wanted
 * size.
 */
#include "signature/handwrite/sign/PadPicture.h"

#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/Renderer.h"

namespace ui = platform::ui;

namespace pad_picture {

std::shared_ptr<ui::BitmapImage> cut(const std::shared_ptr<PainterView>& pad, const ui::Rect& area) {
  pad->image();  // the ink is up to date before it is drawn
  auto rendered = ui::render::renderView(pad, 1);
  auto context = ui::GraphicsContext::createBitmap(area.size, 1);
  if (!rendered || !context) return nullptr;
  // For an area at (20, 30) the pad is drawn from (-20, -30), which puts pad point (20, 30) at the
  // bitmap's origin.
  context->drawImage(*rendered, ui::Rect(-area.x(), -area.y(), rendered->size().width, rendered->size().height));
  return context->makeImage();
}

}  // namespace pad_picture
