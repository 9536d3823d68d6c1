#include <gtest/gtest.h>

#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "testing/support/PlatformTest.h"

namespace {

using namespace platform::ui;

class VmrLeftViewTest : public platform::testing::PlatformTest {};

TEST_F(VmrLeftViewTest, TheHeaderStripLiesAlongThePanelsOuterEdge) {
  struct Case {
    bool fromTop;
    double y;  // in units of the left screen's height less the strip's
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    auto info = std::make_shared<VmrViewInfo>();
    info->isFromTop = c.fromTop;
    VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
    auto left = VmrLeftView::initWithFrame(Rect(0, 0, 375, 600));
    const double u = VmrLeftView::getMessageUserViewHeight();
    ASSERT_GT(u, 0);
    EXPECT_EQ(left->msgCenterInfoBGView()->frame(),
              Rect(0, c.y * (600 - u), VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterWidth(), u))
        << c.fromTop;
    EXPECT_EQ(left->leftViewVisibleViewFrame(), left->frame());
  }
}

}  // namespace
