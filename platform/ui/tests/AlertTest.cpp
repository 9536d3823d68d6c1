/*
 * Plays the user against alerts, action sheets, alert controllers and share sheets: a test shows
 * one, finds it in the shared AlertRegistry, answers it there by title or index, and checks what
 * its owner was told. AlertLog turns the callbacks into strings, so a comparison of the whole log
 * proves order as well as content. Running the main RunLoop lets deferred callbacks arrive before
 * the checks. The registry is shared state, and the first test counts on its history being empty
 * at the start.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

// Overriding the alert versions of the dismiss callbacks hides the action-sheet overloads of the
// same names, so the using declarations at the end bring those back into scope.
class AlertLog : public AlertViewDelegate, public ActionSheetDelegate {
 public:
  std::vector<std::string> log;
  // Left unset, the delegate gives no opinion and the first other button can be answered; false
  // makes the registry refuse that answer.
  std::optional<bool> enableFirstOther;
  void clickedButtonAtIndex(AlertView& a, long i) override {
    log.push_back("clicked " + std::to_string(i) + " tag " + std::to_string(a.tag()));
  }
  void willDismissWithButtonIndex(AlertView&, long i) override { log.push_back("willDismiss " + std::to_string(i)); }
  void didDismissWithButtonIndex(AlertView&, long i) override { log.push_back("didDismiss " + std::to_string(i)); }
  void didPresentAlertView(AlertView&) override { log.push_back("didPresent"); }
  std::optional<bool> alertViewShouldEnableFirstOtherButton(AlertView&) override { return enableFirstOther; }
  // Logs the title instead of the index, which shows that the index handed over really belongs to
  // the button that was answered.
  void clickedButtonAtIndex(ActionSheet& s, long i) override { log.push_back("sheet " + s.buttonTitleAtIndex(i)); }
  using ActionSheetDelegate::didDismissWithButtonIndex;
  using ActionSheetDelegate::willDismissWithButtonIndex;
};

class AlertTest : public platform::testing::PlatformTest {
 protected:
  // The root controller is on screen and the loop idle before a test starts, so presentation work
  // of the window itself does not mix with what the test triggers.
  void SetUp() override {
    PlatformTest::SetUp();
    window = Window::create();
    root = ViewController::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    RunLoop::main().runUntilIdle();
    delegate = std::make_shared<AlertLog>();
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> root;
  std::shared_ptr<AlertLog> delegate;
};

TEST_F(AlertTest, AnsweredAlertReachesItsDelegateWithTheRightIndex) {
  // A cancel button takes index 0 and the others follow; without one the others start at 0. So
  // "再看看", second of two others with no cancel title, has index 1, just like "确定" placed after a
  // cancel button.
  struct Case {
    std::optional<std::string> cancel;
    std::vector<std::string> others;
    std::string answer;
    long index;
  };
  const Case cases[] = {
      {std::string("取消"), {"确定"}, "确定", 1},
      {std::string("取消"), {"确定"}, "取消", 0},
      {std::nullopt, {"好的", "再看看"}, "再看看", 1},
      {std::string("确定"), {}, "确定", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // One delegate serves the whole table, so entries of the previous case have to go first.
    delegate->log.clear();
    auto alert = AlertView::initWithTitle("请输入签名信息", "", delegate, c.cancel, c.others);
    alert->setTag(7);
    alert->show();
    RunLoop::main().runUntilIdle();
    auto shown = AlertRegistry::shared().topAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "请输入签名信息");
    EXPECT_EQ(shown->tag(), 7);
    // The alert sits over the key window.
    EXPECT_EQ(Application::shared().windowAtPoint({10, 10}), AlertRegistry::shared().alertWindow());
    ASSERT_TRUE(AlertRegistry::shared().answer(c.answer));
    RunLoop::main().runUntilIdle();
    std::string i = std::to_string(c.index);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"didPresent", "clicked " + i + " tag 7", "willDismiss " + i,
                                                       "didDismiss " + i}));
    EXPECT_FALSE(alert->isVisible());
    // The local pointer still keeps the record alive here; a second answer has to be refused, not
    // delivered twice.
    EXPECT_FALSE(shown->answer(0));  // gone
  }
  EXPECT_EQ(AlertRegistry::shared().topAlert(), nullptr);
  EXPECT_EQ(Application::shared().windowAtPoint({10, 10}), window);
  // Answered alerts leave the visible stack but stay in the history, one for each of the four
  // cases.
  EXPECT_EQ(AlertRegistry::shared().history().size(), 4u);
}

TEST_F(AlertTest, TextInputStylesAndTheFirstOtherButton) {
  auto alert = AlertView::initWithTitle("登录", "", delegate, std::string("取消"), {"登录"});
  alert->setAlertViewStyle(AlertView::Style::LoginAndPasswordInput);
  // The login style has two fields, the name at 0 and the password at 1; an index past them gives
  // null.
  ASSERT_TRUE(alert->textFieldAtIndex(1));
  EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
  EXPECT_EQ(alert->textFieldAtIndex(2), nullptr);
  alert->show();
  auto field = AlertRegistry::shared().topAlert()->textFields().front();
  EXPECT_TRUE(field->isEditing());
  field->insertText("agent");
  // The registry and the alert hand out the same field, so text typed through one is read through
  // the other.
  EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "agent");
  delegate->enableFirstOther = false;
  // A refused answer leaves the alert up, which is why the same index can succeed once the
  // delegate allows it.
  EXPECT_FALSE(AlertRegistry::shared().answer(1));
  delegate->enableFirstOther = true;
  EXPECT_TRUE(AlertRegistry::shared().answer(1));
}

TEST_F(AlertTest, ActionSheetIndexesPutCancelLast) {
  auto sheet = ActionSheet::initWithTitle("分享", delegate, std::string("取消"), std::string("删除"), {"微信", "短信"});
  // The order is destructive, others, cancel: "删除" 0, "微信" 1, "短信" 2, "取消" 3. Answering 2 must
  // therefore log "短信".
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  sheet->showInView(root->view());
  EXPECT_EQ(AlertRegistry::shared().topAlert()->kind(), ShownAlert::Kind::ActionSheet);
  EXPECT_TRUE(AlertRegistry::shared().answer(2));
  // Compared without running the loop: the sheet's click callback comes inside answer().
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"sheet 短信"}));
}

TEST_F(AlertTest, TheResetFreesAlertsAndSheetsStillShownWithoutTellingTheirDelegate) {
  std::weak_ptr<AlertView> alert;
  std::weak_ptr<ActionSheet> sheet;
  std::weak_ptr<ShownAlert> record;
  {
    // The strong pointers end with this block, so the weak ones outside show who else keeps the
    // objects alive.
    auto a = AlertView::initWithTitle("提示", "", delegate, std::string("确定"));
    a->show();
    auto s = ActionSheet::initWithTitle("分享", delegate, std::string("取消"), std::nullopt, {"微信"});
    s->showInView(root->view());
    RunLoop::main().runUntilIdle();
    alert = a;
    sheet = s;
    record = AlertRegistry::shared().visibleAlerts().front();
  }
  // Shown and never answered: only the registry holds them.
  ASSERT_FALSE(alert.expired());
  ASSERT_FALSE(sheet.expired());
  AlertRegistry::shared().reset();
  EXPECT_TRUE(alert.expired());
  EXPECT_TRUE(sheet.expired());
  EXPECT_TRUE(record.expired());
  // Gives a callback queued by the reset the chance to show up; the one entry left is the alert's
  // own presentation from before.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"didPresent"}));
}

TEST_F(AlertTest, AlertControllerRunsTheHandlerAfterItIsDismissed) {
  auto alert = AlertController::alertControllerWithTitle("提示", "确定删除？", AlertController::Style::Alert);
  std::string chosen;
  alert->addAction(AlertAction::actionWithTitle("取消", AlertAction::Style::Cancel, [&](AlertAction& a) { chosen = a.title(); }));
  alert->addAction(AlertAction::actionWithTitle("删除", AlertAction::Style::Destructive, [&](AlertAction& a) {
    chosen = a.title();
    // Checked inside the handler, since after the loop has run the controller would be gone in
    // either order.
    EXPECT_EQ(root->presentedViewController(), nullptr);
  }));
  root->presentViewController(alert, true);
  auto shown = AlertRegistry::shared().topAlert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->buttonTitles(), (std::vector<std::string>{"取消", "删除"}));
  EXPECT_EQ(shown->cancelButtonIndex(), 0);
  EXPECT_TRUE(shown->answer("删除"));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(chosen, "删除");
  // The root stayed under the alert: it neither disappeared nor reappeared.
  EXPECT_EQ(root->appearanceState(), ViewController::AppearanceState::Appeared);
}

TEST_F(AlertTest, ShareSheetOffersWhatIsNotExcluded) {
  auto sheet = ActivityViewController::initWithActivityItems({ActivityViewController::Item::url("https://example.com/app")});
  sheet->setExcludedActivityTypes({activity_type::kMail, activity_type::kMessage});
  std::string type;
  bool completed = false;
  sheet->setCompletionWithItemsHandler([&](const std::string& t, bool c) {
    type = t;
    completed = c;
  });
  root->presentViewController(sheet, true);
  auto shown = AlertRegistry::shared().topAlert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind(), ShownAlert::Kind::ActivitySheet);
  const auto& offered = shown->buttonTitles();
  EXPECT_EQ(std::count(offered.begin(), offered.end(), activity_type::kMail), 0);
  // Two types were excluded, and a URL item is offered the remaining ones without exception.
  EXPECT_EQ(offered.size(), activity_type::all().size() - 2);
  // Choosing an excluded type fails and leaves the sheet open for the valid answer that follows.
  EXPECT_FALSE(sheet->choose(activity_type::kMail));
  EXPECT_TRUE(shown->answer(std::string(activity_type::kCopyToPasteboard)));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(type, activity_type::kCopyToPasteboard);
  EXPECT_TRUE(completed);
  EXPECT_EQ(Pasteboard::generalPasteboard().URL(), "https://example.com/app");
}

}  // namespace
}  // namespace platform::ui
