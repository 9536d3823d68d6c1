/*
 * Checks the company overlay on a 320 × 568 screen: the list and size of the card, its two-stage
 * rise, and the answers to a choice and to a close. The tests share one view and move the clock by
 * hand, stopping just before and just after each limit.
 */
#include "share-module/company/JQcompanyView.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "share-module/testing/ShareModuleTest.h"
#include "share-module/testing/ShareRecords.h"

namespace {

using sharetest::ids;
using sharetest::record;

// Stores the answers in order, with nothing kept distinct from an empty list.
class Chosen : public JQcompanyDelagate {
 public:
  void showSelectedCompany(const std::optional<JQappModerList>& items) override { results.push_back(items); }
  std::vector<std::optional<JQappModerList>> results;
};

class JQcompanyViewTest : public sharetest::ShareModuleTest {
 protected:
  // At this size the scale factors for width and height are 1, so the expected values are the
  // plain design numbers.
  void SetUp() override {
    ShareModuleTest::SetUp();
    useDevice(platform::DeviceProfile::Preset::Phone320x568);
    window_ = showKeyWindow();
  }
  std::shared_ptr<JQcompanyView> show(const JQappModerList& records, std::shared_ptr<JQcompanyDelagate> delegate) {
    return showOverlay(JQcompanyView::sharedManager(), records, delegate, *window_);
  }
  std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(JQcompanyViewTest, CompaniesAreListedInOrderOfFirstAppearanceAndOnlyThoseLastGiven) {
  auto view = JQcompanyView::sharedManager();
  view->setDataArray({record("a", "金融", "恒信"), record("b", "医", "康泰"), record("c", "食", "恒信"),
                      record("d", "行", "乐行")});
  EXPECT_EQ(view->companyArray(), (std::vector<std::string>{"恒信", "康泰", "乐行"}));
  // Four records but three companies: 44 + 3 × 42 - 10 = 160.
  EXPECT_DOUBLE_EQ(view->tableview()->frame().size.height, 160);
  EXPECT_DOUBLE_EQ(view->tableview()->frame().origin.x, 34);
  EXPECT_DOUBLE_EQ(view->tableview()->frame().size.width, 320 - 68);
  view->setDataArray({record("e", "食", "乐行")});
  EXPECT_EQ(view->companyArray(), std::vector<std::string>{"乐行"});
}

TEST_F(JQcompanyViewTest, TheCardRisesTo106AndSettlesAt133Point5) {
  auto view = show({record("a", "金融", "恒信"), record("b", "医", "康泰"), record("c", "食", "乐行")},
                   std::make_shared<Chosen>());
  // The card starts below the edge; each stage sets its end value at once
  // and the next begins when it has run on the clock.
  auto top = [&] { return view->tableview()->frame().origin.y; };
  // Centre and bounds leave the transform out and give the resting place below the edge, 568; the
  // frame includes it and gives 106.
  EXPECT_DOUBLE_EQ(view->tableview()->center().y - view->tableview()->bounds().size.height / 2, 568);
  EXPECT_DOUBLE_EQ(top(), 106);
  platform::RunLoop::main().advance(0.29);
  EXPECT_DOUBLE_EQ(top(), 106);
  // At 0.31 s the first stage of 0.3 s is over and the second has set its end value, 69.5 + 64 =
  // 133.5.
  platform::RunLoop::main().advance(0.02);
  EXPECT_DOUBLE_EQ(top(), 133.5);
  EXPECT_FALSE(view->isUserInteractionEnabled());
  // Now 0.51 s have passed, just beyond the half second without touches.
  platform::RunLoop::main().advance(0.2);
  EXPECT_TRUE(view->isUserInteractionEnabled());
}

TEST_F(JQcompanyViewTest, ARowHandsBackItsCompanysRecordsInOrderAndACloseNothing) {
  auto delegate = std::make_shared<Chosen>();
  auto view = show({record("a", "金融", "恒信"), record("b", "医", "康泰"), record("c", "食", "恒信")}, delegate);
  platform::RunLoop::main().advance(0.6);
  // The selection reads the company from the row's cell, so the rows must be laid out before one
  // is chosen.
  view->tableview()->layoutIfNeeded();
  view->tableview()->userSelectedRow(platform::ui::IndexPath{0, 0});
  // One step short of kDismissDelay, 0.5 s; the next step of 0.02 s goes past it.
  platform::RunLoop::main().advance(0.49);
  EXPECT_TRUE(delegate->results.empty());
  platform::RunLoop::main().advance(0.02);
  ASSERT_EQ(delegate->results.size(), 1u);
  ASSERT_TRUE(delegate->results[0]);
  EXPECT_EQ(ids(*delegate->results[0]), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(view->superview(), nullptr);
  // The card is back in its untransformed place, from which the next opening starts.
  EXPECT_TRUE(view->tableview()->transform().isIdentity());

  view = show({record("a", "金融", "恒信")}, delegate);
  platform::RunLoop::main().advance(0.6);
  view->remove();
  platform::RunLoop::main().advance(0.51);
  // The delegate is the one from the first opening, so the close adds a second answer.
  ASSERT_EQ(delegate->results.size(), 2u);
  EXPECT_FALSE(delegate->results[1].has_value());
}

}  // namespace
