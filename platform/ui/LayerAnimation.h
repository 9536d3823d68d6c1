#pragma once
// Layer animations in the platform's model: basic, spring and keyframe
// animations of a key path, groups, transitions, transactions and the
// presentation of in-flight values.
//
// The model value of a layer never waits for an animation: an animation only
// changes what the presentation shows (Layer::presentationLayer()), on the
// main run loop's clock (manual in tests). An animation added to a layer
// starts at once (or at its beginTime, in run-loop seconds, see
// currentMediaTime()), lasts its active duration divided by the speeds of the
// layer and its superlayers at the moment it is added, and then stops with
// finished = true: the delegate hears animationDidStop and, unless
// removedOnCompletion is off, the animation leaves the layer first. It stops
// with finished = false when it is removed (removeAnimationForKey,
// removeAllAnimations, a new animation under the same key, the application
// entering the background); those reports arrive on the next turn of the
// main run loop. When the layer itself goes away, its animations end without
// a report (the delegate is released), and so do the view animation blocks
// and transactions that were waiting for them.
//
// Implicit animations: while a transaction is open (Transaction::begin, or
// the implicit transaction of the current run-loop turn once a Transaction
// setter was called), a change of an animatable property of a free-standing
// layer (one that does not back a view) that is part of a layer tree animates
// with the transaction's duration (0.25 s by default) unless the transaction
// disables actions. Outside transactions such changes show at once, so a
// renderer draws what the code set. Layers that back views animate only
// inside view animation blocks (Animation.h).
//
// Every animation asked for is written to the AnimationRecorder, which tests
// read to see what was asked.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Layer.h"

namespace platform::ui {

// The clock animations run on: the main run loop's time in seconds.
double currentMediaTime();

// An animation that repeats for ever (the platform's HUGE_VALF).
inline constexpr double kAnimationRepeatForever = std::numeric_limits<double>::infinity();

// Timing function names.
inline constexpr const char* kMediaTimingFunctionLinear = "linear";
inline constexpr const char* kMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kMediaTimingFunctionDefault = "default";

// Fill modes.
inline constexpr const char* kFillModeRemoved = "removed";
inline constexpr const char* kFillModeForwards = "forwards";
inline constexpr const char* kFillModeBackwards = "backwards";
inline constexpr const char* kFillModeBoth = "both";

// Keyframe calculation and rotation modes.
inline constexpr const char* kAnimationLinear = "linear";
inline constexpr const char* kAnimationDiscrete = "discrete";
inline constexpr const char* kAnimationPaced = "paced";
inline constexpr const char* kAnimationCubic = "cubic";
inline constexpr const char* kAnimationCubicPaced = "cubicPaced";
inline constexpr const char* kAnimationRotateAuto = "auto";
inline constexpr const char* kAnimationRotateAutoReverse = "autoReverse";

// Transition types and subtypes. The view transitions use "flip",
// "pageCurl" and "pageUnCurl" besides these.
inline constexpr const char* kTransitionFade = "fade";
inline constexpr const char* kTransitionMoveIn = "moveIn";
inline constexpr const char* kTransitionPush = "push";
inline constexpr const char* kTransitionReveal = "reveal";
inline constexpr const char* kTransitionFromRight = "fromRight";
inline constexpr const char* kTransitionFromLeft = "fromLeft";
inline constexpr const char* kTransitionFromTop = "fromTop";
inline constexpr const char* kTransitionFromBottom = "fromBottom";

// A cubic Bézier from (0, 0) to (1, 1) mapping time to progress.
class MediaTimingFunction {
 public:
  // An unknown name gives the linear function.
  static std::shared_ptr<MediaTimingFunction> functionWithName(const std::string& name);
  static std::shared_ptr<MediaTimingFunction> functionWithControlPoints(double c1x, double c1y, double c2x,
                                                                        double c2y);
  MediaTimingFunction(double c1x, double c1y, double c2x, double c2y, std::string name = {});

  // Progress for a time fraction in [0, 1].
  double evaluate(double t) const;
  // Index 0 is (0, 0), 1 and 2 the control points, 3 is (1, 1).
  Point controlPointAtIndex(int index) const;
  // The name it was made with; empty for control points.
  const std::string& name() const { return name_; }
  // The name, or "controlPoints(c1x,c1y,c2x,c2y)".
  std::string describe() const;

 private:
  double c1x_, c1y_, c2x_, c2y_;
  std::string name_;
};

class Animation;

// The delegate of a layer animation. The animation holds it until it stops.
class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void animationDidStart(Animation& animation) { (void)animation; }
  virtual void animationDidStop(Animation& animation, bool finished) {
    (void)animation;
    (void)finished;
  }
};

namespace animation_detail {
struct Access;
}

// The base of layer animations (media timing, timing function, delegate).
class Animation : public std::enable_shared_from_this<Animation> {
 public:
  Animation();
  Animation(const Animation& other);
  Animation& operator=(const Animation&) = delete;
  virtual ~Animation();
  static std::shared_ptr<Animation> animation() { return std::make_shared<Animation>(); }
  // A deep copy: groups copy their animations.
  virtual std::shared_ptr<Animation> copy() const;

  // ---- media timing ----
  // Top level: the run-loop time to start at (0: when added). In a group: the
  // offset from the group's start.
  double beginTime() const { return beginTime_; }
  void setBeginTime(double t) { beginTime_ = t; }
  // 0 means 0.25 s.
  double duration() const { return duration_; }
  void setDuration(double d) { duration_ = d; }
  double speed() const { return speed_; }
  void setSpeed(double s) { speed_ = s; }
  double timeOffset() const { return timeOffset_; }
  void setTimeOffset(double t) { timeOffset_ = t; }
  // Fractional counts are allowed; kAnimationRepeatForever never ends.
  double repeatCount() const { return repeatCount_; }
  void setRepeatCount(double n) { repeatCount_ = n; }
  double repeatDuration() const { return repeatDuration_; }
  void setRepeatDuration(double d) { repeatDuration_ = d; }
  bool autoreverses() const { return autoreverses_; }
  void setAutoreverses(bool a) { autoreverses_ = a; }
  const std::string& fillMode() const { return fillMode_; }
  void setFillMode(std::string mode) { fillMode_ = std::move(mode); }

  // Null means linear.
  std::shared_ptr<MediaTimingFunction> timingFunction() const { return timingFunction_; }
  void setTimingFunction(std::shared_ptr<MediaTimingFunction> f) { timingFunction_ = std::move(f); }
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool r) { removedOnCompletion_ = r; }
  // Held strongly until the animation stops (then released, so a delegate
  // that owns the layer does not keep itself alive).
  std::shared_ptr<AnimationDelegate> delegate() const;
  void setDelegate(std::shared_ptr<AnimationDelegate> d);

  // The duration that applies (0 -> 0.25 s).
  double effectiveDuration() const { return duration_ > 0 ? duration_ : 0.25; }
  // From start to end in the parent's time (repeats and reversal included,
  // divided by the animation's own speed); infinity when it never ends.
  double activeDuration() const;

  // ---- evaluation, for the presentation ----
  // Where the animation is at `localTime` seconds after its start (parent time).
  struct Phase {
    bool active = false;     // false: no effect (not started, or ended without a fill)
    double progress = 0;     // 0..1 within the current pass, reversed on the way back
    double passTime = 0;     // seconds into the current pass (0..duration), reversed likewise
    double iteration = 0;    // completed repeats, for cumulative animations
  };
  Phase phaseAt(double localTime) const;
  // Applies the animation's values at `localTime` to a presentation copy.
  virtual void applyAt(Layer& presentation, double localTime) const;
  // The key paths the animation changes.
  virtual std::vector<std::string> keyPaths() const { return {}; }

 protected:
  // Applies the values for an active phase.
  virtual void applyPhase(Layer& presentation, const Phase& phase) const;
  double timed(double progress) const;

 private:
  friend struct animation_detail::Access;
  double beginTime_ = 0;
  double duration_ = 0;
  double speed_ = 1;
  double timeOffset_ = 0;
  double repeatCount_ = 0;
  double repeatDuration_ = 0;
  bool autoreverses_ = false;
  std::string fillMode_ = kFillModeRemoved;
  std::shared_ptr<MediaTimingFunction> timingFunction_;
  bool removedOnCompletion_ = true;
  std::shared_ptr<AnimationDelegate> delegateStrong_;
  std::weak_ptr<AnimationDelegate> delegateWeak_;
};

// An animation of one key path ("position", "position.x", "bounds.size",
// "opacity", "transform.rotation.z", "transform.scale", "strokeEnd", ...).
class PropertyAnimation : public Animation {
 public:
  explicit PropertyAnimation(std::string keyPath = {}) : keyPath_(std::move(keyPath)) {}
  const std::string& keyPath() const { return keyPath_; }
  void setKeyPath(std::string k) { keyPath_ = std::move(k); }
  // The animated value is added to the underlying value.
  bool isAdditive() const { return additive_; }
  void setAdditive(bool a) { additive_ = a; }
  // Each repeat starts where the previous one ended.
  bool isCumulative() const { return cumulative_; }
  void setCumulative(bool c) { cumulative_ = c; }
  std::vector<std::string> keyPaths() const override { return {keyPath_}; }

 protected:
  void applyPhase(Layer& presentation, const Phase& phase) const override;
  // The value for an active phase, given the value underneath.
  virtual LayerValue valueAt(const Phase& phase, const LayerValue& underlying) const = 0;

 private:
  std::string keyPath_;
  bool additive_ = false;
  bool cumulative_ = false;
};

// From, to and by values (an empty LayerValue is "not set"): from and to;
// from and by; by and to; from alone (to the underlying value); to alone
// (from the underlying value); by alone (from the underlying value).
class BasicAnimation : public PropertyAnimation {
 public:
  explicit BasicAnimation(std::string keyPath = {}) : PropertyAnimation(std::move(keyPath)) {}
  static std::shared_ptr<BasicAnimation> animationWithKeyPath(const std::string& keyPath) {
    return std::make_shared<BasicAnimation>(keyPath);
  }
  std::shared_ptr<Animation> copy() const override { return std::make_shared<BasicAnimation>(*this); }
  const LayerValue& fromValue() const { return from_; }
  void setFromValue(LayerValue v) { from_ = std::move(v); }
  const LayerValue& toValue() const { return to_; }
  void setToValue(LayerValue v) { to_ = std::move(v); }
  const LayerValue& byValue() const { return by_; }
  void setByValue(LayerValue v) { by_ = std::move(v); }

 protected:
  LayerValue valueAt(const Phase& phase, const LayerValue& underlying) const override;
  // Progress along the way for a phase (the timing function; springs override).
  virtual double curve(const Phase& phase) const;

 private:
  LayerValue from_, to_, by_;
};

// A damped spring from the from value to the to value. The duration is
// independent of the spring (as on the platform): the value is at its target
// when the duration ends.
class SpringAnimation : public BasicAnimation {
 public:
  explicit SpringAnimation(std::string keyPath = {}) : BasicAnimation(std::move(keyPath)) {}
  static std::shared_ptr<SpringAnimation> animationWithKeyPath(const std::string& keyPath) {
    return std::make_shared<SpringAnimation>(keyPath);
  }
  // A spring that settles within `duration` with the given damping ratio
  // (1 = no overshoot) and initial velocity (1 = the whole distance per second).
  static std::shared_ptr<SpringAnimation> withDampingRatio(const std::string& keyPath, double dampingRatio,
                                                           double initialVelocity, double duration);
  std::shared_ptr<Animation> copy() const override { return std::make_shared<SpringAnimation>(*this); }
  double mass() const { return mass_; }
  void setMass(double m) { mass_ = m; }
  double stiffness() const { return stiffness_; }
  void setStiffness(double k) { stiffness_ = k; }
  double damping() const { return damping_; }
  void setDamping(double c) { damping_ = c; }
  double initialVelocity() const { return initialVelocity_; }
  void setInitialVelocity(double v) { initialVelocity_ = v; }
  // Time for the spring to come within 0.1% of its target and stay.
  double settlingDuration() const;
  // The spring's progress (0 at rest at the start, 1 at the target) after t seconds.
  double springProgress(double t) const;

 protected:
  double curve(const Phase& phase) const override;

 private:
  double mass_ = 1;
  double stiffness_ = 100;
  double damping_ = 10;
  double initialVelocity_ = 0;
};

// A sequence of values (or a path for points) with optional key times.
class KeyframeAnimation : public PropertyAnimation {
 public:
  explicit KeyframeAnimation(std::string keyPath = {}) : PropertyAnimation(std::move(keyPath)) {}
  static std::shared_ptr<KeyframeAnimation> animationWithKeyPath(const std::string& keyPath) {
    return std::make_shared<KeyframeAnimation>(keyPath);
  }
  std::shared_ptr<Animation> copy() const override { return std::make_shared<KeyframeAnimation>(*this); }
  const std::vector<LayerValue>& values() const { return values_; }
  void setValues(std::vector<LayerValue> v) { values_ = std::move(v); }
  // A path, when set, replaces the values (points along the path, paced by length).
  const std::optional<BezierPath>& path() const { return path_; }
  void setPath(std::optional<BezierPath> p) { path_ = std::move(p); }
  // One per value, from 0 to 1; empty: spread evenly.
  const std::vector<double>& keyTimes() const { return keyTimes_; }
  void setKeyTimes(std::vector<double> t) { keyTimes_ = std::move(t); }
  // One per segment; the animation's own timing function applies to the whole.
  const std::vector<std::shared_ptr<MediaTimingFunction>>& timingFunctions() const { return timingFunctions_; }
  void setTimingFunctions(std::vector<std::shared_ptr<MediaTimingFunction>> f) { timingFunctions_ = std::move(f); }
  const std::string& calculationMode() const { return calculationMode_; }
  void setCalculationMode(std::string m) { calculationMode_ = std::move(m); }
  // With a path: "auto" turns the layer along the path's direction.
  const std::string& rotationMode() const { return rotationMode_; }
  void setRotationMode(std::string m) { rotationMode_ = std::move(m); }

 protected:
  LayerValue valueAt(const Phase& phase, const LayerValue& underlying) const override;
  void applyPhase(Layer& presentation, const Phase& phase) const override;

 private:
  std::vector<LayerValue> values_;
  std::optional<BezierPath> path_;
  std::vector<double> keyTimes_;
  std::vector<std::shared_ptr<MediaTimingFunction>> timingFunctions_;
  std::string calculationMode_ = kAnimationLinear;
  std::string rotationMode_;
};

// Animations run together on the group's clock; each is clipped to the
// group's duration. Their own delegates and removedOnCompletion are not used.
class AnimationGroup : public Animation {
 public:
  static std::shared_ptr<AnimationGroup> animation() { return std::make_shared<AnimationGroup>(); }
  AnimationGroup() = default;
  AnimationGroup(const AnimationGroup& other);
  std::shared_ptr<Animation> copy() const override { return std::make_shared<AnimationGroup>(*this); }
  const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
  void setAnimations(std::vector<std::shared_ptr<Animation>> a) { animations_ = std::move(a); }
  std::vector<std::string> keyPaths() const override;

 protected:
  void applyPhase(Layer& presentation, const Phase& phase) const override;

 private:
  std::vector<std::shared_ptr<Animation>> animations_;
};

// A transition of a layer's whole look (fade, push, flip, curl, ...). It
// changes no property; the renderer may ask animationProgress for it.
class Transition : public Animation {
 public:
  static std::shared_ptr<Transition> animation() { return std::make_shared<Transition>(); }
  std::shared_ptr<Animation> copy() const override { return std::make_shared<Transition>(*this); }
  const std::string& type() const { return type_; }
  void setType(std::string t) { type_ = std::move(t); }
  const std::string& subtype() const { return subtype_; }
  void setSubtype(std::string s) { subtype_ = std::move(s); }
  double startProgress() const { return startProgress_; }
  void setStartProgress(double p) { startProgress_ = p; }
  double endProgress() const { return endProgress_; }
  void setEndProgress(double p) { endProgress_ = p; }

 private:
  std::string type_ = kTransitionFade;
  std::string subtype_;
  double startProgress_ = 0;
  double endProgress_ = 1;
};

// Transactions group property changes and animations. Without an explicit
// begin, the setters act on the implicit transaction of the current turn of
// the main run loop, which commits when the turn ends.
class Transaction {
 public:
  static void begin();
  static void commit();
  // Commits the implicit transaction now.
  static void flush();
  // Innermost value set, else 0.25 s.
  static double animationDuration();
  static void setAnimationDuration(double d);
  static std::shared_ptr<MediaTimingFunction> animationTimingFunction();
  static void setAnimationTimingFunction(std::shared_ptr<MediaTimingFunction> f);
  static bool disableActions();
  static void setDisableActions(bool disable);
  // Runs once the transaction is committed and every animation added while it
  // was open has stopped (at once, on the next turn, when there were none).
  static std::function<void()> completionBlock();
  static void setCompletionBlock(std::function<void()> block);
};

// ---- key paths ----

// The value of a key path of a layer; empty for an unknown path.
LayerValue valueForKeyPath(const Layer& layer, const std::string& keyPath);
// Sets a key path through the layer's setters; false for an unknown path or a
// value of the wrong type.
bool setValueForKeyPath(Layer& layer, const std::string& keyPath, const LayerValue& value);
// Linear interpolation of two values of the same type (transforms by their
// translation, rotation and scale); discrete values switch at the midpoint.
LayerValue interpolateValues(const LayerValue& from, const LayerValue& to, double t);

// Progress (0..1, timing applied) of the animation under `key` at the current
// time; empty when there is none or it has no effect now. For renderers
// drawing transitions.
std::optional<double> animationProgress(const Layer& layer, const std::string& key);

// ---- the recorder ----

struct AnimationRecord {
  enum class Kind {
    Block,        // a view animation block
    Spring,       // a view animation block with a spring
    Keyframes,    // a view keyframe animation block
    BeginCommit,  // the older begin/commit form
    Transition,   // a view transition (transitionWithView, transitionFromView, setAnimationTransition)
    Basic,        // a layer animation added by code, by its class
    LayerSpring,
    Keyframe,
    Group,
    LayerTransition,
    Implicit,     // an implicit animation of a free-standing layer
  };
  struct Property {
    const Layer* layer = nullptr;
    const View* view = nullptr;  // the view the layer backs, if any
    std::string keyPath;
    LayerValue from;  // empty when not set
    LayerValue to;
    LayerValue by;
    std::vector<LayerValue> values;  // keyframes
    std::vector<double> keyTimes;
  };

  Kind kind = Kind::Block;
  std::string name;      // begin/commit: the animation name; transitions: "flipFromLeft", ...; else empty
  std::string key;       // layer animations: the key they were added under
  const Layer* layer = nullptr;  // layer animations and transitions: the layer
  const View* view = nullptr;    // transitions: the view (the container for transitionFromView)
  const View* fromView = nullptr;
  const View* toView = nullptr;
  double time = 0;       // run-loop time when asked
  double duration = 0;
  double delay = 0;
  std::string timing;    // "easeInEaseOut", "easeIn", "easeOut", "linear", "default", "controlPoints(...)", "spring"
  double damping = 0;    // springs: the damping ratio (blocks) or coefficient (layer springs)
  double velocity = 0;   // springs: the initial velocity
  double repeatCount = 0;
  double repeatDuration = 0;
  bool autoreverses = false;
  bool cumulative = false;
  std::string fillMode;
  bool removedOnCompletion = true;
  double speed = 1;      // the layer's effective speed (layer animations)
  unsigned options = 0;  // view animation options
  std::vector<Property> properties;

  std::vector<std::string> keyPaths() const;
  // The property for a key path, or null.
  const Property* property(const std::string& keyPath) const;
};

const char* toString(AnimationRecord::Kind kind);

class AnimationRecorder {
 public:
  static AnimationRecorder& shared();
  const std::vector<AnimationRecord>& records() const { return records_; }
  std::vector<AnimationRecord> recordsOfKind(AnimationRecord::Kind kind) const;
  // The records touching a view (its layer, or as a transition's view).
  std::vector<AnimationRecord> recordsForView(const View* view) const;
  void clear() { records_.clear(); }
  void add(AnimationRecord record) { records_.push_back(std::move(record)); }

 private:
  std::vector<AnimationRecord> records_;
};

// ---- between the view animation code and the engine (not for callers) ----
namespace animation_detail {

// Makes sure the engine's hooks are in place (after a process start-over too).
void ensureInstalled();

// View animation contexts collect changes of view-backed layers.
class ChangeSink {
 public:
  virtual ~ChangeSink() = default;
  // True when the change is taken (animated later, or deliberately not animated).
  virtual bool collect(const LayerPropertyChange& change) = 0;
};
void pushChangeSink(ChangeSink* sink);
void popChangeSink(ChangeSink* sink);

// Waits for several animations; runs `done` with whether all finished once
// sealed and every member has stopped.
struct CompletionGroup {
  int pending = 0;
  bool allFinished = true;
  bool sealed = false;
  bool fired = false;
  std::function<void(bool finished)> done;
};
// Seals a group: it fires once its last member stops (next turn when none).
void seal(const std::shared_ptr<CompletionGroup>& group);

struct InternalAdd {
  std::shared_ptr<CompletionGroup> group;
  double delay = 0;              // in the layer's time: divided by its speed
  bool blocksInteraction = false;  // touches to the view are refused until it stops
};
// Adds an animation made by the view animation code.
void addInternal(Layer& layer, const std::shared_ptr<Animation>& animation, const std::string& key,
                 const InternalAdd& how);
// A member of a group that only waits (a block that animated nothing).
void addTimedMember(const std::shared_ptr<CompletionGroup>& group, double seconds);
// The layer's presentation value of a key path when an animation affects it,
// else `fallback`.
LayerValue presentationValueIfAnimating(const Layer& layer, const std::string& keyPath, const LayerValue& fallback);
// A key for a new animation of `keyPath` not used on the layer yet.
std::string freeKey(const Layer& layer, const std::string& keyPath);
// The product of the speeds of the layer and its superlayers.
double effectiveSpeed(const Layer& layer);
// Changes made here do not animate.
struct Suppress {
  Suppress();
  ~Suppress();
  Suppress(const Suppress&) = delete;
  Suppress& operator=(const Suppress&) = delete;
};

}  // namespace animation_detail

}  // namespace platform::ui
