/*
 * Checks view animations against the main RunLoop's clock, which the tests move by hand, so no
 * real time has to pass. A test starts an animation, advances the clock, and reads three things:
 * the model values on the view, the on-screen values on the presentation layer, and the
 * completions that note() writes to the log with their time. AnimationRecorder adds what was
 * requested, such as delay, curve and starting values. Times are relative to t0, which SetUp takes
 * from the shared clock.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

using namespace view_animation;

class AnimationTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The clock need not stand at zero when a test begins, so its present value becomes the origin
    // for elapsed().
    t0 = RunLoop::main().now();
    view = View::initWithFrame(Rect(0, 0, 100, 100));
  }

 public:  // for the interruptions of the table below
  // Seconds since t0.
  double elapsed() const { return RunLoop::main().now() - t0; }
  // A completion that writes "<name> <finished> @<seconds since t0>" to the log.
  ViewAnimation::Completion note(const std::string& name) {
    // The time is taken when the completion runs, not when it is created. Two decimals hide
    // rounding in the sums: 0.05 + 0.1 is logged as "0.15".
    return [this, name](bool finished) {
      char at[32];
      std::snprintf(at, sizeof at, "%.2f", elapsed());
      log.push_back(name + (finished ? " yes @" : " no @") + at);
    };
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  // Moves by the difference to the present time, so callers have to ask for times in ascending
  // order; an earlier one would give a negative step.
  void advanceTo(double t) { RunLoop::main().advance(t - elapsed()); }
  // Fetches the presentation layer anew on each call, so the result belongs to the present clock
  // time.
  Rect presentedFrame() const { return view->layer().presentationLayer()->frame(); }

  double t0 = 0;
  std::shared_ptr<View> view;
  std::vector<std::string> log;
};

TEST_F(AnimationTest, ModelChangesAtOnceAndCompletionsComeInTimeOrder) {
  auto other = View::initWithFrame(Rect(0, 0, 10, 10));
  ViewAnimation::animateWithDuration(0.3, [&] { view->setFrame(Rect(50, 60, 100, 100)); }, note("slow"));
  ViewAnimation::animateWithDuration(0.1, 0.05, 0, [&] { other->setAlpha(0.5); }, note("fast"));
  // Code reading the frame right after the block sees the end value; nothing
  // has completed inside the call.
  EXPECT_EQ(view->frame(), Rect(50, 60, 100, 100));
  EXPECT_EQ(other->alpha(), 0.5);
  EXPECT_TRUE(log.empty());
  advance(0.14);
  EXPECT_TRUE(log.empty());
  advance(0.01);  // 0.05 delay + 0.1
  // This step jumps from 0.15 to 0.35, yet "slow" is logged at 0.30: the clock stops at each due
  // time on the way, so a completion sees its own moment and not the end of the step.
  advance(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"fast yes @0.15", "slow yes @0.30"}));
  EXPECT_TRUE(view->layer().animationKeys().empty());
}

TEST_F(AnimationTest, CutShortAnimationsReportNotFinished) {
  struct Case {
    const char* name;
    // The fixture comes in as a parameter because the table's lambdas capture nothing. C++ would
    // not let a derived test reach protected members through a plain AnimationTest reference,
    // hence the public section there.
    std::function<void(AnimationTest&)> interrupt;
    std::vector<std::string> expected;
  };
  // "first" is due at 0.50 and interrupted at 0.10. Removal, replacement from the current state
  // and the background end it at once with "no". Without kBeginFromCurrentState the new animation
  // joins it instead, and both run out: the second at 0.1 + 0.2 = 0.30, the first at its own 0.50.
  const Case cases[] = {
      {"removed from the layer", [](AnimationTest& t) { t.view->layer().removeAllAnimations(); },
       {"first no @0.10"}},
      {"replaced from the current state",
       [](AnimationTest& t) {
         ViewAnimation::animateWithDuration(0.2, 0, kBeginFromCurrentState,
                                            [&] { t.view->setCenter({10, 10}); }, t.note("second"));
       },
       {"first no @0.10", "second yes @0.30"}},
      {"joined by a new animation without the option",
       [](AnimationTest& t) {
         ViewAnimation::animateWithDuration(0.2, [&] { t.view->setCenter({10, 10}); }, t.note("second"));
       },
       {"second yes @0.30", "first yes @0.50"}},
      {"the application entering the background",
       [](AnimationTest&) { Application::shared().simulateEnterBackground(); },
       {"first no @0.10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // The clock runs on from case to case, so the origin is taken again; the new view carries no
    // animation over.
    t0 = RunLoop::main().now();
    view = View::initWithFrame(Rect(0, 0, 100, 100));
    ViewAnimation::animateWithDuration(0.5, [&] { view->setCenter({200, 200}); }, note("first"));
    advance(0.1);
    c.interrupt(*this);
    // Long enough for whatever survived the interruption to finish. A "no" is still stamped 0.10,
    // so it is delivered before the clock moves on.
    advance(1);
    EXPECT_EQ(log, c.expected);
    // Brings the application back from the background case, so that the state does not reach
    // beyond it.
    Application::shared().simulateEnterForeground();
  }
}

TEST_F(AnimationTest, BeginFromCurrentStateStartsWhereTheViewIsOnScreen) {
  // The center starts at x = 50, so halfway to 150 it shows at 100.
  ViewAnimation::animateWithDuration(1, 0, kCurveLinear, [&] { view->setCenter({150, 50}); }, nullptr);
  advance(0.5);  // on screen at x = 100
  ViewAnimation::animateWithDuration(1, 0, kBeginFromCurrentState | kCurveLinear,
                                     [&] { view->setCenter({0, 50}); }, nullptr);
  auto records = AnimationRecorder::shared().records();
  ASSERT_EQ(records.size(), 2u);
  // The starting value is the one on screen, 100, although the model already says 150. Starting
  // from the model would make the view jump.
  EXPECT_EQ(std::get<Point>(records[1].property("position")->from), (Point{100, 50}));
  EXPECT_NEAR(view->layer().presentationLayer()->position().x, 100, 1e-9);
  advance(0.5);
  // Half of the way from 100 to 0.
  EXPECT_NEAR(view->layer().presentationLayer()->position().x, 50, 1e-9);
}

TEST_F(AnimationTest, PresentationIsInterpolatedOnTheClock) {
  ViewAnimation::animateWithDuration(1, 0.5, kCurveLinear, [&] { view->setFrame(Rect(100, 0, 200, 100)); }, nullptr);
  // During the delay the old frame shows; the model is already at the end.
  advance(0.25);
  EXPECT_EQ(presentedFrame(), Rect(0, 0, 100, 100));
  EXPECT_EQ(view->frame(), Rect(100, 0, 200, 100));
  // The clock is now at 1.0, of which 0.5 was delay, so progress is 0.5: x goes from 0 to 50 and
  // the width from 100 to 150.
  advance(0.75);  // halfway through the linear animation
  EXPECT_TRUE(nearlyEqual(presentedFrame(), Rect(50, 0, 150, 100)));
  advance(0.5);
  EXPECT_EQ(presentedFrame(), Rect(100, 0, 200, 100));

  // An ease-in-out curve is behind the linear one early on and level at half time.
  view->setAlpha(1);
  ViewAnimation::animateWithDuration(1, [&] { view->setAlpha(0); });
  advance(0.25);
  double early = view->layer().presentationLayer()->opacity();
  advance(0.25);
  // A linear fade would stand at exactly 0.75 after a quarter of the time; staying above it means
  // the curve started slower.
  EXPECT_GT(early, 0.75);
  EXPECT_NEAR(view->layer().presentationLayer()->opacity(), 0.5, 1e-6);
}

TEST_F(AnimationTest, SpringReachesItsEndStateAtDelayPlusDuration) {
  bool finishedAt07 = false;
  // The numbers are duration, delay, damping and initial velocity, as the record confirms at the
  // end. The completion is due at 0.2 + 0.5 = 0.7; the tolerance absorbs the rounding of many
  // small clock steps.
  ViewAnimation::animateWithDuration(
      0.5, 0.2, 0.5, 10, kAllowUserInteraction, [&] { view->setCenter({50, 300}); },
      [&](bool finished) { finishedAt07 = finished && std::fabs(elapsed() - 0.7) < 1e-6; });
  // A damping of 0.5 overshoots the target on the way.
  double furthest = 0;
  // 69 steps of 0.01 reach 0.69, one step before the end. Sampling after each of them catches the
  // overshoot past y = 300, which a look at the end state would miss.
  for (int i = 0; i < 69; ++i) {
    advance(0.01);
    furthest = std::max(furthest, view->layer().presentationLayer()->position().y);
  }
  EXPECT_GT(furthest, 300);
  EXPECT_FALSE(finishedAt07);
  advance(0.01);
  EXPECT_TRUE(finishedAt07);
  EXPECT_EQ(view->layer().presentationLayer()->position(), (Point{50, 300}));
  auto records = AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::Spring);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].damping, 0.5);
  EXPECT_EQ(records[0].velocity, 10);
  EXPECT_EQ(records[0].duration, 0.5);
  EXPECT_EQ(records[0].delay, 0.2);
}

TEST_F(AnimationTest, NestedBlocksInheritTimingUnlessTheyOverrideIt) {
  auto inner = View::initWithFrame(Rect(0, 0, 10, 10));
  auto third = View::initWithFrame(Rect(0, 0, 10, 10));
  ViewAnimation::animateWithDuration(
      1, 0.5, kCurveLinear,
      [&] {
        view->setAlpha(0);
        // The 0.2 given here is replaced by the outer duration, so this ends at 0.5 + 1 = 1.50 and
        // not at 0.70.
        ViewAnimation::animateWithDuration(0.2, [&] { inner->setAlpha(0); }, note("inherits"));
        // The option frees the duration but not the start: the outer delay still applies, which
        // gives 0.5 + 0.2 = 0.70.
        ViewAnimation::animateWithDuration(0.2, 0, kOverrideInheritedDuration,
                                           [&] { third->setAlpha(0); }, note("own"));
      },
      note("outer"));
  advance(2);
  EXPECT_EQ(log, (std::vector<std::string>{"own yes @0.70", "inherits yes @1.50", "outer yes @1.50"}));
  // The inner blocks start with the outer one and take its curve.
  auto records = AnimationRecorder::shared().records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].timing, "linear");
  EXPECT_EQ(records[0].duration, 1);
  // Records come in starting order, the outer block first, so index 1 is the inheriting one. It
  // was given no delay or curve of its own.
  EXPECT_EQ(records[1].delay, 0.5);
  EXPECT_EQ(records[1].timing, "linear");
}

TEST_F(AnimationTest, NamedAnimationStopsWithItsNameAndContext) {
  int context = 7;
  // Any shared object will do as delegate here, because what the test uses is its lifetime and not
  // a method on it.
  auto delegate = std::make_shared<int>(0);
  std::vector<std::string> stops;
  auto began = std::make_shared<std::vector<std::string>>();
  // Opens a named animation that collects changes and settings until commitAnimations(). The
  // context pointer is not interpreted, just handed back to the stop callback.
  ViewAnimation::beginAnimations("1", &context);
  view->setFrame(Rect(10, 0, 100, 100));
  // Settings made after the change still apply to it.
  ViewAnimation::setAnimationDuration(0.3);
  ViewAnimation::setAnimationCurve(AnimationCurve::EaseOut);
  ViewAnimation::setAnimationDelegate(delegate);
  ViewAnimation::setAnimationWillStartSelector([began](const std::string& id, void*) { began->push_back(id); });
  ViewAnimation::setAnimationDidStopSelector([&](const std::string& id, bool finished, void* ctx) {
    stops.push_back(id + (finished ? " yes" : " no"));
    EXPECT_EQ(ctx, &context);
  });
  ViewAnimation::commitAnimations();
  EXPECT_EQ(view->frame(), Rect(10, 0, 100, 100));
  advance(0.29);
  // The start callback has come by now, while the stop callback waits for the full 0.3.
  EXPECT_EQ(*began, std::vector<std::string>{"1"});
  EXPECT_TRUE(stops.empty());
  advance(0.01);
  EXPECT_EQ(stops, std::vector<std::string>{"1 yes"});
  auto records = AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::BeginCommit);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "1");
  EXPECT_EQ(records[0].duration, 0.3);
  EXPECT_EQ(records[0].timing, "easeOut");

  // Without the delegate any more, nothing is told.
  ViewAnimation::beginAnimations("0", &context);
  ViewAnimation::setAnimationDelegate(delegate);
  ViewAnimation::setAnimationDidStopSelector(
      [&](const std::string& id, bool, void*) { stops.push_back("late " + id); });
  view->setAlpha(0.2);
  ViewAnimation::commitAnimations();
  // Drops the last reference while the animation is running. The animation does not keep its
  // delegate alive, so the stop callback is skipped and the count stays at 1.
  delegate.reset();
  advance(1);
  EXPECT_EQ(stops.size(), 1u);
}

TEST_F(AnimationTest, BlockThatAnimatesNothingStillWaitsItsTime) {
  ViewAnimation::animateWithDuration(0.4, 0.1, 0, [] {}, note("empty"));
  // With a duration of zero the change is applied without adding an animation to the layer, and
  // the completion carries the starting time.
  ViewAnimation::animateWithDuration(0, [&] { view->setAlpha(0.3); }, note("zero"));
  EXPECT_TRUE(view->layer().animationKeys().empty());
  advance(1);
  // The empty block still takes its delay and duration, 0.1 + 0.4 = 0.50, so code that uses such a
  // block as a timer works.
  EXPECT_EQ(log, (std::vector<std::string>{"zero yes @0.00", "empty yes @0.50"}));
}

TEST_F(AnimationTest, RepeatingAnimationRunsUntilRemoved) {
  ViewAnimation::animateWithDuration(0.5, 0, kRepeat | kAutoreverse | kCurveLinear,
                                     [&] { view->setAlpha(0); }, note("pulse"));
  // One direction takes 0.5, so at 0.75 the view is 0.25 into the return and alpha is back at 0.5.
  advance(0.75);  // on the way back
  EXPECT_NEAR(view->layer().presentationLayer()->opacity(), 0.5, 1e-9);
  advance(100);
  EXPECT_TRUE(log.empty());
  view->layer().removeAllAnimations();
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(log.size(), 1u);
  // Compares just the name and the result, leaving the time at the end out of it.
  EXPECT_EQ(log[0].substr(0, 8), "pulse no");
}

TEST_F(AnimationTest, KeyframesTakeTheirShareOfTheDuration) {
  ViewAnimation::animateKeyframesWithDuration(
      1, 0, 0,
      [&] {
        // Start and length are shares of the whole second: this frame covers 0 to 0.5, the next
        // one 0.75 to 1. At 0.25 x is halfway from 50 to 100, at 0.875 y is halfway from 50 to
        // 150.
        ViewAnimation::addKeyframeWithRelativeStartTime(0, 0.5, [&] { view->setCenter({100, 50}); });
        ViewAnimation::addKeyframeWithRelativeStartTime(0.75, 0.25, [&] { view->setCenter({100, 150}); });
      },
      note("keys"));
  EXPECT_EQ(view->center(), (Point{100, 150}));
  auto at = [&](double t) {
    advanceTo(t);
    return view->layer().presentationLayer()->position();
  };
  EXPECT_TRUE(nearlyEqual(at(0.25), Point{75, 50}));
  EXPECT_TRUE(nearlyEqual(at(0.6), Point{100, 50}));  // held between the frames
  EXPECT_TRUE(nearlyEqual(at(0.875), Point{100, 100}));
  // Called for moving the clock to the end; the position it returns is not needed.
  at(1);
  EXPECT_EQ(log, std::vector<std::string>{"keys yes @1.00"});
  auto records = AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::Keyframes);
  ASSERT_EQ(records.size(), 1u);
  // The edges of both frames merge into one list of key times, and the gap from 0.5 to 0.75 is the
  // stretch where the value is held.
  EXPECT_EQ(records[0].properties[0].keyTimes, (std::vector<double>{0, 0.5, 0.75, 1}));
}

TEST_F(AnimationTest, TransitionFromViewSwapsTheViews) {
  auto card = View::initWithFrame(Rect(0, 0, 200, 100));
  auto front = View::initWithFrame(card->bounds());
  auto back = View::initWithFrame(card->bounds());
  auto badge = View::initWithFrame(Rect(0, 0, 10, 10));
  card->addSubview(front);
  card->addSubview(badge);
  ViewAnimation::transitionFromView(front, back, 0.9, kTransitionFlipFromLeft, note("flip"));
  // The from-view leaves at once, the to-view takes its place.
  EXPECT_EQ(front->superview(), nullptr);
  ASSERT_EQ(card->subviews().size(), 2u);
  // The new view takes the old one's index, so the badge stays above it; adding it at the end
  // would cover the badge.
  EXPECT_EQ(card->subviews()[0], back);
  advance(0.9);
  EXPECT_EQ(log, std::vector<std::string>{"flip yes @0.90"});
  auto records = AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::Transition);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "flipFromLeft");
  // The transition is recorded on the common superview, with the two swapped views beside it.
  EXPECT_EQ(records[0].view, card.get());
  EXPECT_EQ(records[0].fromView, front.get());
  EXPECT_EQ(records[0].toView, back.get());

  // With show-hide both stay, one hidden.
  ViewAnimation::transitionFromView(back, front, 0.3, kTransitionCrossDissolve | kShowHideTransitionViews, nullptr);
  EXPECT_EQ(back->superview(), card);
  // Read without advancing the clock, so the hidden flags change inside the call.
  EXPECT_TRUE(back->isHidden());
  EXPECT_FALSE(front->isHidden());
}

TEST_F(AnimationTest, TransitionWithViewShowsChangesAtOnce) {
  ViewAnimation::transitionWithView(view, 0.4, kTransitionCurlUp, [&] { view->setAlpha(0.5); }, note("curl"));
  EXPECT_EQ(view->layer().presentationLayer()->opacity(), 0.5);  // not animated
  ASSERT_NE(view->layer().animationForKey("transition"), nullptr);
  advance(0.2);
  // The curl runs under the layer key "transition", apart from the alpha change, and is half done
  // after 0.2 of its 0.4 seconds.
  EXPECT_NEAR(*animationProgress(view->layer(), "transition"), 0.5, 0.01);
  advance(0.2);
  EXPECT_EQ(log, std::vector<std::string>{"curl yes @0.40"});

  // The older form names its transition too.
  ViewAnimation::beginAnimations("flip");
  ViewAnimation::setAnimationDuration(0.5);
  ViewAnimation::setAnimationTransition(AnimationTransition::FlipFromRight, view, true);
  ViewAnimation::commitAnimations();
  auto records = AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::Transition);
  // The curl from above is still in the recorder, so the flip is the second record.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].name, "flipFromRight");
  EXPECT_EQ(records[1].duration, 0.5);
}

TEST_F(AnimationTest, TouchesAreRefusedWhileAViewAnimatesUnlessAllowed) {
  auto window = Window::initWithFrame(Rect(0, 0, 320, 480));
  window->makeKeyAndVisible();
  auto button = View::initWithFrame(Rect(10, 10, 50, 50));
  auto other = View::initWithFrame(Rect(100, 10, 50, 50));
  window->addSubview(button);
  window->addSubview(other);
  ViewAnimation::animateWithDuration(0.3, [&] { button->setAlpha(0.9); });
  ViewAnimation::animateWithDuration(0.3, 0, kAllowUserInteraction, [&] { other->setAlpha(0.9); }, nullptr);
  // The point lies inside the button, but an animating view is passed over and the touch falls to
  // the window behind it.
  EXPECT_EQ(window->hitTest({20, 20}, nullptr), window);
  EXPECT_EQ(window->hitTest({110, 20}, nullptr), other);
  advance(0.3);
  EXPECT_EQ(window->hitTest({20, 20}, nullptr), button);
}

TEST_F(AnimationTest, LayoutSubviewsOptionAnimatesTheLayoutToo) {
  struct Column : View {
    std::shared_ptr<View> child = View::initWithFrame(Rect(0, 0, 10, 10));
    // The child's width follows the column's bounds, so it changes only when layout runs.
    void layoutSubviews() override { child->setFrame(Rect(0, 0, bounds().width(), 10)); }
  };
  auto column = std::make_shared<Column>();
  column->addSubview(column->child);
  // The option makes layout run as part of the block, and so the child's new frame lands in the
  // same record as the column's. That is why one record is expected, with properties of two views.
  ViewAnimation::animateWithDuration(0.3, 0, kLayoutSubviews, [&] { column->setFrame(Rect(0, 0, 80, 40)); },
                                     nullptr);
  auto records = AnimationRecorder::shared().records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].property("bounds"), nullptr);
  bool childAnimated = false;
  for (auto& p : records[0].properties) childAnimated = childAnimated || p.view == column->child.get();
  EXPECT_TRUE(childAnimated);
}

TEST_F(AnimationTest, AnimationsCanBeSwitchedOff) {
  ViewAnimation::performWithoutAnimation([&] {
    ViewAnimation::animateWithDuration(0.3, [&] { view->setAlpha(0.4); }, note("inside"));
  });
  ViewAnimation::setAnimationsEnabled(false);
  ViewAnimation::animateWithDuration(0.3, [&] { view->setCenter({1, 1}); }, note("disabled"));
  // Switched on again before the checks, because the setting is global and would otherwise reach
  // later tests. The block above stays unanimated: what counts is the state at the time of the
  // call.
  ViewAnimation::setAnimationsEnabled(true);
  EXPECT_TRUE(view->layer().animationKeys().empty());
  advance(0.3);
  // The completions still come, after the duration.
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace platform::ui
