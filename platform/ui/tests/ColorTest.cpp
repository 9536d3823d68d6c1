/*
 * Builds colours from out-of-range and not-a-number components and compares each with the colour
 * that clamping should give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/Color.h"

namespace {

using platform::ui::Color;

// Every way of making a colour from numbers keeps its components in 0..1.
TEST(ColorTest, ComponentsAreClampedIntoRange) {
  // A not-a-number alpha has to come out as 0. It fails every ordered comparison, so a clamp that
  // only asks "below 0" or "above 1" would let it through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    Color made;
    Color expected;
  } cases[] = {
      {"alpha below 0 (a mask ratio minus a larger alpha)", Color::white().withAlpha(0 - 0.7), {1, 1, 1, 0}},
      {"alpha above 1", Color::black().withAlpha(1.3), {0, 0, 0, 1}},
      {"alpha not a number", Color::white().withAlpha(nan), {1, 1, 1, 0}},
      {"alpha in range kept", Color::white().withAlpha(0.25), {1, 1, 1, 0.25}},
      {"components over 255", Color::rgb255(300, -5, 128, 1), {1, 0, 128.0 / 255, 1}},
      {"white and alpha out of range", Color::colorWithWhite(-0.2, 2), {0, 0, 0, 1}},
      {"components of colorWithRed", Color::colorWithRed(1.5, 0.5, -1, -0.1), {1, 0.5, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared with a tolerance, as 128.0 / 255 is not exact in binary.
    EXPECT_TRUE(c.made.isNearly(c.expected)) << c.made.hexString();
  }
}

}  // namespace
