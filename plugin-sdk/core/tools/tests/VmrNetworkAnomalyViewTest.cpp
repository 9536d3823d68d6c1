// The full-screen network failure page: its four layout bands and its parts.
#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::ui::Color;
using platform::ui::Rect;

// The fixture gives the page a parent that already holds two children, so a test can tell
// insertion directly above a sibling from a plain append at the top.
class NetworkAnomalyViewTest : public platform::testing::PlatformTest {
 protected:
  // The page over a parent of the screen's size, above a sibling.
  std::shared_ptr<platform::ui::View> makePage(double width, double height) {
    // The parent is remade on each call, so the subview positions checked by one layout case are
    // not shifted by a page from the case before.
    parent = platform::ui::View::initWithFrame(Rect(0, 0, width, height));
    // The sibling starts 20 points down, so its frame differs from the parent's, and a page that
    // took the parent's frame would fail the frame check.
    below = platform::ui::View::initWithFrame(Rect(0, 20, width, height - 20));
    above = platform::ui::View::create();
    parent->addSubview(below);
    parent->addSubview(above);
    return VmrTools::createFullScreenNetworkAnomalyViewOnView(parent, below->frame(), below);
  }
  std::shared_ptr<platform::ui::View> parent, below, above;
};

// Each of the first four cases sits on the lower bound of a layout band (736, 667, 568, 480),
// where a wrong comparison would pick the neighbour. The 400 case shows that heights below 480
// share the numbers used from 736 up.
TEST_F(NetworkAnomalyViewTest, TheBandsByScreenHeight) {
  platform::ui::render::installGraphics();
  vmr::testing::installMainBundle();
  // Expected frames are the running sums of the layout. For 375x667 the icon's x is (375 - 200) /
  // 2 = 87.5, the title's y 120 + 150 + 28 = 298, the hint's 298 + 34 + 15 = 347 and the button's
  // 347 + 20 + 60 = 427.
  struct Case {
    double width, height;
    Rect icon, title, hint, button;
    double titleFont, hintFont, buttonFont;
  } cases[] = {
      {414, 736, Rect(87, 140, 240, 180), Rect(0, 366, 414, 29), Rect(0, 417, 414, 17), Rect(142, 510, 130, 130), 38, 22, 26},
      {375, 667, Rect(87.5, 120, 200, 150), Rect(0, 298, 375, 34), Rect(0, 347, 375, 20), Rect(129, 427, 117, 117), 34, 20, 24},
      {320, 568, Rect(85, 116, 150, 110), Rect(0, 250, 320, 29), Rect(0, 291, 320, 17), Rect(109.5, 358, 101, 101), 29, 17, 25},
      {320, 480, Rect(90, 100, 140, 105), Rect(0, 229, 320, 27), Rect(0, 268, 320, 16), Rect(115, 314, 90, 90), 27, 16, 18},
      {320, 400, Rect(40, 140, 240, 180), Rect(0, 366, 320, 29), Rect(0, 417, 320, 17), Rect(95, 510, 130, 130), 38, 22, 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Must come before makePage: the band is chosen from the main screen's height while the page
    // is built. The page's own height would mislead, as 667 - 20 = 647 belongs to the next lower
    // band.
    useScreen(c.width, c.height);
    auto page = makePage(c.width, c.height);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->frame(), below->frame());
    EXPECT_EQ(page->backgroundColor(), Color::white());
    // An assertion that ends the test, because the four lookups by index below rely on this count
    // and on the order icon, title, hint, button.
    ASSERT_EQ(page->subviews().size(), 4u);
    auto icon = platform::ui::viewCast<platform::ui::ImageView>(page->subviews()[0]);
    auto title = platform::ui::viewCast<platform::ui::Label>(page->subviews()[1]);
    auto hint = platform::ui::viewCast<platform::ui::Label>(page->subviews()[2]);
    auto button = platform::ui::viewCast<platform::ui::Button>(page->subviews()[3]);
    ASSERT_TRUE(icon && title && hint && button);
    EXPECT_EQ(icon->frame(), c.icon);
    EXPECT_EQ(title->frame(), c.title);
    EXPECT_EQ(hint->frame(), c.hint);
    EXPECT_EQ(button->frame(), c.button);
    EXPECT_EQ(title->font().size, c.titleFont);
    EXPECT_EQ(hint->font().size, c.hintFont);
    EXPECT_EQ(button->titleLabel()->font().size, c.buttonFont);
    EXPECT_EQ(button->layer().cornerRadius(), c.button.width() / 2) << "a circle";
    EXPECT_EQ(title->text(), "网络无法连接");
    EXPECT_EQ(title->textColor(), Color::rgb255(102, 102, 102));
    EXPECT_EQ(hint->text(), "请查看您的网络设置或重试");
    EXPECT_EQ(hint->textColor(), Color::rgb255(167, 167, 167));
    EXPECT_EQ(button->titleForState(platform::ui::control_state::kNormal), "重 试");
    EXPECT_EQ(button->titleColorForState(platform::ui::control_state::kNormal), Color::rgb255(255, 108, 0));
    EXPECT_EQ(button->backgroundColor(), Color::rgb255(255, 238, 217));
    EXPECT_EQ(button->layer().borderColor(), Color::rgb255(255, 144, 0));
    EXPECT_EQ(button->actionCount(platform::ui::control_event::kAllEvents), 0u) << "the caller adds the actions";
    // Directly above the sibling, below what came after it.
    ASSERT_EQ(parent->subviews().size(), 3u);
    // The order is below, page, above. Appending the page would have put it at index 2.
    EXPECT_EQ(parent->subviews()[1], page);
    // The icon is loaded on a global queue and set from the main queue, so the main loop has to
    // run before the image can appear; the limit keeps a lost answer from hanging the test.
    platform::RunLoop::main().runUntil([&] { return icon->image() != nullptr; }, 5);
    EXPECT_TRUE(icon->image()) << "the no-network icon arrives from the bundle";
  }
}

// The false leaves the SDK bundle out, so the icon's load answers with nothing and the page must
// keep its empty image view.
TEST_F(NetworkAnomalyViewTest, WithoutTheIconThePageIsStillComplete) {
  vmr::testing::installMainBundle(platform::Json::object(), false);
  platform::ui::render::installGraphics();
  auto page = makePage(375, 667);
  // Order matters: the worker queues finish the load first, then the main loop delivers its
  // answer. Checking earlier would pass merely because no answer had come yet.
  platform::waitForWorkerQueues();
  platform::RunLoop::main().runUntilIdle();
  ASSERT_EQ(page->subviews().size(), 4u);
  EXPECT_FALSE(platform::ui::viewCast<platform::ui::ImageView>(page->subviews()[0])->image());
  EXPECT_EQ(platform::ui::viewCast<platform::ui::Label>(page->subviews()[1])->text(), "网络无法连接");
}

}  // namespace
