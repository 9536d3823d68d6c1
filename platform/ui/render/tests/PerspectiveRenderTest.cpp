#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/View.h"
#include "platform/ui/render/Renderer.h"
#include "platform/ui/render/tests/RenderTestSupport.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui::render {
namespace {
using namespace render::testing;

class PerspectiveRenderTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    installGraphics();
  }

  // The red pixels of one column of points: first and last red row, or -1.
  static std::pair<int, int> redRows(const BitmapImage& image, int x) {
    int first = -1, last = -1;
    for (int y = 0; y < 200; ++y)
      if (isNear(at(image, x + 0.5, y + 0.5), kRed, 60)) {
        if (first < 0) first = y;
        last = y;
      }
    return {first, last};
  }
  static int rightmostRedColumn(const BitmapImage& image) {
    int right = -1;
    for (int x = 0; x < 200; ++x)
      if (redRows(image, x).first >= 0) right = x;
    return right;
  }

  // A white board whose holder turns its red square about y under perspective,
  // the square anchored at (0, 0.5) as the tile layouts anchor their tiles.
  std::shared_ptr<View> turnedSquare(double angle, double hingeX = 0) {
    auto board = View::initWithFrame(Rect(0, 0, 200, 200));
    board->setBackgroundColor(Color::white());
    auto holder = View::initWithFrame(Rect(50, 50, 100, 100));
    Transform3D perspective;
    perspective.m34 = -0.01;
    holder->layer().setSublayerTransform(perspective);
    board->addSubview(holder);
    auto square = View::initWithFrame(Rect(0, 0, 100, 100));
    square->setBackgroundColor(Color::red());
    square->layer().setAnchorPoint(Point{0, 0.5});
    square->setFrame(Rect(hingeX, 0, 100, 100));
    square->layer().setTransform(Transform3D::makeRotation(angle, 0, 1, 0));
    holder->addSubview(square);
    return board;
  }
};

TEST_F(PerspectiveRenderTest, ATurnedSquareKeepsItsLeftEdgeAndItsNearEdgeIsTaller) {
  for (double angle : {M_PI / 4, -M_PI / 4}) {
    auto image = renderView(turnedSquare(angle), 1);
    ASSERT_TRUE(image);
    // The left edge stays where it was, at full height.
    auto left = redRows(*image, 51);
    EXPECT_NEAR(left.first, 50, 1) << angle;
    EXPECT_NEAR(left.second, 149, 1) << angle;
    EXPECT_FALSE(isNear(at(*image, 48.5, 100.5), kRed, 60)) << angle;
    // The right edge comes nearer or goes farther; either way the frame says nothing of it.
    const double z = 100 * Transform3D::makeRotation(angle, 0, 1, 0).m13;  // z of (100, 0, 0)
    const int right = rightmostRedColumn(*image);
    ASSERT_GT(right, 55) << angle;
    auto edge = redRows(*image, right - 1);
    const int rightHeight = edge.second - edge.first + 1;
    if (z > 0) {
      EXPECT_GT(rightHeight, 105) << angle;  // nearer the eye: taller
    } else {
      EXPECT_LT(rightHeight, 95) << angle;  // farther: shorter and foreshortened
      EXPECT_LT(right, 150) << angle;
    }
  }
}

TEST_F(PerspectiveRenderTest, PerspectiveWithoutATurnChangesNothing) {
  auto image = renderView(turnedSquare(0), 1);
  auto left = redRows(*image, 51);
  EXPECT_EQ(left.first, 50);
  EXPECT_EQ(left.second, 149);
  EXPECT_EQ(rightmostRedColumn(*image), 149);
}

TEST_F(PerspectiveRenderTest, ALayerTurnedAwayShowsItsMirroredFace) {
  // The hinge under the eye (the holder's centre): turned past a quarter
  // turn, the square is seen from behind.
  auto board = turnedSquare(M_PI * 5 / 8, 50);
  auto square = board->subviews()[0]->subviews()[0];
  square->setBackgroundColor(std::nullopt);
  auto half = View::initWithFrame(Rect(0, 0, 50, 100));  // the square's left half, blue
  half->setBackgroundColor(Color::blue());
  square->addSubview(half);
  auto image = renderView(board, 1);
  // The face's left half lies next to the hinge, on its right: mirrored.
  EXPECT_TRUE(near(at(*image, 95.5, 100.5), kBlue, 60));
  EXPECT_TRUE(near(at(*image, 83.5, 100.5), kWhite, 60));
  EXPECT_TRUE(near(at(*image, 101.5, 100.5), kWhite, 60));
}

}  // namespace
}  // namespace platform::ui::render
