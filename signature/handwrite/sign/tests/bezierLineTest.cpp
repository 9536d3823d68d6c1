#include "signature/handwrite/sign/bezierLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Dot {
  float x, y, w;
};

std::vector<Dot> dotsOf(bezierLine& line) {
  std::vector<Dot> dots;
  line.forEachDot([&](float x, float y, float w) { dots.push_back({x, y, w}); });
  return dots;
}

TEST(bezierLineTest, WidthFollowsTheDistanceDownToTheFloor) {
  struct Case {
    float max;
    float dx, dy;
    float width;
  };
  const std::vector<Case> cases = {
      {8.0f, 3, 0, 7.4f},   // 8.0 - 0.6
      {8.0f, 0, 40, 2.0f},  // 8.0 - 8.0 = 0, raised to the floor
      {8.0f, 0, 0, 8.0f},   // no movement: the maximum
      {8.0f, 3, 4, 7.0f},   // a distance of 5
      {5.0f, 12, 0, 2.6f},
      {0.0f, 1, 0, 2.0f},   // a pad that never set its maximum writes at the floor
  };
  for (const auto& c : cases) {
    bezierLine line;
    line.setBaseWidthMax(c.max);
    EXPECT_FLOAT_EQ(line.calulateStrokeWidth(10, 10, 10 + c.dx, 10 + c.dy), c.width) << c.dx << "," << c.dy;
  }
  EXPECT_FLOAT_EQ(bezierLine::calJoinedVelocity(0, 0, 3, 4), 5.0f);
}

TEST(bezierLineTest, FirstAdvanceAfterAClearIsOnePointTheSecondRunsToTheMidPoint) {
  bezierLine line;
  EXPECT_TRUE(line.getIsEmpty());
  line.addPoint(10, 20, 1, 6.0f);
  EXPECT_FALSE(line.getIsEmpty());
  for (const XSSpint* p : {&line.getStartPoint(), &line.getControlPoint(), &line.getEndPoint()}) {
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 20);
  }
  auto dots = dotsOf(line);
  ASSERT_EQ(dots.size(), 20u);
  for (const auto& d : dots) {
    EXPECT_FLOAT_EQ(d.x, 10);
    EXPECT_FLOAT_EQ(d.y, 20);
    EXPECT_FLOAT_EQ(d.w, 6.0f);
  }

  line.addPoint(30, 40, 2, 4.0f);
  EXPECT_EQ(line.getStartPoint().x, 10);
  EXPECT_EQ(line.getControlPoint().x, 10);
  EXPECT_EQ(line.getEndPoint().x, 20);  // the mid-point of the first two advanced points
  EXPECT_EQ(line.getEndPoint().y, 30);
  EXPECT_FLOAT_EQ(line.getEndStrokeWidth(), 5.0f);
  EXPECT_EQ(line.getEndPoint().time, 1);  // the earlier point's time

  line.clear();
  line.addPoint(100, 100, 3, 2.0f);  // a new stroke does not join the last one
  EXPECT_EQ(line.getStartPoint().x, 100);
  EXPECT_EQ(line.getEndPoint().x, 100);
}

TEST(bezierLineTest, SegmentLengthIsSampledTruncatedAndAtLeastTwenty) {
  struct Case {
    float length;  // a straight segment along x, its control point halfway
    float sampled;
    int dots;
  };
  // Ten samples stop at t = 0.9, and every step's fraction is dropped.
  const std::vector<Case> cases = {{51, 45, 45}, {12, 9, 20}, {0, 0, 20}, {101, 90, 90}};
  for (const auto& c : cases) {
    bezierLine line;
    EXPECT_FLOAT_EQ(line.nbezierCurveLength(0, 0, c.length / 2, 0, c.length, 0), c.sampled) << c.length;
    // Advance so that the segment runs from (0, 0) through (L/2, 0) to (L, 0).
    line.addPoint(-c.length / 2, 0, 0, 3);
    line.addPoint(c.length / 2, 0, 0, 3);
    line.addPoint(c.length * 1.5f, 0, 0, 3);
    ASSERT_FLOAT_EQ(line.getStartPoint().x, 0);
    ASSERT_FLOAT_EQ(line.getControlPoint().x, c.length / 2);
    ASSERT_FLOAT_EQ(line.getEndPoint().x, c.length);
    EXPECT_EQ(static_cast<int>(dotsOf(line).size()), c.dots) << c.length;
  }
}

TEST(bezierLineTest, DotWidthsRunFromStartToEndAlongTSquared) {
  bezierLine line;
  line.addPoint(0, 0, 0, 2.0f);
  line.addPoint(60, 0, 0, 6.0f);
  line.addPoint(120, 0, 0, 6.0f);  // start (30, w 4), control (60), end (90, w 6)
  auto dots = dotsOf(line);
  ASSERT_FALSE(dots.empty());
  const float n = static_cast<float>(dots.size());
  EXPECT_FLOAT_EQ(dots.front().w, 4.0f);
  const float t = (n - 1) / n;
  EXPECT_FLOAT_EQ(dots.back().w, 4.0f + t * t * 2.0f);
  EXPECT_FLOAT_EQ(line.getStrokeWidth(), dots.back().w);
  for (std::size_t i = 1; i < dots.size(); ++i) EXPECT_GT(dots[i].x, dots[i - 1].x);
}

}  // namespace
