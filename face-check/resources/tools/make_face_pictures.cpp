// Draws the pictures of "myface.bundle" with cairo and writes them as PNG
// files (@2x) into a folder: make_face_pictures <folder>. Run at build time.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ui/graphics/GraphicsContext.h"

namespace ui = platform::ui;

namespace {

bool write(const std::string& path, const ui::GraphicsContext& context) {
  auto image = context.makeImage();
  const platform::Data png = image ? image->pngRepresentation() : platform::Data{};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return !png.empty() && static_cast<bool>(out);
}

// A picture of `size` points drawn at scale 2.
bool picture(const std::string& folder, const std::string& name, ui::Size size,
             const std::function<void(ui::GraphicsContext&)>& draw) {
  auto context = ui::GraphicsContext::createBitmap(size, 2);
  if (!context) return false;
  draw(*context);
  return write(folder + "/" + name + "@2x.png", *context);
}

void roundedFill(ui::GraphicsContext& c, const ui::Rect& r, double radius, ui::Rgba colour) {
  c.setFillColor(colour);
  c.beginPath();
  c.addRoundedRect(r, radius);
  c.fillPath();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_face_pictures <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  // The send-failed panel: a white card, and its buttons.
  ok &= picture(folder, "Face_alterBg", {240, 140}, [](ui::GraphicsContext& c) {
    roundedFill(c, ui::Rect(0, 0, 240, 140), 10, ui::Rgba{1, 1, 1, 0.96});
  });
  ok &= picture(folder, "Face_alterBut_N", {75, 30}, [](ui::GraphicsContext& c) {
    roundedFill(c, ui::Rect(0, 0, 75, 30), 6, ui::Rgba{0.16, 0.56, 0.93, 1});
  });
  ok &= picture(folder, "Face_alterBut_S", {75, 30}, [](ui::GraphicsContext& c) {
    roundedFill(c, ui::Rect(0, 0, 75, 30), 6, ui::Rgba{0.09, 0.38, 0.68, 1});
  });
  return ok ? 0 : 1;
}
