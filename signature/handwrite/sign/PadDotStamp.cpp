#include "signature/handwrite/sign/PadDotStamp.h"

#include <algorithm>
#include <cmath>

namespace {

// a * b / 255, rounded as pixman does.
inline std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 0x80;
  return ((t >> 8) + t) >> 8;
}

std::uint32_t channel(double value) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

void PadDotStamp::begin(cairo_surface_t* surface, double scale, const platform::ui::Color& color) {
  surface_ = surface;
  cairo_surface_flush(surface);
  data_ = cairo_image_surface_get_data(surface);
  width_ = cairo_image_surface_get_width(surface);
  height_ = cairo_image_surface_get_height(surface);
  stride_ = cairo_image_surface_get_stride(surface);
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) data_ = nullptr;
  scale_ = scale;
  const double a = std::clamp(color.a, 0.0, 1.0);
  alpha_ = channel(a);
  red_ = channel(color.r * a);
  green_ = channel(color.g * a);
  blue_ = channel(color.b * a);
  solid_ = alpha_ == 255 ? (255u << 24) | (red_ << 16) | (green_ << 8) | blue_ : 0;
}

void PadDotStamp::end() {
  if (surface_) cairo_surface_mark_dirty(surface_);
  surface_ = nullptr;
  data_ = nullptr;
}

const PadDotStamp::Mask& PadDotStamp::maskFor(int radiusSteps, int subX, int subY) {
  const std::uint32_t key = (static_cast<std::uint32_t>(radiusSteps) << 8) | (subX << 4) | subY;
  auto found = masks_.find(key);
  if (found != masks_.end()) return found->second;
  if (masks_.size() >= kKeptMasks) masks_.clear();
  Mask mask;
  const double radius = static_cast<double>(radiusSteps) / kSteps;
  mask.half = static_cast<int>(std::ceil(radius)) + 1;
  mask.size = 2 * mask.half + 1;
  cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, mask.size, mask.size);
  cairo_t* cr = cairo_create(a8);
  cairo_arc(cr, mask.half + static_cast<double>(subX) / kSteps, mask.half + static_cast<double>(subY) / kSteps, radius,
            0, 2 * M_PI);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(a8);
  const unsigned char* rows = cairo_image_surface_get_data(a8);
  const int stride = cairo_image_surface_get_stride(a8);
  mask.coverage.resize(static_cast<std::size_t>(mask.size * mask.size));
  for (int y = 0; y < mask.size; ++y) {
    std::copy(rows + y * stride, rows + y * stride + mask.size, mask.coverage.begin() + y * mask.size);
    int first = 0, last = mask.size;
    while (first < last && rows[y * stride + first] == 0) ++first;
    while (last > first && rows[y * stride + last - 1] == 0) --last;
    mask.rows.emplace_back(first, last);
  }
  cairo_surface_destroy(a8);
  return masks_.emplace(key, std::move(mask)).first->second;
}

void PadDotStamp::stamp(double x, double y, double r) {
  if (!data_ || r <= 0 || alpha_ == 0) return;
  // The centre in whole device pixels and sixteenths of one.
  const long cx = std::lround(x * scale_ * kSteps), cy = std::lround(y * scale_ * kSteps);
  const int radiusSteps = static_cast<int>(std::lround(r * scale_ * kSteps));
  if (radiusSteps <= 0 || radiusSteps > 255 * kSteps) return;
  const long px = static_cast<long>(std::floor(static_cast<double>(cx) / kSteps));
  const long py = static_cast<long>(std::floor(static_cast<double>(cy) / kSteps));
  const Mask& mask = maskFor(radiusSteps, static_cast<int>(cx - px * kSteps), static_cast<int>(cy - py * kSteps));
  const long left = px - mask.half, top = py - mask.half;
  const int x0 = static_cast<int>(std::max(0L, -left)), y0 = static_cast<int>(std::max(0L, -top));
  const int x1 = static_cast<int>(std::min<long>(mask.size, width_ - left));
  const int y1 = static_cast<int>(std::min<long>(mask.size, height_ - top));
  for (int my = y0; my < y1; ++my) {
    auto* row = reinterpret_cast<std::uint32_t*>(data_ + (top + my) * stride_) + left;
    const std::uint8_t* coverage = mask.coverage.data() + my * mask.size;
    const int from = std::max(x0, mask.rows[my].first), to = std::min(x1, mask.rows[my].second);
    for (int mx = from; mx < to; ++mx) {
      const std::uint32_t m = coverage[mx];
      const std::uint32_t d = row[mx];
      if (m == 0 || (solid_ && d == solid_)) continue;
      if (m == 255 && solid_) {
        row[mx] = solid_;
        continue;
      }
      const std::uint32_t sa = multiply(alpha_, m);
      const std::uint32_t keep = 255 - sa;
      const std::uint32_t a = sa + multiply(d >> 24, keep);
      const std::uint32_t rr = multiply(red_, m) + multiply((d >> 16) & 0xFF, keep);
      const std::uint32_t g = multiply(green_, m) + multiply((d >> 8) & 0xFF, keep);
      const std::uint32_t b = multiply(blue_, m) + multiply(d & 0xFF, keep);
      row[mx] = (a << 24) | (rr << 16) | (g << 8) | b;
    }
  }
}
