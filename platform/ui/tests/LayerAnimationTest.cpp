/*
 * Runs layer and view animations on the main run loop's clock, which the tests move by hand, and
 * checks values and callbacks at chosen instants. A layer keeps its model values, while its
 * presentation layer gives what is shown at the moment. Listeners write each start and stop with
 * its time to the fixture's log, and AnimationRecorder keeps a record whose last entry is the
 * newest animation. Advances add up within a test, so most checks depend on the steps before them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

// Writes what it hears with the run loop's time.
struct Listener : AnimationDelegate {
  // Points at the fixture's log and does not own it, so a listener must not be called after its
  // test has ended.
  std::vector<std::string>* log;
  std::string name;
  double t0;
  Listener(std::vector<std::string>* l, std::string n, double start) : log(l), name(std::move(n)), t0(start) {}
  void animationDidStart(Animation&) override { log->push_back(name + " start @" + stamp()); }
  void animationDidStop(Animation&, bool finished) override {
    log->push_back(name + (finished ? " yes @" : " no @") + stamp());
  }
  // Seconds since the test began.
  std::string stamp() const {
    char at[32];
    // Two decimals hide rounding noise in the clock, so whole log lines can be compared as
    // strings. The call cuts off anything longer than the buffer.
    std::snprintf(at, sizeof at, "%.2f", RunLoop::main().now() - t0);
    return at;
  }
};

class LayerAnimationTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Read after the base set-up, so time spent there does not show in the stamps.
    t0 = RunLoop::main().now();
  }
  std::shared_ptr<AnimationDelegate> listener(const std::string& name) {
    // The fixture keeps no reference. Once handed to an animation, the listener lives only as long
    // as that animation holds it.
    return std::make_shared<Listener>(&log, name, t0);
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  double t0 = 0;
  std::vector<std::string> log;
};

TEST_F(LayerAnimationTest, PresentationAtHalfTimeForEachKindOfKeyPath) {
  struct Case {
    const char* keyPath;
    LayerValue from, to, half;
  };
  // No timing function is set, so progress is linear and half the time gives half the change.
  // Within a row the three values must be of the same kind, as the check below picks its
  // comparison by that kind.
  const Case cases[] = {
      {"position.x", 0.0, 100.0, 50.0},
      {"position", Point{0, 0}, Point{20, 40}, Point{10, 20}},
      {"opacity", 1.0, 0.0, 0.5},
      {"bounds.size", Size{10, 10}, Size{30, 50}, Size{20, 30}},
      {"cornerRadius", 0.0, 8.0, 4.0},
      {"transform.rotation.z", 0.0, kPi, kPi / 2},
      {"transform.scale", 1.0, 3.0, 2.0},
      {"transform.translation.y", 0.0, -30.0, -15.0},
      {"strokeEnd", 0.0, 1.0, 0.5},
      {"backgroundColor", std::optional<Color>(Color::black()), std::optional<Color>(Color::white()),
       std::optional<Color>(Color::colorWithWhite(0.5))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyPath);
    // A shape layer, because strokeEnd is among the key paths; the others work on it as well.
    auto layer = ShapeLayer::layer();
    auto anim = BasicAnimation::animationWithKeyPath(c.keyPath);
    anim->setFromValue(c.from);
    anim->setToValue(c.to);
    anim->setDuration(1);
    layer->addAnimation(anim, "a");
    advance(0.5);
    auto shown = valueForKeyPath(*layer->presentationLayer(), c.keyPath);
    // Numbers and colours get a tolerance, as they may be worked out again from a matrix or from
    // components. Points and sizes are compared exactly.
    if (auto d = std::get_if<double>(&shown)) EXPECT_NEAR(*d, std::get<double>(c.half), 1e-9);
    else if (auto col = std::get_if<std::optional<Color>>(&shown)) EXPECT_TRUE(col->value().isNearly(*std::get<std::optional<Color>>(c.half)));
    else EXPECT_TRUE(shown == c.half);
    // The model is untouched by an explicit animation.
    EXPECT_EQ(layer->presentationLayer()->transform() == layer->transform(),
              std::string(c.keyPath).rfind("transform", 0) != 0);
    advance(0.5);
  }
}

TEST_F(LayerAnimationTest, RemovingAnimationsReportsNotFinished) {
  auto layer = Layer::layer();
  auto a = BasicAnimation::animationWithKeyPath("opacity");
  a->setToValue(0.0);
  a->setDuration(1);
  a->setDelegate(listener("a"));
  auto b = BasicAnimation::animationWithKeyPath("position");
  b->setToValue(Point{5, 5});
  // No duration is set here; the default is long enough for the animation to be still running at
  // 0.1.
  b->setDelegate(listener("b"));
  layer->addAnimation(a, "fade");
  layer->addAnimation(b, "move");
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"fade", "move"}));
  EXPECT_EQ(layer->animationForKey("fade"), a);
  advance(0.1);
  layer->removeAllAnimations();
  EXPECT_TRUE(layer->animationKeys().empty());
  // Goes past the time at which the first animation would have ended by itself, so a second report
  // would show up in the log.
  advance(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a start @0.00", "b start @0.00", "a no @0.10", "b no @0.10"}));
}

TEST_F(LayerAnimationTest, AddingUnderAnExistingKeyReplacesTheOldAnimation) {
  auto layer = Layer::layer();
  auto first = BasicAnimation::animationWithKeyPath("opacity");
  first->setDelegate(listener("first"));
  first->setDuration(1);
  auto second = BasicAnimation::animationWithKeyPath("opacity");
  second->setDelegate(listener("second"));
  second->setDuration(0.5);
  layer->addAnimation(first, "k");
  advance(0.2);
  // The old animation is stopped here, at 0.20, and hears of it before the new one starts. The new
  // one then ends at 0.20 + 0.5 = 0.70, and the old one's end at 1.00 must pass without a word.
  layer->addAnimation(second, "k");
  EXPECT_EQ(layer->animationForKey("k"), second);
  advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first start @0.00", "first no @0.20", "second start @0.20",
                                           "second yes @0.70"}));
  EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(LayerAnimationTest, LayerSpeedShortensTheAnimation) {
  auto layer = Layer::layer();
  layer->setSpeed(3);
  auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setToValue(2 * kPi);
  spin->setDuration(0.9);
  spin->setDelegate(listener("spin"));
  layer->addAnimation(spin, "spin");
  // At speed 3 the 0.9 seconds take 0.3. Stopping 0.01 short of that shows that the end does not
  // come early.
  advance(0.29);
  EXPECT_EQ(log, std::vector<std::string>{"spin start @0.00"});
  advance(0.01);
  EXPECT_EQ(log.back(), "spin yes @0.30");
  EXPECT_EQ(AnimationRecorder::shared().records().back().speed, 3);

  // A sublayer of a fast layer runs fast too, and so do view animations.
  auto parent = Layer::layer();
  parent->setSpeed(3);
  auto child = Layer::layer();
  parent->addSublayer(child);
  auto fade = BasicAnimation::animationWithKeyPath("opacity");
  fade->setDuration(0.9);
  fade->setDelegate(listener("child"));
  child->addAnimation(fade, "fade");
  auto view = View::initWithFrame(Rect(0, 0, 10, 10));
  view->layer().setSpeed(3);
  bool viewDone = false;
  ViewAnimation::animateWithDuration(0.9, [&] { view->setAlpha(0); }, [&](bool f) { viewDone = f; });
  // The child's own speed was never set, so the factor 3 comes from its parent. It started at 0.30
  // and ends at 0.60, and the view animation takes the same 0.3 seconds.
  advance(0.3);
  EXPECT_EQ(log.back(), "child yes @0.60");
  EXPECT_TRUE(viewDone);
}

TEST_F(LayerAnimationTest, CumulativeRepeatsKeepTurning) {
  auto ring = Layer::layer();
  auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setToValue(2 * kPi);
  spin->setDuration(1);
  spin->setCumulative(true);
  spin->setRepeatCount(10);
  spin->setDelegate(listener("ring"));
  ring->addAnimation(spin, "rotationAnimation");
  advance(2.25);
  // After 2.25 turns the angle is 4.5 pi. A matrix cannot hold whole turns, so the angle read back
  // lies between -pi and pi, and the remainder brings the expected value to pi / 2.
  EXPECT_NEAR(std::get<double>(valueForKeyPath(*ring->presentationLayer(), "transform.rotation.z")),
              std::remainder(4.5 * kPi, 2 * kPi), 1e-9);
  EXPECT_TRUE(ring->transform().isIdentity());
  // 2.25 + 7.74 = 9.99, just before the tenth turn is complete, so the log still holds only the
  // start.
  advance(7.74);
  EXPECT_EQ(log.size(), 1u);
  advance(0.01);
  EXPECT_EQ(log.back(), "ring yes @10.00");
}

TEST_F(LayerAnimationTest, FillModeAndRemovedOnCompletion) {
  struct Case {
    const char* fillMode;
    bool removed;
    double before, after;  // shown opacity before the start and after the end (model 1)
    bool kept;
  };
  const Case cases[] = {
      {kFillModeRemoved, true, 1, 1, false},
      {kFillModeForwards, false, 1, 0.2, true},
      {kFillModeBackwards, true, 0.6, 1, false},
      {kFillModeBoth, false, 0.6, 0.2, true},
      {kFillModeForwards, true, 1, 1, false},  // removed anyway: the fill has nothing to hold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fillMode) + (c.removed ? " removed" : " kept"));
    // The log is shared by the cases; emptying it lets each one expect exactly two entries.
    log.clear();
    auto layer = Layer::layer();
    auto a = BasicAnimation::animationWithKeyPath("opacity");
    a->setFromValue(0.6);
    a->setToValue(0.2);
    a->setDuration(1);
    // The animation runs from 0.5 to 1.5 after it is added. The check at 0.25 therefore comes
    // before its start, where only a backwards fill shows 0.6, and the one at 1.75 after its end,
    // where only a forwards fill that is kept shows 0.2.
    a->setBeginTime(currentMediaTime() + 0.5);
    a->setFillMode(c.fillMode);
    a->setRemovedOnCompletion(c.removed);
    a->setDelegate(listener("a"));
    layer->addAnimation(a, "fade");
    double start = RunLoop::main().now();
    advance(0.25);
    EXPECT_NEAR(layer->presentationLayer()->opacity(), c.before, 1e-9);
    // Works out the rest of the way from the noted start, so the second check falls at 1.75
    // however the first advance was split.
    RunLoop::main().advance(start + 1.75 - RunLoop::main().now());
    EXPECT_NEAR(layer->presentationLayer()->opacity(), c.after, 1e-9);
    EXPECT_EQ(layer->animationForKey("fade") != nullptr, c.kept);
    ASSERT_EQ(log.size(), 2u);
    // Only the start of the entry is compared, as the stamp counts from the beginning of the test
    // and grows with each case.
    EXPECT_EQ(log[1].substr(0, 5), "a yes");
    // Cases that are kept still have a finished animation on the layer, and taking it off must not
    // send a second stop.
    layer->removeAllAnimations();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.size(), 2u);  // a stopped animation does not report again
  }
}

TEST_F(LayerAnimationTest, StartIsReportedAtTheBeginTime) {
  auto layer = Layer::layer();
  auto a = BasicAnimation::animationWithKeyPath("opacity");
  a->setBeginTime(currentMediaTime() + 1);
  a->setDuration(0.5);
  a->setDelegate(listener("late"));
  layer->addAnimation(a, "late");
  advance(2);
  EXPECT_EQ(log, (std::vector<std::string>{"late start @1.00", "late yes @1.50"}));
  auto r = AnimationRecorder::shared().records().back();
  // The recorded delay is the distance from adding to the begin time, not the begin time itself.
  EXPECT_EQ(r.delay, 1);
  EXPECT_EQ(r.kind, AnimationRecord::Kind::Basic);
}

TEST_F(LayerAnimationTest, AutoreverseAndRepeatDuration) {
  auto layer = Layer::layer();
  auto a = BasicAnimation::animationWithKeyPath("position.y");
  a->setFromValue(0.0);
  a->setToValue(100.0);
  a->setDuration(1);
  a->setAutoreverses(true);
  // Out and back takes 2 seconds, so 3 seconds are one and a half rounds and the animation ends at
  // the far point.
  a->setRepeatDuration(3);
  a->setDelegate(listener("bob"));
  layer->addAnimation(a, "bob");
  auto y = [&] { return layer->presentationLayer()->position().y; };
  advance(0.5);
  EXPECT_NEAR(y(), 50, 1e-9);
  advance(1.0);  // on the way back
  EXPECT_NEAR(y(), 50, 1e-9);
  // The time is now 2.25, which is 0.25 into the second round: 25 on the way out.
  advance(0.75);  // second pass, going out again
  EXPECT_NEAR(y(), 25, 1e-9);
  advance(0.75);
  EXPECT_EQ(log.back(), "bob yes @3.00");
}

TEST_F(LayerAnimationTest, KeyframesWithKeyTimesModesAndPaths) {
  auto layer = Layer::layer();
  auto a = KeyframeAnimation::animationWithKeyPath("transform.translation.x");
  a->setValues({0.0, -16.0, -16.0, 0.0});
  // A key time for each value, as fractions of the duration. The layer moves to -16 in the first
  // quarter, rests there until 0.75 and then returns, so 0.125 and 0.875 are both half way, at -8.
  a->setKeyTimes({0, 0.25, 0.75, 1});
  a->setDuration(1);
  layer->addAnimation(a, "swipe");
  auto x = [&] { return std::get<double>(valueForKeyPath(*layer->presentationLayer(), "transform.translation.x")); };
  advance(0.125);
  EXPECT_NEAR(x(), -8, 1e-9);
  advance(0.375);
  EXPECT_NEAR(x(), -16, 1e-9);
  advance(0.375);
  EXPECT_NEAR(x(), -8, 1e-9);
  // Brings the time to 1.0, so the first animation is over before the next one is added.
  advance(0.125);

  // Discrete: each value holds for its share.
  auto d = KeyframeAnimation::animationWithKeyPath("opacity");
  d->setValues({0.1, 0.2, 0.3, 0.4});
  d->setCalculationMode(kAnimationDiscrete);
  d->setDuration(1);
  layer->addAnimation(d, "blink");
  // Four values get a quarter of the second each. 0.6 falls in the third quarter, 0.5 to 0.75, so
  // 0.3 is shown with no blending towards 0.4.
  advance(0.6);
  EXPECT_NEAR(layer->presentationLayer()->opacity(), 0.3, 1e-9);
  advance(0.4);

  // Along a path: paced by length.
  BezierPath path;
  path.moveToPoint({0, 0});
  path.addLineToPoint({100, 0});
  path.addLineToPoint({100, 100});
  auto p = KeyframeAnimation::animationWithKeyPath("position");
  p->setPath(path);
  p->setDuration(2);
  layer->addAnimation(p, "fly");
  // The path is 200 long and takes 2 seconds. After 1.5 the layer has gone 150: the whole first
  // leg and half of the second.
  advance(1.5);
  EXPECT_TRUE(nearlyEqual(layer->presentationLayer()->position(), Point{100, 50}));
}

TEST_F(LayerAnimationTest, GroupRunsItsAnimationsOnItsClock) {
  auto layer = Layer::layer();
  auto move = BasicAnimation::animationWithKeyPath("position.x");
  move->setFromValue(0.0);
  move->setToValue(100.0);
  move->setDuration(1);
  auto fade = BasicAnimation::animationWithKeyPath("opacity");
  fade->setFromValue(1.0);
  fade->setToValue(0.0);
  // Inside a group the begin time counts from the group's start. It is not a media time, as it is
  // for an animation added straight to a layer.
  fade->setBeginTime(0.5);
  fade->setDuration(0.5);
  auto group = AnimationGroup::animation();
  group->setAnimations({move, fade});
  group->setDuration(0.75);  // cuts both short
  group->setFillMode(kFillModeForwards);
  group->setRemovedOnCompletion(false);
  group->setDelegate(listener("group"));
  // The key is only a name for the group; its animations still act on their own key paths,
  // position.x included.
  layer->addAnimation(group, "opacity");
  advance(0.25);
  EXPECT_NEAR(layer->presentationLayer()->position().x, 25, 1e-9);
  EXPECT_NEAR(layer->presentationLayer()->opacity(), 1, 1e-9);
  // At 0.75 the move has done three quarters of its way. The fade began at 0.5 and is half way
  // through its 0.5 seconds, so the opacity is 0.5.
  advance(0.5);
  EXPECT_NEAR(layer->presentationLayer()->position().x, 75, 1e-9);
  EXPECT_NEAR(layer->presentationLayer()->opacity(), 0.5, 1e-9);
  EXPECT_EQ(log.back(), "group yes @0.75");
  advance(1);
  EXPECT_NEAR(layer->presentationLayer()->opacity(), 0.5, 1e-9);  // held by the fill
  auto r = AnimationRecorder::shared().records().back();
  EXPECT_EQ(r.kind, AnimationRecord::Kind::Group);
  EXPECT_EQ(r.keyPaths(), (std::vector<std::string>{"position.x", "opacity"}));
}

TEST_F(LayerAnimationTest, TimingFunctions) {
  struct Case {
    std::shared_ptr<MediaTimingFunction> f;
    double at25;
  };
  const Case cases[] = {
      {MediaTimingFunction::functionWithName(kMediaTimingFunctionLinear), 0.25},
      {MediaTimingFunction::functionWithName(kMediaTimingFunctionEaseIn), 0.0935},
      {MediaTimingFunction::functionWithName(kMediaTimingFunctionEaseOut), 0.3781},
      {MediaTimingFunction::functionWithName(kMediaTimingFunctionEaseInEaseOut), 0.1291},
      {MediaTimingFunction::functionWithControlPoints(0, 0, 1, 1), 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f->describe());
    // The expected figures are rounded, hence the loose tolerance. The two ends have to be exact,
    // or an animation would not start and finish on its given values.
    EXPECT_NEAR(c.f->evaluate(0.25), c.at25, 2e-3);
    EXPECT_EQ(c.f->evaluate(0), 0);
    EXPECT_EQ(c.f->evaluate(1), 1);
  }
  // This curve is symmetric about its middle, so half the time gives exactly half the progress.
  EXPECT_NEAR(MediaTimingFunction::functionWithName(kMediaTimingFunctionEaseInEaseOut)->evaluate(0.5), 0.5, 1e-9);
  EXPECT_EQ(MediaTimingFunction::functionWithControlPoints(0.1, 0.2, 0.3, 0.4)->describe(),
            "controlPoints(0.1,0.2,0.3,0.4)");
}

TEST_F(LayerAnimationTest, TransactionsDriveImplicitAnimationsOfFreeLayers) {
  auto host = View::initWithFrame(Rect(0, 0, 320, 480));
  auto arrow = ShapeLayer::layer();
  // Being in a tree is what lets the layer animate on a change. It belongs to no view, so the rule
  // for view layers at the end of this test does not apply to it.
  host->layer().addSublayer(arrow);
  // Outside a transaction the change shows at once.
  arrow->setStrokeEnd(0.5);
  EXPECT_TRUE(arrow->animationKeys().empty());

  bool done = false;
  Transaction::begin();
  Transaction::setAnimationDuration(0.3);
  Transaction::setCompletionBlock([&] { done = true; });
  arrow->setTransform(Transform3D::makeRotation(kPi, 0, 0, 1));
  auto loose = ShapeLayer::layer();
  loose->setStrokeEnd(0.2);  // not in a tree yet: no animation
  Transaction::commit();
  EXPECT_TRUE(loose->animationKeys().empty());
  ASSERT_NE(arrow->animationForKey("transform"), nullptr);
  auto r = AnimationRecorder::shared().records().back();
  EXPECT_EQ(r.kind, AnimationRecord::Kind::Implicit);
  EXPECT_EQ(r.duration, 0.3);
  // The record keeps the value from before the change, although the model already has the new one.
  EXPECT_TRUE(std::get<Transform3D>(r.properties[0].from).isIdentity());
  advance(0.15);
  // Half time on the default curve, turning the short way.
  double progress = MediaTimingFunction::functionWithName(kMediaTimingFunctionDefault)->evaluate(0.5);
  EXPECT_NEAR(std::get<double>(valueForKeyPath(*arrow->presentationLayer(), "transform.rotation.z")), kPi * progress,
              1e-6);
  // 0.15 + 0.14 = 0.29, just before the 0.3 seconds are up, so the completion must not have run
  // yet.
  advance(0.14);
  EXPECT_FALSE(done);
  advance(0.01);
  EXPECT_TRUE(done);

  // Without actions the change shows at once; the completion comes on the next turn.
  bool quiet = false;
  Transaction::begin();
  Transaction::setDisableActions(true);
  Transaction::setCompletionBlock([&] { quiet = true; });
  arrow->setStrokeEnd(0.1);
  Transaction::commit();
  EXPECT_TRUE(arrow->animationKeys().empty());
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(quiet);

  // A setter without begin opens the implicit transaction of the turn (0.25 s by default).
  Transaction::setCompletionBlock([&] { quiet = false; });
  arrow->setOpacity(0.5);
  EXPECT_EQ(AnimationRecorder::shared().records().back().duration, 0.25);
  RunLoop::main().runUntilIdle();  // the turn ends: committed
  // Committing alone does not call the block; it waits for the 0.25 second animation that the
  // transaction started.
  EXPECT_TRUE(quiet);
  advance(0.25);
  EXPECT_FALSE(quiet);
  // Layers of views do not animate outside animation blocks.
  Transaction::begin();
  host->setAlpha(0.3);
  Transaction::commit();
  EXPECT_TRUE(host->layer().animationKeys().empty());
}

TEST_F(LayerAnimationTest, AnimationsEndSilentlyWhenTheirLayerGoesAway) {
  auto layer = Layer::layer();
  auto a = BasicAnimation::animationWithKeyPath("opacity");
  a->setDuration(5);
  a->setDelegate(listener("gone"));
  // A weak pointer, so that the test itself does not keep the delegate alive.
  std::weak_ptr<AnimationDelegate> delegate = a->delegate();
  layer->addAnimation(a, "k");
  auto view = View::initWithFrame(Rect(0, 0, 10, 10));
  bool completed = false;
  ViewAnimation::animateWithDuration(5, [&] { view->setAlpha(0); }, [&](bool) { completed = true; });
  advance(1);
  layer.reset();
  view.reset();
  // The animation object is still held by this test, so the delegate can be gone only because its
  // reference was dropped along with the layer.
  EXPECT_TRUE(delegate.expired());
  // Passes the 5 seconds at which both would have ended. Neither the delegate's stop nor the
  // view's completion may come for an owner that is gone.
  advance(10);
  EXPECT_EQ(log, std::vector<std::string>{"gone start @0.00"});
  EXPECT_FALSE(completed);
}

TEST_F(LayerAnimationTest, DelegateThatOwnsTheLayerIsReleasedAfterTheStop) {
  // Makes a ring: the owner holds the layer, the layer holds the animation, and the animation
  // holds its delegate, which is the owner.
  struct Owner : AnimationDelegate {
    std::shared_ptr<Layer> layer = Layer::layer();
  };
  std::weak_ptr<Owner> weak;
  {
    auto owner = std::make_shared<Owner>();
    weak = owner;
    auto a = BasicAnimation::animationWithKeyPath("opacity");
    a->setDelegate(owner);
    // The finished animation stays on the layer, so the ring is not broken by removing it. The
    // delegate reference has to be let go once the stop is reported, or the owner would never be
    // freed.
    a->setRemovedOnCompletion(false);
    a->setFillMode(kFillModeForwards);
    owner->layer->addAnimation(a, "k");
  }
  // The owner's only strong reference outside the ring ended with the block above.
  EXPECT_FALSE(weak.expired());  // kept while the animation runs
  advance(1);
  EXPECT_TRUE(weak.expired());
}

TEST_F(LayerAnimationTest, BackgroundTakesEveryAnimationAway) {
  auto layer = Layer::layer();
  auto a = BasicAnimation::animationWithKeyPath("opacity");
  // Repeats without end, so the stop in the log can come only from entering the background.
  a->setRepeatCount(kAnimationRepeatForever);
  a->setDelegate(listener("loop"));
  layer->addAnimation(a, "loop");
  advance(3);
  Application::shared().simulateEnterBackground();
  EXPECT_TRUE(layer->animationKeys().empty());
  // Lets waiting callbacks run without moving the clock on, which is why the stop is still stamped
  // 3.00.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(log.back(), "loop no @3.00");
}

}  // namespace
}  // namespace platform::ui
