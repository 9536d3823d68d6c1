// Draws the pictures of "myface.bundle" with cairo and writes them as PNG
// files (@2x) into a folder: make_face_pictures <folder>. Run at build time.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ui/graphics/GraphicsContext.h"

namespace ui = platform::ui;

namespace {

// If the image or its encoding is missing, the file is still created, but empty, and the result is
// false; a file's presence therefore does not prove success.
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
  // Drawing code works in points while the bitmap holds twice as many pixels each way: a 240 by
  // 140 card becomes 480 by 280.
  auto context = ui::GraphicsContext::createBitmap(size, 2);
  if (!context) return false;
  draw(*context);
  return write(folder + "/" + name + "@2x.png", *context);
}

// Starting a new path keeps shapes drawn earlier in the same context from being filled again.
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
    // Exit code 2 means wrong usage, 1 means that at least one picture failed, and 0 means that
    // all were written.
    return 2;
  }
  const std::string folder = argv[1];
  // The &= operator does not short-circuit, so after a failure the remaining pictures are still
  // drawn and the failure is remembered.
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
  // The frame over the live picture: the screen dimmed outside a face guide.
  const std::pair<const char*, ui::Size> frames[] = {
      {"bg6401136", {320, 568}}, {"bg7501334", {375, 667}}, {"bg12422208", {414, 736}}};
  for (const auto& [name, size] : frames) {
    // The size is copied into the lambda under its own name because a structured binding cannot be
    // captured directly before C++20.
    ok &= picture(folder, name, size, [size = size](ui::GraphicsContext& c) {
      // Margins of 0.14 on both sides and a width of 0.72 add up to 1, which centres the oval. On
      // a 320 by 568 screen it starts at x 44.8, y 79.52 and measures 230.4 by 284.
      const ui::Rect guide(size.width * 0.14, size.height * 0.14, size.width * 0.72, size.height * 0.5);
      c.setFillColor(ui::Rgba{0, 0, 0, 0.45});
      c.beginPath();
      c.addRect(ui::Rect(0, 0, size.width, size.height));
      c.addEllipseInRect(guide);
      // The rectangle and the oval share one path, and this fill leaves the doubly covered oval
      // clear, so the live picture shows through it.
      c.fillPath(true);
      c.setStrokeColor(ui::Rgba{1, 1, 1, 0.9});
      c.setLineWidth(2);
      // Stroked after the fill so that the white line lies on top of the dimmed edge.
      c.strokeEllipseInRect(guide);
    });
  }
  ok &= picture(folder, "Face_labelBG", {140, 36}, [](ui::GraphicsContext& c) {
    // A radius of 18 is half the height of 36, so the ends are full half circles.
    roundedFill(c, ui::Rect(0, 0, 140, 36), 18, ui::Rgba{0, 0, 0, 0.35});
  });
  // Draws a ring open around angle 0: it runs from gap to a full turn less gap, so 0.6 leaves 1.2
  // radians open, slightly less after the round caps. For side 50 and width 4 the radius is 21 and
  // the stroke reaches 23, inside the edge at 25.
  auto arc = [](ui::GraphicsContext& c, double side, double width, ui::Rgba colour, double gap) {
    c.setStrokeColor(colour);
    c.setLineWidth(width);
    c.setLineCap(ui::GraphicsContext::LineCap::Round);
    c.beginPath();
    c.addArc(side / 2, side / 2, side / 2 - width, gap, 2 * 3.14159265358979 - gap, false);
    c.strokePath();
  };
  ok &= picture(folder, "Face_timeStart", {50, 50}, [&](ui::GraphicsContext& c) { arc(c, 50, 4, ui::Rgba{1, 1, 1, 1}, 0.6); });
  ok &= picture(folder, "Face_timeAnimation", {36, 36}, [&](ui::GraphicsContext& c) {
    arc(c, 36, 3, ui::Rgba{0.16, 0.56, 0.93, 1}, 0.4);
  });
  ok &= picture(folder, "mb", {320, 120}, [](ui::GraphicsContext& c) {
    c.clipToRect(ui::Rect(0, 0, 320, 120));
    // The black goes from clear at y 0 to 0.7 opaque at y 120.
    c.drawLinearGradient({0, 0}, {0, 120}, {{0, ui::Rgba{0, 0, 0, 0}}, {1, ui::Rgba{0, 0, 0, 0.7}}});
  });
  // Joins the right top corner, the middle of the left side and the right bottom corner, giving an
  // arrow that points left.
  auto chevron = [](ui::GraphicsContext& c, ui::Rect r, double width) {
    c.setStrokeColor(ui::Rgba{1, 1, 1, 1});
    c.setLineWidth(width);
    c.setLineCap(ui::GraphicsContext::LineCap::Round);
    c.beginPath();
    c.moveTo(r.origin.x + r.size.width, r.origin.y);
    c.addLineTo(r.origin.x, r.origin.y + r.size.height / 2);
    c.addLineTo(r.origin.x + r.size.width, r.origin.y + r.size.height);
    c.strokePath();
  };
  ok &= picture(folder, "Face_backBut", {36, 36}, [&](ui::GraphicsContext& c) {
    c.setFillColor(ui::Rgba{0, 0, 0, 0.4});
    c.fillEllipseInRect(ui::Rect(0, 0, 36, 36));
    // The points are (22, 10), (13, 18) and (22, 26), so the tip sits at half the height of the
    // 36-point disc.
    chevron(c, ui::Rect(13, 10, 9, 16), 3);
  });
  // The inset of 2 leaves room for the line's half width of 1, so the round ends are not cut off.
  ok &= picture(folder, "hd_back", {12, 20}, [&](ui::GraphicsContext& c) { chevron(c, ui::Rect(2, 2, 8, 16), 2); });
  // The action pictures: a head with the move drawn.
  enum Head { Eye, Blink, Mouth, Left, Right, Down };
  const std::pair<const char*, Head> heads[] = {{"Face_head_eye", Eye},   {"Face_head_blink", Blink},
                                                {"Face_head_mouse", Mouth}, {"Face_head_left", Left},
                                                {"Face_head_right", Right}, {"Face_head_down", Down}};
  for (const auto& [name, head] : heads) {
    ok &= picture(folder, name, {80, 80}, [head = head](ui::GraphicsContext& c) {
      // The offset is added to the face, eyes and mouth alike, so the head moves as one. The face
      // spans x 16 to 64, or 8 to 56 for Left and 24 to 72 for Right, and stays within the 80
      // points.
      const double dx = head == Left ? -8 : head == Right ? 8 : 0, dy = head == Down ? 8 : 0;
      c.setFillColor(ui::Rgba{1, 0.87, 0.74, 1});
      c.fillEllipseInRect(ui::Rect(16 + dx, 10 + dy, 48, 60));
      c.setFillColor(ui::Rgba{0.25, 0.2, 0.18, 1});
      // The eyes are centred on x 30 and 50, evenly about the face's middle at 40. The Eye picture
      // has flat 10 by 2 bars, the others have round dots.
      for (double x : {30.0, 50.0}) {
        if (head == Eye) c.fillRect(ui::Rect(x - 5 + dx, 36 + dy, 10, 2));
        else c.fillEllipseInRect(ui::Rect(x - 4 + dx, 32 + dy, 8, 8));
      }
      // Both mouths are centred on x 40: the open oval is 14 wide from 33, the closed bar 12 wide
      // from 34.
      if (head == Mouth) c.fillEllipseInRect(ui::Rect(33 + dx, 50 + dy, 14, 12));
      else c.fillRect(ui::Rect(34 + dx, 56 + dy, 12, 2));
    });
  }
  return ok ? 0 : 1;
}
