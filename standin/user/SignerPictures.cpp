#include "standin/user/SignerPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/graphics/GraphicsContext.h"

namespace ui = platform::ui;

namespace standin {
namespace {

// A Gaussian blur, so the drawn features have the soft edges of a photograph.
std::shared_ptr<ui::BitmapImage> soften(const std::shared_ptr<ui::BitmapImage>& image, double sigma) {
  auto data = image->data()->copy();
  const int w = data->width(), h = data->height();
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
  double total = 0;
  for (int k = -radius; k <= radius; ++k) total += kernel[static_cast<std::size_t>(k + radius)] = std::exp(-(k * k) / (2 * sigma * sigma));
  for (auto& k : kernel) k /= total;
  std::vector<uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
  auto blurLine = [&](auto get, auto set, int n) {
    for (int i = 0; i < n; ++i) line[static_cast<std::size_t>(i)] = get(i);
    for (int i = 0; i < n; ++i) {
      double sum[4] = {0, 0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        const uint32_t p = line[static_cast<std::size_t>(std::clamp(i + k, 0, n - 1))];
        for (int c = 0; c < 4; ++c) sum[c] += kernel[static_cast<std::size_t>(k + radius)] * ((p >> (8 * c)) & 0xff);
      }
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= static_cast<uint32_t>(std::clamp(std::lround(sum[c]), 0L, 255L)) << (8 * c);
      set(i, out);
    }
  };
  for (int y = 0; y < h; ++y) {
    uint32_t* row = data->row(y);
    blurLine([&](int x) { return row[x]; }, [&](int x, uint32_t v) { row[x] = v; }, w);
  }
  for (int x = 0; x < w; ++x)
    blurLine([&](int y) { return data->row(y)[x]; }, [&](int y, uint32_t v) { data->row(y)[x] = v; }, h);
  return ui::BitmapImage::imageWithData(data);
}

std::shared_ptr<ui::GraphicsContext> room(int width, int height) {
  auto c = ui::GraphicsContext::createBitmap({static_cast<double>(width), static_cast<double>(height)}, 1, true);
  c->setFillColor({40 / 255.0, 40 / 255.0, 44 / 255.0, 1});
  c->fillRect({{0, 0}, {static_cast<double>(width), static_cast<double>(height)}});
  return c;
}

}  // namespace

std::shared_ptr<ui::BitmapImage> signerFace(int width, int height) {
  auto c = room(width, height);
  const double s = std::min(width / 640.0, height / 480.0), cx = width / 2.0, cy = height / 2.0;
  auto ellipse = [&](double x, double y, double rx, double ry, ui::Rgba colour) {
    c->setFillColor(colour);
    c->fillEllipseInRect({{cx + (x - rx) * s, cy + (y - ry) * s}, {2 * rx * s, 2 * ry * s}});
  };
  const ui::Rgba skin{190 / 255.0, 140 / 255.0, 110 / 255.0, 1}, dark{20 / 255.0, 20 / 255.0, 25 / 255.0, 1};
  ellipse(0, 0, 90, 118, skin);
  c->saveGState();
  c->clipToRect({{0, 0}, {static_cast<double>(width), cy - 90 * s}});
  ellipse(0, -90, 96, 60, {30 / 255.0, 28 / 255.0, 26 / 255.0, 1});
  c->restoreGState();
  for (double x : {-36.0, 36.0}) {
    ellipse(x, -40, 24, 6, {30 / 255.0, 30 / 255.0, 30 / 255.0, 1});
    ellipse(x, -18, 17, 8, dark);
  }
  ellipse(-10, 28, 6, 22, {150 / 255.0, 110 / 255.0, 90 / 255.0, 1});
  ellipse(0, 50, 16, 6, {150 / 255.0, 110 / 255.0, 90 / 255.0, 1});
  ellipse(0, 75, 30, 9, {110 / 255.0, 40 / 255.0, 40 / 255.0, 1});
  return soften(c->makeImage(), 5 * s);
}

std::shared_ptr<ui::BitmapImage> emptyRoom(int width, int height) { return soften(room(width, height)->makeImage(), 2); }

}  // namespace standin
