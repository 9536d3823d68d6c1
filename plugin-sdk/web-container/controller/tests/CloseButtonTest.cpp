// The container's frame by screen size and its close button: shown or hidden
// by the page, placed by the page, moving while the page scrolls.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using platform::ui::Rect;

namespace {

class CloseButtonTest : public vmr::testing::VmrContainerTest {
 protected:
  void post(const char* name, Json object) {
    platform::NotificationCenter::defaultCenter().post({name, nullptr, std::move(object), {}});
  }
  void place(Json object) { post(VmrWebViewController::kCloseButtonNotification, std::move(object)); }
  void scrollTo(double y) {
    page->controller()->hybidWebView()->webView()->scrollView()->setContentOffset({0, y});
  }
  double buttonX() { return page->controller()->closeBTN()->frame().x(); }
};

TEST_F(CloseButtonTest, TheContainerFrameByScreen) {
  struct Case {
    double width, height;
    Rect expected;
  } cases[] = {
      // The first matching row wins: a landscape phone is lower than 480.
      {320, 400, Rect(0, 0, 414, 736)}, {414, 736, Rect(0, 0, 414, 736)}, {375, 667, Rect(0, 0, 375, 667)},
      {667, 375, Rect(0, 0, 414, 736)}, {320, 568, Rect(0, 0, 320, 568)}, {568, 320, Rect(0, 0, 414, 736)},
      {320, 480, Rect(0, 0, 320, 480)}, {768, 1024, Rect(0, 0, 768, 1024)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    useScreen(c.width, c.height);
    EXPECT_EQ(VmrPageLayout::standardFrameForSelfView(Rect(0, 0, c.width, c.height)), c.expected);
  }
  EXPECT_EQ(VmrPageLayout::standardFrameForSelfView(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4)) << "768 x 1024 keeps the frame";

  useScreen(375, 667);
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  EXPECT_EQ(controller->view()->frame(), Rect(0, 0, 375, 667));
  EXPECT_EQ(controller->hybidWebView()->frame(), Rect(0, 20, 375, 647));
  EXPECT_EQ(controller->closeBTN()->frame(), Rect(375 - 44 - 5, 23, 44, 44));
  EXPECT_EQ(controller->closeBTN()->accessibilityLabel(), "closeButton");
}

TEST_F(CloseButtonTest, ThePageShowsAndHidesTheButton) {
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  struct Case {
    Json object;
    bool hidden;
  } cases[] = {
      {{{"isShow", "n"}}, true}, {{{"isShow", "Y"}}, false}, {{{"isShow", ""}}, true},
      {{{"isShow", "y"}}, false}, {Json::object(), true},    {nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object.dump());
    post(VmrWebViewController::kCloseButtonShowOrHiddenNotification, c.object);
    EXPECT_EQ(controller->closeBTN()->isHidden(), c.hidden);
    EXPECT_EQ(controller->isHiddenWebCloseButton(), c.hidden);
  }
}

TEST_F(CloseButtonTest, PagePositionsByDirection) {
  struct Case {
    double screenWidth, screenHeight;
    Json object;
    std::string position;
  } cases[] = {
      {375, 667, {{"direction", "left"}, {"position", "20"}}, "75"},
      {375, 667, {{"direction", "LEFT"}, {"position", 20}}, "75"},
      {375, 667, {{"direction", "right"}, {"position", "20"}}, std::to_string(375 - 44 - 75)},
      {768, 1024, {{"direction", "left"}, {"position", "50"}}, "207"},
      {768, 1024, {{"direction", "right"}, {"position", "50"}}, std::to_string(768 - 44 - 207)},
      {375, 667, {{"direction", "center"}, {"position", "20"}}, ""},
      {375, 667, {{"position", "20"}}, ""},
      {375, 667, {{"direction", "left"}}, ""},
      {375, 667, {{"direction", "left"}, {"position", ""}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object.dump() + " on " + std::to_string(c.screenWidth));
    useScreen(c.screenWidth, c.screenHeight);
    page = std::make_unique<standin::VmrContainerHarness>(*server);
    ASSERT_TRUE(page->open());
    const double defaultX = page->controller()->closeButtonDefaultFrame().x();
    place({{"direction", "left"}, {"position", "10"}});  // somewhere else first
    place(c.object);
    EXPECT_EQ(page->controller()->closeBTNOriginalPosition(), c.position);
    EXPECT_EQ(buttonX(), c.position.empty() ? defaultX : std::stod(c.position));
    EXPECT_EQ(page->controller()->closeBTN()->frame().y(), 23);
    page->controller()->navigateCloseAction();
    platform::RunLoop::main().runUntilIdle();
  }
}

TEST_F(CloseButtonTest, AMovableButtonFollowsTheScrolling) {
  ASSERT_TRUE(page->open());
  const double defaultX = page->controller()->closeButtonDefaultFrame().x();

  place({{"canMove", "n"}, {"direction", "left"}, {"position", "20"}});
  for (double y : {50.0, 0.0, 43.0}) scrollTo(y);
  EXPECT_EQ(buttonX(), 75) << "not movable: scrolling never moves it";
  scrollTo(0);

  place({{"canMove", "Y"}, {"direction", "left"}, {"position", "20"}});
  struct Step {
    double offset;
    double x;
  } steps[] = {{42, 75}, {43, defaultX}, {20, defaultX}, {100, defaultX}, {0, 75}, {20, 75}, {-5, 75}, {60, defaultX}};
  for (const auto& step : steps) {
    scrollTo(step.offset);
    EXPECT_EQ(buttonX(), step.x) << "offset " << step.offset;
  }
}

}  // namespace
