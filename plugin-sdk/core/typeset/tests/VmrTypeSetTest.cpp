#include <gtest/gtest.h>

#include "platform/ui/graphics/TextMeasure.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"
#include "testing/support/PlatformTest.h"

namespace {

// Fixed metrics: ASCII advances half the font size, other characters the
// whole size; a line is 1.2 times the size high.
class VmrTypeSetTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::ui::TextMeasure::setFixedMetrics(true);
  }
};

TEST_F(VmrTypeSetTest, VisibleLengths) {
  struct Case {
    const char* text;
    double width;
    int visible;
  } cases[] = {
      {"", 10, 0},                // empty fits whole
      {"abcdefghij", 50, 10},     // fits whole
      {"abcdefghij", 45, 9},      // one character too long
      {"abcdefghij", 44.9, 8},
      {"中abc", 5, 1},            // the first character alone is too wide
      {"中文中文中文", 35, 3},
      {"ab中文", 19.9, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VmrTypeSet::getLengthOfVisibleString(c.text, {c.width, 12}, 10), c.visible)
        << c.text << " in " << c.width;
}

TEST_F(VmrTypeSetTest, WidthsHeightsAndFits) {
  EXPECT_EQ(VmrTypeSet::getStringWidth("", 12, 10), 0);
  EXPECT_EQ(VmrTypeSet::getStringWidth("abcd", 12, 10), 20);
  EXPECT_EQ(VmrTypeSet::getStringHeight("", 100, 10), 0);
  EXPECT_FLOAT_EQ(VmrTypeSet::getStringHeight("ab cd", 100, 10), 12);
  EXPECT_FLOAT_EQ(VmrTypeSet::getStringHeight("ab cd", 12, 10), 24);  // wraps at the blank
  EXPECT_EQ(VmrTypeSet::calculateSizeOfString("", {100, 100}, 10), platform::ui::Rect::zero());
  EXPECT_TRUE(VmrTypeSet::isCanShowWholeString("abcd", {20, 12}, 10));
  EXPECT_FALSE(VmrTypeSet::isCanShowWholeString("abcde", {20, 12}, 10));
  EXPECT_TRUE(VmrTypeSet::isCanShowAllString("ab cd", {12, 24}, 10));
  EXPECT_FALSE(VmrTypeSet::isCanShowAllString("ab cd", {12, 23}, 10));
}

}  // namespace
