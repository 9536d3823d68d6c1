/*
 * Converts colours to and from hexadecimal text and compares them with a tolerance.
 */
#include "platform/ui/Color.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace platform::ui {
namespace {
// Gives -1 for a character that is no hex digit, which fromHex uses to reject the text.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::fromHex(const std::string& input) {
  size_t b = 0, e = input.size();
  while (b < e && std::isspace(static_cast<unsigned char>(input[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(input[e - 1]))) --e;
  std::string s = input.substr(b, e - b);
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.erase(0, 2);
  // Checked before the switch, so the helpers below do not see a -1 digit.
  for (char c : s)
    if (hexDigit(c) < 0) return std::nullopt;
  auto pair = [&](size_t i) { return (hexDigit(s[i]) * 16 + hexDigit(s[i + 1])) / 255.0; };
  // Multiplying by 17 doubles the digit: 8 becomes 136, the same as the pair 88.
  auto single = [&](size_t i) { return hexDigit(s[i]) * 17 / 255.0; };
  switch (s.size()) {
    case 3: return Color{single(0), single(1), single(2), 1};
    case 4: return Color{single(0), single(1), single(2), single(3)};
    case 6: return Color{pair(0), pair(2), pair(4), 1};
    case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
    default: return std::nullopt;
  }
}

std::string Color::hexString() const {
  // Rounds, then limits to 0..255, since fields written directly may lie outside 0..1. A component
  // of 0.5 gives 127.5, rounds to 128 and prints as 80.
  auto byte = [](double v) {
    long n = std::lround(v * 255);
    return static_cast<unsigned>(n < 0 ? 0 : n > 255 ? 255 : n);
  };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

// Compares per component, so alpha must match as well.
bool Color::isNearly(const Color& o, double eps) const {
  return std::fabs(r - o.r) <= eps && std::fabs(g - o.g) <= eps && std::fabs(b - o.b) <= eps && std::fabs(a - o.a) <= eps;
}

}  // namespace platform::ui
