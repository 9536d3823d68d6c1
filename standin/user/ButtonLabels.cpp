#include "standin/user/ButtonLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/ui/graphics/GraphicsContext.h"

namespace standin {
namespace {

namespace ui = platform::ui;

constexpr int kColumns = 40;
constexpr int kRows = 20;

bool light(const ui::Pixel& p) { return p.a > 128 && p.r > 200 && p.g > 200 && p.b > 200; }

// The share of light pixels in each cell of a grid laid over the light
// pixels' bounding box; nothing without light pixels.
std::optional<std::vector<double>> lettering(const ui::ImageData& bitmap) {
  int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x)
      if (light(bitmap.pixel(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return std::nullopt;
  const double w = right - left + 1, h = bottom - top + 1;
  std::vector<double> grid(kColumns * kRows, 0);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int x0 = left + static_cast<int>(column * w / kColumns), x1 = left + static_cast<int>((column + 1) * w / kColumns);
      const int y0 = top + static_cast<int>(row * h / kRows), y1 = top + static_cast<int>((row + 1) * h / kRows);
      int lit = 0, all = 0;
      for (int y = y0; y < std::max(y1, y0 + 1); ++y)
        for (int x = x0; x < std::max(x1, x0 + 1); ++x) {
          ++all;
          lit += light(bitmap.pixel(x, y)) ? 1 : 0;
        }
      grid[row * kColumns + column] = static_cast<double>(lit) / all;
    }
  return grid;
}

std::optional<std::vector<double>> drawn(const std::string& text) {
  auto context = ui::GraphicsContext::createBitmap({40.0 * static_cast<double>(text.size()), 80}, 1, true);
  if (!context) return std::nullopt;
  context->setFillColor(ui::Rgba::black());
  context->fillRect(ui::Rect(0, 0, 40.0 * static_cast<double>(text.size()), 80));
  context->drawText(text, {10, 10}, ui::TextFont::boldSystem(40), ui::Rgba::white());
  auto image = context->makeImage();
  auto data = image ? image->uprightData() : nullptr;
  return data ? lettering(*data) : std::nullopt;
}

}  // namespace

std::string closestLabel(const ui::BitmapImage& picture, const std::vector<std::string>& candidates) {
  auto data = picture.uprightData();
  auto target = data ? lettering(*data) : std::nullopt;
  if (!target) return {};
  std::string best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const auto& candidate : candidates) {
    auto shape = drawn(candidate);
    if (!shape) continue;
    double distance = 0;
    for (std::size_t i = 0; i < shape->size(); ++i) distance += std::abs((*shape)[i] - (*target)[i]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace standin
