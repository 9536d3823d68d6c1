/*
 * Passes the screen through a snapshot, a JPEG round trip and a blur, and returns null as soon as
 * one step gives nothing.
 */
#include "share-module/overlay/JQScreenEffects.h"

#include "platform/ui/graphics/ImageFilters.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"

std::shared_ptr<platform::ui::Image> JQScreenEffects::blurredScreen(double jpegQuality, double blurAmount) {
  auto screen = platform::ui::render::snapshotKeyWindow();
  if (!screen) return nullptr;
  // Passing on the screen's scale keeps the decoded picture the same size in points.
  auto decoded = platform::ui::BitmapImage::imageWithEncodedData(screen->jpegRepresentation(jpegQuality), screen->scale());
  if (!decoded) return nullptr;
  auto blurred = platform::ui::ImageFilters::boxBlurWithAmount(*decoded, blurAmount);
  return blurred ? platform::ui::render::imageFor(*blurred) : nullptr;
}
