/*
 * Checks the category overlay on a 320 × 568 screen: how records are spread over the bubbles,
 * where the bubbles stand at given moments, and what the delegate gets on a choice or a close.
 * Time moves only when a test advances the run loop, so each step is chosen to fall just before or
 * after a stage's end. The view is shared, so a test that opens it twice works on the same object.
 */
#include "share-module/category/JQcatergoryView.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "share-module/testing/ShareModuleTest.h"
#include "share-module/testing/ShareRecords.h"

namespace {

using sharetest::ids;
using sharetest::record;

// Keeps each answer as it came, so a test can count the calls and tell an empty list from nothing.
class Chosen : public CatergoryDelegate {
 public:
  void ChooesdItem(const std::optional<JQappModerList>& items) override { results.push_back(items); }
  std::vector<std::optional<JQappModerList>> results;
};

class JQcatergoryViewTest : public sharetest::ShareModuleTest {
 protected:
  // The base set-up runs first; the fixed screen size is what the literal 568, 160 and 320 in the
  // tests rely on.
  void SetUp() override {
    ShareModuleTest::SetUp();
    useDevice(platform::DeviceProfile::Preset::Phone320x568);
    window_ = showKeyWindow();
  }
  std::shared_ptr<JQcatergoryView> show(const JQappModerList& records, std::shared_ptr<CatergoryDelegate> delegate) {
    return showOverlay(JQcatergoryView::sharedManager(), records, delegate, *window_);
  }
  std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(JQcatergoryViewTest, BubblesHoldTheirCategorysRecordsOnceAndOnlyThoseLastGiven) {
  auto a = record("a", "金融", "甲");
  auto b = record("b", "玩", "乙");
  auto odd = record("c", "教育", "甲");
  auto view = JQcatergoryView::sharedManager();
  // Record a comes twice and odd belongs to none of the six categories, so one call covers both
  // the repeat and the stray.
  view->setDataArray({a, odd, b, a});
  EXPECT_EQ(ids(view->FinanceButton()->dataArray), std::vector<std::string>{"a"});
  EXPECT_EQ(ids(view->AmuseButton()->dataArray), std::vector<std::string>{"b"});
  // The sum over the six bubbles shows that the stray record did not land in some other bubble.
  std::size_t held = 0;
  for (const auto& bubble : view->bubbles()) held += bubble->dataArray.size();
  EXPECT_EQ(held, 2u);

  // The next opening brings fresh records of the same apps.
  view->setDataArray({record("a", "金融", "甲"), record("d", "金融", "乙")});
  // The new record with id a replaces the old one; had the lists not been emptied first, a would
  // be listed twice.
  EXPECT_EQ(ids(view->FinanceButton()->dataArray), (std::vector<std::string>{"a", "d"}));
  EXPECT_TRUE(view->AmuseButton()->dataArray.empty());
  EXPECT_EQ(JQcatergoryView::sharedManager(), view);
}

TEST_F(JQcatergoryViewTest, BubblesRiseToTheirRestAndTouchesWaitHalfASecond) {
  auto delegate = std::make_shared<Chosen>();
  auto view = show({record("a", "金融", "甲")}, delegate);
  const double h = 568;
  // isDismiss() is true while the overlay is up and false once it has left.
  EXPECT_TRUE(view->isDismiss());
  EXPECT_FALSE(view->isUserInteractionEnabled());
  EXPECT_DOUBLE_EQ(view->FinanceButton()->frame().size.width, 0.9 * 100 * h / 667);
  // In Finance's first stage (0.04 × 0.3 s): 10 points past its overshoot line.
  EXPECT_DOUBLE_EQ(view->FinanceButton()->transform().ty, -(h - 0.37 * h + 10));
  // Finance's first stage ends at 0.04 × 0.3 = 0.012 s and its second at 0.04 s, so 0.013 s lies
  // in the second.
  platform::RunLoop::main().advance(0.013);  // the second stage: 5 points back
  EXPECT_DOUBLE_EQ(view->FinanceButton()->transform().ty, -(h - 0.37 * h + 5));
  // At 0.113 s the bubbles are at rest: the longest chain, Walk's, takes 0.07 + 0.01 = 0.08 s.
  // Touches are still off, and come back by 0.513 s.
  platform::RunLoop::main().advance(0.1);
  EXPECT_DOUBLE_EQ(h + view->FinanceButton()->transform().ty, 0.5 * h);
  EXPECT_DOUBLE_EQ(h + view->LiveButton()->transform().ty, 0.38 * h);
  EXPECT_FALSE(view->isUserInteractionEnabled());
  platform::RunLoop::main().advance(0.4);
  EXPECT_TRUE(view->isUserInteractionEnabled());
  // The close button is 25 points wide, centred across, with its lower edge 36 points above the
  // bottom: its top is at 568 - 36 - 25 = 507.
  EXPECT_EQ(view->removeButton()->frame(), platform::ui::Rect(160 - 12.5, h - 36 - 25, 25, 25));
}

TEST_F(JQcatergoryViewTest, ABubbleHandsBackItsRecordsAndACloseNothing) {
  auto delegate = std::make_shared<Chosen>();
  auto view = show({record("a", "金融", "甲"), record("b", "医", "乙"), record("c", "金融", "丙")}, delegate);
  // Past the half second in which the overlay takes no touches.
  platform::RunLoop::main().advance(0.6);
  view->FinanceButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  EXPECT_FALSE(view->isUserInteractionEnabled());
  // The answer waits for kDismissDelay, 0.3 s: nothing has come at 0.29 s, and it is there at 0.31
  // s.
  platform::RunLoop::main().advance(0.29);
  EXPECT_TRUE(delegate->results.empty());
  platform::RunLoop::main().advance(0.02);
  ASSERT_EQ(delegate->results.size(), 1u);
  ASSERT_TRUE(delegate->results[0]);
  EXPECT_EQ(ids(*delegate->results[0]), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_FALSE(view->isDismiss());

  // The same delegate is used again, so its count goes on from one to two.
  view = show({record("a", "金融", "甲")}, delegate);
  platform::RunLoop::main().advance(0.6);
  view->remove();
  platform::RunLoop::main().advance(0.31);
  ASSERT_EQ(delegate->results.size(), 2u);
  EXPECT_FALSE(delegate->results[1].has_value());
}

TEST_F(JQcatergoryViewTest, ADelegateWithoutTheMethodStillSeesTheOverlayLeave) {
  // The base class's empty ChooesdItem takes the answer here, so only the view's own leaving can
  // be checked.
  auto view = show({record("a", "金融", "甲")}, std::make_shared<CatergoryDelegate>());
  platform::RunLoop::main().advance(0.6);
  view->removeButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  platform::RunLoop::main().advance(0.4);
  EXPECT_EQ(view->superview(), nullptr);
  // Its picture is the screen as it was, blurred.
  ASSERT_TRUE(view->blurredView()->image());
  EXPECT_EQ(view->blurredView()->image()->size(), (platform::ui::Size{320, 568}));
}

}  // namespace
