/*
 * Draws a flat picture through a projective map by working backwards from the destination. A
 * forward matrix from source pixels to device pixels is built and inverted, then each candidate
 * device pixel is traced back to the picture and sampled. The samples collect in an off-screen
 * image, which is drawn once with the context's own transform cancelled.
 */
#include "platform/ui/render/PlaneProjection.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/graphics/BitmapImage.h"

namespace platform::ui::render {
namespace {

// A 3x3 matrix in row-vector form: [x y 1] * M = [X Y W].
using Matrix3 = std::array<std::array<double, 3>, 3>;

// With row vectors, a is applied first and b second. The result must start zeroed because the loop
// accumulates into it.
Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

// Divides the adjugate by the determinant. When the determinant is not finite or is almost zero,
// as for a layer seen edge-on, it returns false and leaves out untouched.
bool invert(const Matrix3& m, Matrix3& out) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-14) return false;
  const double inv = 1 / det;
  out[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
  out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
  out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
  out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
  out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
  out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
  out[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
  out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
  out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
  return true;
}

struct Projected {
  double x, y, w;
};

// Leaves x and y undivided so that callers can test w before dividing by it.
Projected apply(const Matrix3& m, double x, double y) {
  return {x * m[0][0] + y * m[1][0] + m[2][0], x * m[0][1] + y * m[1][1] + m[2][1], x * m[0][2] + y * m[1][2] + m[2][2]};
}

// One premultiplied channel of a word.
inline double channel(uint32_t word, int shift) { return static_cast<double>((word >> shift) & 0xFF); }

// Pixel centers lie at half coordinates: x = 2.5 reads column 2 alone, while x = 3.0 mixes columns
// 2 and 3 equally.
uint32_t sampleBilinear(const ImageData& image, double x, double y) {
  const double fx = x - 0.5, fy = y - 0.5;
  // Floor, not truncation, keeps the weights within 0 to 1 left of the first center: x = 0.2 gives
  // column -1 with weight 0.7 on column 0. Neighbors can thus lie one pixel outside the picture on
  // any side, and argb has to accept such coordinates.
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  const uint32_t c00 = image.argb(x0, y0), c10 = image.argb(x0 + 1, y0);
  const uint32_t c01 = image.argb(x0, y0 + 1), c11 = image.argb(x0 + 1, y0 + 1);
  uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const double top = channel(c00, shift) * (1 - tx) + channel(c10, shift) * tx;
    const double bottom = channel(c01, shift) * (1 - tx) + channel(c11, shift) * tx;
    const double v = std::clamp(top * (1 - ty) + bottom * ty, 0.0, 255.0);
    out |= static_cast<uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

}  // namespace

// On z = 0, w is x * m14 + y * m24 + m44, so these three values alone decide whether it stays 1.
bool PlaneProjection::isAffineOnPlane(const Transform3D& t) {
  const double eps = 1e-12;
  return std::fabs(t.m14) < eps && std::fabs(t.m24) < eps && std::fabs(t.m44 - 1) < eps;
}

AffineTransform PlaneProjection::planeAffine(const Transform3D& t) { return {t.m11, t.m12, t.m21, t.m22, t.m41, t.m42}; }

void PlaneProjection::draw(GraphicsContext& context, const ImageData& picture, const Rect& bounds,
                           const Transform3D& toUser) {
  const double scale = context.scale();
  // The negated comparison also rejects a NaN scale.
  if (!(scale > 0) || picture.width() <= 0 || picture.height() <= 0) return;
  // Source pixels -> layer bounds -> user space -> device pixels.
  const Matrix3 fromPixels{{{1 / scale, 0, 0}, {0, 1 / scale, 0}, {bounds.x(), bounds.y(), 1}}};
  // The z row drops out because the input z is 0, and the z column because depth is not drawn.
  const Matrix3 plane{{{toUser.m11, toUser.m12, toUser.m14}, {toUser.m21, toUser.m22, toUser.m24},
                       {toUser.m41, toUser.m42, toUser.m44}}};
  const AffineTransform ctm = context.ctm();
  const Matrix3 toDevice{{{ctm.a * scale, ctm.b * scale, 0}, {ctm.c * scale, ctm.d * scale, 0},
                          {ctm.tx * scale, ctm.ty * scale, 1}}};
  const Matrix3 forward = multiply(multiply(fromPixels, plane), toDevice);
  Matrix3 backward;
  if (!invert(forward, backward)) return;

  // The destination pixels to visit: the projected corners' box, or the whole
  // context when a corner lies behind the eye.
  const int width = context.pixelWidth(), height = context.pixelHeight();
  double minX = 0, minY = 0, maxX = width, maxY = height;
  bool allInFront = true;
  double cx[4], cy[4];
  const double corners[4][2] = {{0, 0},
                                {static_cast<double>(picture.width()), 0},
                                {0, static_cast<double>(picture.height())},
                                {static_cast<double>(picture.width()), static_cast<double>(picture.height())}};
  for (int i = 0; i < 4; ++i) {
    const Projected p = apply(forward, corners[i][0], corners[i][1]);
    // One corner at or behind the eye makes the corner box useless as a bound, so the full context
    // is scanned instead. NaN ends up here too.
    if (!(p.w > 1e-9)) {
      allInFront = false;
      break;
    }
    cx[i] = p.x / p.w;
    cy[i] = p.y / p.w;
  }
  if (allInFront) {
    // Rounds outwards and clips to the context: corners from -3.2 to 10.4 in a width of 100 give
    // columns 0 up to, but not including, 11.
    minX = std::max(0.0, std::floor(*std::min_element(cx, cx + 4)));
    minY = std::max(0.0, std::floor(*std::min_element(cy, cy + 4)));
    maxX = std::min<double>(width, std::ceil(*std::max_element(cx, cx + 4)));
    maxY = std::min<double>(height, std::ceil(*std::max_element(cy, cy + 4)));
  }
  const int x0 = static_cast<int>(minX), y0 = static_cast<int>(minY);
  const int w = static_cast<int>(maxX) - x0, h = static_cast<int>(maxY) - y0;
  if (w <= 0 || h <= 0) return;
  auto out = ImageData::create(w, h);
  if (!out) return;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out->row(y);
    for (int x = 0; x < w; ++x) {
      // Traces the center of the device pixel, hence the added halves.
      const Projected s = apply(backward, x0 + x + 0.5, y0 + y + 0.5);
      // Either sign of w is valid in the inverse map; only a value near zero, which has no finite
      // source point, is skipped.
      if (!(std::fabs(s.w) > 1e-12)) continue;
      const double sx = s.x / s.w, sy = s.y / s.w;
      if (sx < 0 || sy < 0 || sx > picture.width() || sy > picture.height()) continue;
      // Dividing by w cancels its sign, so points behind the eye also land on device pixels;
      // mapping the source point forward again recovers the sign.
      if (!(apply(forward, sx, sy).w > 1e-9)) continue;  // behind the eye
      row[x] = sampleBilinear(picture, sx, sy);
    }
  }
  auto image = BitmapImage::imageWithData(std::move(out), scale);
  if (!image) return;
  context.saveGState();
  // The samples are already in device positions, so the current transform must not apply twice. It
  // is invertible here, since a singular one would have made forward singular and returned
  // earlier.
  context.concat(ctm.invert());
  // Device pixels become units by dividing by the scale: x0 = 20 at scale 2 is placed at 10.
  context.drawImage(*image, Rect(x0 / scale, y0 / scale, w / scale, h / scale), 1);
  context.restoreGState();
}

}  // namespace platform::ui::render
