/*
 * Draws round dots by blending cached coverage masks straight into the pixels of a cairo surface.
 * begin() takes the pixel pointer and turns the colour into two tables indexed by coverage;
 * stamp() snaps a dot to the sub-pixel grid, gets its mask from maskFor() and blends it row by
 * row; end() hands the surface back to cairo. The tables change with each begin(), while the masks
 * hold no colour and serve later strokes too.
 */
#include "signature/handwrite/sign/PadDotStamp.h"

#include <algorithm>
#include <cmath>

namespace {

// a * b / 255, rounded as pixman does.
inline std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
  // Gives the rounded quotient without a division: for 128 * 128, t is 16512, and (64 + 16512) >>
  // 8 is 64, where the exact value is 64.25.
  const std::uint32_t t = a * b + 0x80;
  return ((t >> 8) + t) >> 8;
}

// Each channel of the pixel p times k / 255, rounded as multiply() does: the
// four channels in 16-bit lanes of one word, which a channel times 255 plus
// the rounding never overflows.
inline std::uint32_t multiplyPixel(std::uint32_t p, std::uint32_t k) {
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
  // Blue and red stay in the lanes at bits 0 and 16; green and alpha move up to bits 32 and 48.
  // The largest sum in a lane is 65153 + 254 = 65407, below 65536, so no lane carries into its
  // neighbour.
  std::uint64_t t = (p & 0x00FF00FFu) | (static_cast<std::uint64_t>(p & 0xFF00FF00u) << 24);
  t = t * k + 0x0080008000800080ull;
  t = ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
  return static_cast<std::uint32_t>(t & 0x00FF00FFu) | static_cast<std::uint32_t>((t >> 24) & 0xFF00FF00u);
}

std::uint32_t channel(double value) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

void PadDotStamp::begin(cairo_surface_t* surface, double scale, const platform::ui::Color& color) {
  surface_ = surface;
  // Drawing that cairo still holds back must reach the memory before the pixels are read and
  // written directly.
  cairo_surface_flush(surface);
  data_ = cairo_image_surface_get_data(surface);
  width_ = cairo_image_surface_get_width(surface);
  height_ = cairo_image_surface_get_height(surface);
  stride_ = cairo_image_surface_get_stride(surface);
  // With any other pixel format stamp() sees a null pointer and draws nothing.
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) data_ = nullptr;
  scale_ = scale;
  const double a = std::clamp(color.a, 0.0, 1.0);
  alpha_ = channel(a);
  // Premultiplied: red at alpha 0.5 gives 128 for both alpha and red, so the pixel is 0x80800000.
  const std::uint32_t pixel =
      (alpha_ << 24) | (channel(color.r * a) << 16) | (channel(color.g * a) << 8) | channel(color.b * a);
  for (std::uint32_t m = 0; m < 256; ++m) {
    source_[m] = multiplyPixel(pixel, m);
    keep_[m] = 255 - multiply(alpha_, m);
  }
  // An opaque pixel has 0xFF in its top byte and is never 0, which leaves 0 free to mean
  // translucent.
  solid_ = alpha_ == 255 ? pixel : 0;
}

void PadDotStamp::end() {
  if (surface_) cairo_surface_mark_dirty(surface_);
  surface_ = nullptr;
  data_ = nullptr;
}

PadDotStamp::Mask PadDotStamp::makeMask(int radiusSteps, int subX, int subY) {
  Mask mask;
  const double radius = static_cast<double>(radiusSteps) / kSteps;
  // The extra pixel leaves room for the sub-pixel shift. For 40 steps the radius is 2.5, half is 4
  // and size is 9; a centre shifted by 15/16 reaches 7.44, still inside.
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
    const unsigned char* row = rows + y * stride;
    // Copied row by row, because cairo's stride can be wider than the mask.
    std::copy(row, row + mask.size, mask.coverage.begin() + y * mask.size);
    // For coverage 0 0 90 255 255 120 0 0 0 the span is [2, 6) with the full run [3, 5). An empty
    // row ends with all four values equal, so its runs have no length.
    Span span{0, mask.size, 0, 0};
    while (span.first < span.last && row[span.first] == 0) ++span.first;
    while (span.last > span.first && row[span.last - 1] == 0) --span.last;
    // A circle's row is wholly covered in one run, if at all.
    span.fullFirst = span.first;
    while (span.fullFirst < span.last && row[span.fullFirst] != 255) ++span.fullFirst;
    span.fullLast = span.fullFirst;
    while (span.fullLast < span.last && row[span.fullLast] == 255) ++span.fullLast;
    mask.rows.push_back(span);
  }
  cairo_surface_destroy(a8);
  return mask;
}

// The returned reference holds until a later call empties the cache, so use it before asking for
// another mask.
const PadDotStamp::Mask& PadDotStamp::maskFor(int radiusSteps, int subX, int subY) {
  if (masks_.size() <= static_cast<std::size_t>(radiusSteps)) masks_.resize(static_cast<std::size_t>(radiusSteps) + 1);
  auto& positions = masks_[static_cast<std::size_t>(radiusSteps)];
  if (positions) {
    const auto& found = (*positions)[static_cast<std::size_t>(subX * kSteps + subY)];
    if (found) return *found;
  }
  // At the limit the whole cache goes, including the entry that positions refers to, which is why
  // positions is tested again below.
  if (keptMasks_ >= kKeptMasks) {
    for (auto& kept : masks_) kept.reset();
    keptMasks_ = 0;
  }
  if (!positions) positions = std::make_unique<Positions>();
  auto& slot = (*positions)[static_cast<std::size_t>(subX * kSteps + subY)];
  slot = std::make_unique<Mask>(makeMask(radiusSteps, subX, subY));
  ++keptMasks_;
  return *slot;
}

void PadDotStamp::stamp(double x, double y, double r) {
  if (!data_ || r <= 0 || alpha_ == 0) return;
  // The centre in whole device pixels and sixteenths of one.
  const long cx = std::lround(x * scale_ * kSteps), cy = std::lround(y * scale_ * kSteps);
  const int radiusSteps = static_cast<int>(std::lround(r * scale_ * kSteps));
  // A radius that rounds to 0 steps or exceeds 255 device pixels draws nothing; the upper bound
  // also limits how far masks_ grows.
  if (radiusSteps <= 0 || radiusSteps > 255 * kSteps) return;
  // Floor, not truncation, keeps the sub-pixel part within 0 to 15 left of the origin too: cx = -5
  // gives pixel -1 and sub-step 11, cx = 330 gives 20 and 10.
  const long px = static_cast<long>(std::floor(static_cast<double>(cx) / kSteps));
  const long py = static_cast<long>(std::floor(static_cast<double>(cy) / kSteps));
  const Mask& mask = maskFor(radiusSteps, static_cast<int>(cx - px * kSteps), static_cast<int>(cy - py * kSteps));
  const long left = px - mask.half, top = py - mask.half;
  // Clips in mask coordinates: with left at -3 the first three mask columns lie off the surface
  // and x0 is 3.
  const int x0 = static_cast<int>(std::max(0L, -left)), y0 = static_cast<int>(std::max(0L, -top));
  const int x1 = static_cast<int>(std::min<long>(mask.size, width_ - left));
  const int y1 = static_cast<int>(std::min<long>(mask.size, height_ - top));
  // Composites the columns [from, to) of one row.
  auto composite = [this](std::uint32_t* row, const std::uint8_t* coverage, int from, int to) {
    for (int mx = from; mx < to; ++mx) {
      const std::uint32_t m = coverage[mx];
      const std::uint32_t d = row[mx];
      if (solid_ && d == solid_) continue;
      // The plain sum does not carry between channels: keep_[m] is 255 less the alpha in
      // source_[m], and premultiplied colour channels do not exceed their alpha.
      row[mx] = source_[m] + multiplyPixel(d, keep_[m]);
    }
  };
  for (int my = y0; my < y1; ++my) {
    auto* row = reinterpret_cast<std::uint32_t*>(data_ + (top + my) * stride_) + left;
    const std::uint8_t* coverage = mask.coverage.data() + my * mask.size;
    const Span& span = mask.rows[static_cast<std::size_t>(my)];
    const int from = std::max(x0, span.first), to = std::min(x1, span.last);
    if (!solid_) {
      composite(row, coverage, from, to);
      continue;
    }
    const int fullFrom = std::clamp(span.fullFirst, from, to), fullTo = std::clamp(span.fullLast, fullFrom, to);
    composite(row, coverage, from, fullFrom);
    // Same result as compositing: at coverage 255 keep_ is 0 for an opaque colour and source_ is
    // the pixel itself.
    std::fill(row + fullFrom, row + fullTo, solid_);
    composite(row, coverage, fullTo, to);
  }
}
