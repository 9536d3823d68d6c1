#pragma once
// Colours: red, green, blue and alpha components from 0 to 1. The factories
// and withAlpha clamp every component into 0..1 (a value that is not a
// number counts as 0), so layout arithmetic that overshoots (a mask alpha
// from a difference, an offset beyond its page) stores a colour the
// renderer can draw; a colour written field by field is taken as it is.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace platform::ui {

struct Color {
  double r = 0;  // components 0..1
  double g = 0;
  double b = 0;
  double a = 1;
  bool operator==(const Color&) const = default;

  // A component clamped into 0..1; not a number gives 0.
  static double clampComponent(double value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

  static Color colorWithRed(double red, double green, double blue, double alpha = 1) {
    return {clampComponent(red), clampComponent(green), clampComponent(blue), clampComponent(alpha)};
  }
  // 0-255 components, as designs usually give them.
  static Color rgb255(double red, double green, double blue, double alpha = 1) {
    return colorWithRed(red / 255, green / 255, blue / 255, alpha);
  }
  static Color colorWithWhite(double white, double alpha = 1) { return colorWithRed(white, white, white, alpha); }

  // The platform's named colours.
  static Color black() { return {0, 0, 0, 1}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  static Color gray() { return colorWithWhite(0.5); }
  static Color lightGray() { return colorWithWhite(2.0 / 3.0); }
  static Color darkGray() { return colorWithWhite(1.0 / 3.0); }
  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }
  static Color cyan() { return {0, 1, 1, 1}; }
  static Color yellow() { return {1, 1, 0, 1}; }
  static Color magenta() { return {1, 0, 1, 1}; }
  static Color orange() { return {1, 0.5, 0, 1}; }
  static Color purple() { return {0.5, 0, 0.5, 1}; }
  static Color brown() { return {0.6, 0.4, 0.2, 1}; }
  // The system tint of controls and bar items.
  static Color systemBlue() { return {0, 122.0 / 255, 1, 1}; }
  static Color groupTableViewBackground() { return {239.0 / 255, 239.0 / 255, 244.0 / 255, 1}; }

  // The same colour at `alpha` (clamped into 0..1).
  Color withAlpha(double alpha) const { return {r, g, b, clampComponent(alpha)}; }

  // "#RRGGBB", "RRGGBB", "0xRRGGBB", "#RGB" and the same with a trailing alpha
  // pair ("#RRGGBBAA"); white space around is ignored. Empty when unreadable.
  static std::optional<Color> fromHex(const std::string& text);
  // "#RRGGBBAA" with upper-case digits.
  std::string hexString() const;
  bool isNearly(const Color& other, double epsilon = 1e-6) const;
};

}  // namespace platform::ui
