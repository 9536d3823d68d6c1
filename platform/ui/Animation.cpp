/*
 * Collects the layer property changes made inside animation blocks and turns them into animations
 * and log records. Each block, keyframe set, begin/commit pair or transition is a context on a
 * shared stack that is also registered as a change sink; the caller's closure runs while it is
 * there, and its changes are gathered per layer and key path. The context is then popped, and
 * commit resolves its timing against the enclosing context, adds the animations and ties them to
 * one completion group. The setter functions change whichever context is on top of the stack and
 * do nothing when it is empty. Contexts must be pushed and popped around the changes they are to
 * catch.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/View.h"

namespace platform::ui {

// The return after the switch covers a value outside the enum, such as one cast from an integer;
// it is treated as ease in, ease out.
const char* timingFunctionName(AnimationCurve curve) {
  switch (curve) {
    case AnimationCurve::EaseInOut: return kMediaTimingFunctionEaseInEaseOut;
    case AnimationCurve::EaseIn: return kMediaTimingFunctionEaseIn;
    case AnimationCurve::EaseOut: return kMediaTimingFunctionEaseOut;
    case AnimationCurve::Linear: return kMediaTimingFunctionLinear;
  }
  return kMediaTimingFunctionEaseInEaseOut;
}

namespace {

using namespace view_animation;
namespace detail = animation_detail;

constexpr double kForever = std::numeric_limits<double>::infinity();

// The properties of a view's layer that view animations animate.
bool isViewAnimatable(const std::string& keyPath) {
  static const std::set<std::string> keys = {"position", "bounds",          "transform",
                                             "opacity",  "backgroundColor", "cornerRadius"};
  return keys.count(keyPath) != 0;
}

// Goes through the view's own weak pointer, so a null view, or one not owned by a shared pointer,
// gives an empty result instead of a second owner.
std::weak_ptr<View> weakView(View* view) {
  if (!view) return {};
  return std::static_pointer_cast<View>(view->weak_from_this().lock());
}

// One animation block (or begin/commit set) being built.
struct Context : detail::ChangeSink {
  enum class Kind { Block, Keyframes, BeginCommit, Transition };
  Kind kind = Kind::Block;
  // A raw pointer: the enclosing context has to stay on the stack until this one has been
  // committed, since the resolved values are read through it.
  Context* parent = nullptr;  // the enclosing block whose timing is inherited
  double duration = 0.2;
  double delay = 0;
  unsigned options = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  bool durationOverridden = false;  // set by setAnimationDuration
  bool curveOverridden = false;     // set by setAnimationCurve
  bool independent = false;         // transitions keep their own timing
  // Left empty until a setter is called. An empty value makes commit fall back to the option bits,
  // so an explicit false can be told apart from a setting that was not made.
  std::optional<double> repeatCount;
  std::optional<bool> autoreverses;
  std::optional<bool> fromCurrentState;
  bool spring = false;
  double damping = 1;
  double velocity = 0;
  ViewAnimation::Completion completion;
  // begin/commit
  std::string name;
  void* userContext = nullptr;
  // Tells a delegate that was never set from one that has since been freed. Without a delegate the
  // callbacks run; with a freed one they are skipped.
  bool hasDelegate = false;
  std::weak_ptr<void> delegate;
  ViewAnimation::WillStart willStart;
  ViewAnimation::DidStop didStop;
  struct TransitionRequest {
    unsigned style = 0;  // transition option bits
    std::weak_ptr<View> view;
  };
  std::optional<TransitionRequest> transition;

  struct Frame {
    double start;
    double length;
    LayerValue value;
  };
  struct Change {
    std::weak_ptr<Layer> layer;
    // Used for identity and for the record, not followed: the weak pointer beside it decides
    // whether the layer still exists.
    const Layer* layerRaw;
    std::weak_ptr<View> view;
    const View* viewRaw;
    std::string keyPath;
    LayerValue from;
    LayerValue to;
    LayerValue onScreen;  // the presentation value when the change was made
    std::vector<Frame> frames;
  };
  std::vector<Change> changes;
  // Start and length as fractions of the whole animation. Empty outside a keyframe, where a change
  // counts as spanning 0 to 1.
  std::optional<std::pair<double, double>> frame;  // inside addKeyframeWithRelativeStartTime

  bool collect(const LayerPropertyChange& c) override;

  // A nested block takes the enclosing duration unless told otherwise: 0.2 inside an outer 0.5
  // runs for 0.5, and for 0.2 with the override option or after setAnimationDuration. The rule is
  // applied again at each level outwards.
  double resolvedDuration() const {
    if (parent && !independent && !durationOverridden && !(options & kOverrideInheritedDuration))
      return parent->resolvedDuration();
    return duration;
  }
  // Delays add up rather than being replaced: 0.1 inside an outer block delayed by 0.3 starts
  // after 0.4.
  double resolvedDelay() const { return delay + (parent ? parent->resolvedDelay() : 0); }
  AnimationCurve resolvedCurve() const {
    if (parent && !independent && !curveOverridden && !(options & kOverrideInheritedCurve))
      return parent->resolvedCurve();
    return curve;
  }
};

struct State {
  std::vector<std::unique_ptr<Context>> stack;
  bool enabled = true;
};

State& state() {
  static State* s = [] {
    // Allocated once and not deleted, so it outlives static destruction. The registered callback
    // drops unfinished contexts and switches animations back on.
    auto* st = new State();
    ProcessServices::add([st] {
      st->stack.clear();
      st->enabled = true;
    });
    return st;
  }();
  return *s;
}

bool Context::collect(const LayerPropertyChange& c) {
  // With animations disabled the change is claimed without being recorded, so it has no animation
  // of its own.
  if (!state().enabled) return true;
  // A transition animates the view as a whole. Changes inside it are swallowed here unless
  // animated content was asked for.
  if (kind == Kind::Transition && !(options & kAllowAnimatedContent)) return true;
  if (!isViewAnimatable(c.keyPath)) return false;
  for (auto& ch : changes) {
    // One entry per layer and key path. A repeated change moves the end value alone: opacity going
    // 1 to 0.5 and then to 0 in one block animates from 1 to 0. For keyframes each change also
    // adds a frame.
    if (ch.layerRaw == &c.layer && ch.keyPath == c.keyPath) {
      ch.to = c.to;
      if (kind == Kind::Keyframes) ch.frames.push_back({frame ? frame->first : 0, frame ? frame->second : 1, c.to});
      return true;
    }
  }
  Change ch;
  ch.layer = c.layer.weak_from_this();
  ch.layerRaw = &c.layer;
  ch.view = weakView(c.layer.delegateView());
  ch.viewRaw = c.layer.delegateView();
  ch.keyPath = c.keyPath;
  ch.from = c.from;
  ch.to = c.to;
  // Taken now, before commit adds anything new, and used as the starting value when the animation
  // is to begin from the current state.
  ch.onScreen = detail::presentationValueIfAnimating(c.layer, c.keyPath, c.from);
  if (kind == Kind::Keyframes) ch.frames.push_back({frame ? frame->first : 0, frame ? frame->second : 1, c.to});
  changes.push_back(std::move(ch));
  return true;
}

// The innermost context that animation settings apply to.
Context* settingsContext() {
  auto& st = state().stack;
  return st.empty() ? nullptr : st.back().get();
}

// Finds the context a new one inherits from. Transitions are passed over, so a block inside a
// transition inherits from the block around that transition, if there is one.
Context* enclosingAnimationContext() {
  auto& st = state().stack;
  for (auto it = st.rbegin(); it != st.rend(); ++it) {
    auto k = (*it)->kind;
    if (k == Context::Kind::Block || k == Context::Kind::Keyframes || k == Context::Kind::BeginCommit) return it->get();
  }
  return nullptr;
}

Context& push(std::unique_ptr<Context> c) {
  detail::ensureInstalled();
  // Looked up before the new context goes on the stack; afterwards the search would find the
  // context itself.
  c->parent = enclosingAnimationContext();
  Context& ref = *c;
  state().stack.push_back(std::move(c));
  detail::pushChangeSink(&ref);
  return ref;
}

// Unregisters the sink and hands ownership back to the caller. The search goes by address, so the
// context need not be on top of the stack. The result is null if it isn't there at all, and the
// callers that test for this skip the commit.
std::unique_ptr<Context> pop(Context& c) {
  detail::popChangeSink(&c);
  auto& st = state().stack;
  for (auto it = st.end(); it != st.begin();) {
    --it;
    if (it->get() == &c) {
      auto out = std::move(*it);
      st.erase(it);
      return out;
    }
  }
  return nullptr;
}

// Lays out the views the block changed, so that their layout animates too.
void layoutChangedViews(Context& c) {
  // The views are gathered before any layout runs, because laying out appends to the same list of
  // changes while the context is still collecting, which would upset a loop over it. A view with
  // several changes is laid out once.
  std::vector<std::shared_ptr<View>> views;
  for (auto& ch : c.changes)
    if (auto v = ch.view.lock())
      if (std::find(views.begin(), views.end(), v) == views.end()) views.push_back(v);
  for (auto& v : views) v->layoutIfNeeded();
}

struct TransitionStyle {
  const char* name;
  const char* type;
  const char* subtype;
};

TransitionStyle transitionStyle(unsigned options) {
  // The style is a three-bit number starting at bit 20 of the options: 3 << 20 gives curlUp. A
  // value of 0 means no transition.
  switch ((options >> 20) & 7u) {
    case 1: return {"flipFromLeft", "flip", kTransitionFromLeft};
    case 2: return {"flipFromRight", "flip", kTransitionFromRight};
    case 3: return {"curlUp", "pageCurl", kTransitionFromBottom};
    case 4: return {"curlDown", "pageUnCurl", kTransitionFromTop};
    case 5: return {"crossDissolve", kTransitionFade, ""};
    case 6: return {"flipFromTop", "flip", kTransitionFromTop};
    case 7: return {"flipFromBottom", "flip", kTransitionFromBottom};
    default: return {"none", "none", ""};
  }
}

// Maps the begin/commit enum to option bits, so both ways of asking for a transition end in the
// same lookup.
unsigned transitionOption(AnimationTransition t) {
  switch (t) {
    case AnimationTransition::FlipFromLeft: return kTransitionFlipFromLeft;
    case AnimationTransition::FlipFromRight: return kTransitionFlipFromRight;
    case AnimationTransition::CurlUp: return kTransitionCurlUp;
    case AnimationTransition::CurlDown: return kTransitionCurlDown;
    case AnimationTransition::None: break;
  }
  return kTransitionNone;
}

const char* calculationMode(unsigned options) {
  // The calculation mode sits in three bits from bit 10: 1 << 10 is discrete. Values without a
  // case, 0 included, are linear.
  switch ((options >> 10) & 7u) {
    case 1: return kAnimationDiscrete;
    case 2: return kAnimationPaced;
    case 3: return kAnimationCubic;
    case 4: return kAnimationCubicPaced;
    default: return kAnimationLinear;
  }
}

// Values and key times of a property from its keyframes.
void keyframeValues(const Context::Change& ch, std::vector<LayerValue>& values, std::vector<double>& times) {
  auto frames = ch.frames;
  // Frames may be added in any order. A stable sort keeps those with the same start in the order
  // they were made, so the later one determines the final value.
  std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  values = {ch.from};
  times = {0};
  LayerValue last = ch.from;
  double at = 0;
  for (const auto& f : frames) {
    // Both ends are forced into 0 to 1, and the end can't come before the start; a frame of 0.8
    // plus 0.5 ends at 1.
    double start = std::clamp(f.start, 0.0, 1.0);
    double end = std::clamp(f.start + f.length, start, 1.0);
    // A gap before this frame is filled by holding the last value until the frame starts. Without
    // this point the change would begin early, at the end of the previous frame.
    if (start > at) {
      values.push_back(last);
      times.push_back(start);
    }
    // For overlapping frames the time stays at the latest end seen so far instead of going back.
    at = std::max(at, end);
    values.push_back(f.value);
    times.push_back(at);
    last = f.value;
  }
  // Holds the final value for the rest of the time: a single frame ending at 0.5 gets an extra
  // point at 1.
  if (at < 1) {
    values.push_back(last);
    times.push_back(1);
  }
}

AnimationRecord::Kind recordKind(const Context& c) {
  switch (c.kind) {
    case Context::Kind::Keyframes: return AnimationRecord::Kind::Keyframes;
    case Context::Kind::BeginCommit: return AnimationRecord::Kind::BeginCommit;
    case Context::Kind::Transition: return AnimationRecord::Kind::Transition;
    default: return c.spring ? AnimationRecord::Kind::Spring : AnimationRecord::Kind::Block;
  }
}

// Adds a transition of a view's layer to the group; returns its record.
AnimationRecord addTransition(const std::shared_ptr<View>& view, unsigned style, double duration, double delay,
                              AnimationCurve curve, const detail::InternalAdd& how) {
  TransitionStyle ts = transitionStyle(style);
  auto t = Transition::animation();
  t->setType(ts.type);
  t->setSubtype(ts.subtype);
  t->setDuration(duration);
  t->setTimingFunction(MediaTimingFunction::functionWithName(timingFunctionName(curve)));
  // With a delay, the starting state has to be shown while waiting, since the view's content has
  // already changed.
  if (delay > 0) t->setFillMode(kFillModeBackwards);
  AnimationRecord r;
  r.kind = AnimationRecord::Kind::Transition;
  r.name = ts.name;
  r.view = view.get();
  r.layer = &view->layer();
  r.key = "transition";
  r.time = RunLoop::main().now();
  r.duration = duration;
  r.delay = delay;
  r.timing = timingFunctionName(curve);
  r.options = style;
  r.speed = detail::effectiveSpeed(view->layer());
  detail::addInternal(view->layer(), t, "transition", how);
  return r;
}

// Turns the collected changes into animations and waits for them. `amend`
// may complete the records before they are written.
void commit(Context& c, const std::function<void(AnimationRecord&)>& amend = nullptr) {
  // Timing is settled here, after the closure has run, so settings made inside it count.
  double duration = c.resolvedDuration();
  double delay = c.resolvedDelay();
  AnimationCurve curve = c.resolvedCurve();
  unsigned options = c.options;
  // A value from a setter wins over the option bit. The repeat option alone means endless, and 0
  // means that no repeat was asked for.
  double repeatCount = c.repeatCount ? *c.repeatCount : (options & kRepeat ? kForever : 0);
  bool autoreverses = c.autoreverses ? *c.autoreverses : (options & kAutoreverse) != 0;
  bool fromCurrent = c.fromCurrentState ? *c.fromCurrentState : (options & kBeginFromCurrentState) != 0;

  auto group = std::make_shared<detail::CompletionGroup>();
  if (c.kind == Context::Kind::BeginCommit) {
    // Copied out of the context, which is destroyed soon after commit returns, while the callback
    // runs when the group finishes.
    auto didStop = c.didStop;
    std::string name = c.name;
    void* ctx = c.userContext;
    bool hasDelegate = c.hasDelegate;
    std::weak_ptr<void> delegate = c.delegate;
    group->done = [didStop, name, ctx, hasDelegate, delegate](bool finished) {
      if (didStop && (!hasDelegate || !delegate.expired())) didStop(name, finished, ctx);
    };
  } else {
    auto completion = c.completion;
    group->done = [completion](bool finished) {
      if (completion) completion(finished);
    };
  }

  AnimationRecord record;
  record.kind = recordKind(c);
  record.name = c.name;
  record.time = RunLoop::main().now();
  record.duration = duration;
  record.delay = delay;
  record.timing = c.spring ? "spring" : timingFunctionName(curve);
  record.damping = c.spring ? c.damping : 0;
  record.velocity = c.spring ? c.velocity : 0;
  record.repeatCount = repeatCount;
  record.autoreverses = autoreverses;
  record.options = options;

  detail::InternalAdd how;
  how.group = group;
  how.delay = delay;
  // Begin/commit animations leave interaction alone; the other kinds block it unless the options
  // allow it.
  how.blocksInteraction = c.kind != Context::Kind::BeginCommit && !(options & kAllowUserInteraction);

  // With a zero or negative duration no animation is added, yet the completion and the record
  // below are still dealt with.
  if (duration > 0) {
    for (auto& ch : c.changes) {
      auto layer = ch.layer.lock();
      // A layer freed since the change was made is left out of the animations and of the record.
      if (!layer) continue;
      // Either what was on screen at the time of the change or the property's previous value. For
      // a layer caught halfway between 0 and 100 that is 50 against 100.
      LayerValue from = fromCurrent ? ch.onScreen : ch.from;
      std::shared_ptr<PropertyAnimation> anim;
      AnimationRecord::Property p;
      if (c.kind == Context::Kind::Keyframes) {
        auto k = KeyframeAnimation::animationWithKeyPath(ch.keyPath);
        std::vector<LayerValue> values;
        std::vector<double> times;
        // Works on a copy, so that the chosen starting value replaces the recorded one without
        // altering the collected change.
        Context::Change adjusted = ch;
        adjusted.from = from;
        keyframeValues(adjusted, values, times);
        k->setValues(values);
        k->setKeyTimes(times);
        k->setCalculationMode(calculationMode(options));
        p.values = values;
        p.keyTimes = times;
        anim = k;
      } else if (c.spring) {
        auto s = SpringAnimation::withDampingRatio(ch.keyPath, c.damping, c.velocity, duration);
        s->setFromValue(from);
        s->setToValue(ch.to);
        anim = s;
      } else {
        auto b = BasicAnimation::animationWithKeyPath(ch.keyPath);
        b->setFromValue(from);
        b->setToValue(ch.to);
        b->setTimingFunction(MediaTimingFunction::functionWithName(timingFunctionName(curve)));
        anim = b;
      }
      anim->setDuration(duration);
      anim->setRepeatCount(repeatCount);
      anim->setAutoreverses(autoreverses);
      // The layer's property already holds its end value, so filling backwards keeps the start
      // value showing until the delay is over.
      if (delay > 0) anim->setFillMode(kFillModeBackwards);
      std::string key = fromCurrent ? ch.keyPath : detail::freeKey(*layer, ch.keyPath);
      detail::addInternal(*layer, anim, key, how);
      p.layer = ch.layerRaw;
      p.view = ch.viewRaw;
      p.keyPath = ch.keyPath;
      p.from = from;
      p.to = ch.to;
      record.properties.push_back(std::move(p));
    }
  }

  std::optional<AnimationRecord> transitionRecord;
  if (c.transition && duration > 0) {
    if (auto view = c.transition->view.lock()) {
      transitionRecord = addTransition(view, c.transition->style, duration, delay, curve, how);
      // A pure transition is one event, so its details are folded into the main record. For
      // another kind of context, such as begin/commit with a transition set, a second record is
      // kept and written after the main one.
      if (c.kind == Context::Kind::Transition) {
        record.view = view.get();
        record.layer = &view->layer();
        record.name = transitionRecord->name;
        transitionRecord.reset();
      }
    }
  }

  // Nothing joined the group, because there were no changes, the layers are gone or the duration
  // is zero. A timed member stands in, so the completion still comes when the animation would have
  // ended: duration 0.2 with autoreverse, 3 repeats and a delay of 0.1 gives 0.4 * 3 + 0.1 = 1.3.
  if (group->pending == 0) {
    double cycle = autoreverses ? 2 * std::max(0.0, duration) : std::max(0.0, duration);
    double total = std::isinf(repeatCount) ? kForever : cycle * (repeatCount > 0 ? repeatCount : 1);
    detail::addTimedMember(group, delay + total);
  }
  if (c.kind == Context::Kind::BeginCommit && c.willStart) {
    auto willStart = c.willStart;
    std::string name = c.name;
    void* ctx = c.userContext;
    std::weak_ptr<void> delegate = c.delegate;
    bool hasDelegate = c.hasDelegate;
    // The start callback waits for the resolved delay. Everything it needs is captured by value,
    // and the delegate is checked again when it runs.
    RunLoop::main().postAfter(
        delay,
        [willStart, name, ctx, delegate, hasDelegate] {
          if (!hasDelegate || !delegate.expired()) willStart(name, ctx);
        },
        RunLoop::Mode::Common);
  }
  // Must come after the last member has been added to the group.
  detail::seal(group);
  if (amend) amend(record);
  AnimationRecorder::shared().add(std::move(record));
  if (transitionRecord) {
    if (amend) amend(*transitionRecord);
    AnimationRecorder::shared().add(std::move(*transitionRecord));
  }
}

void runBlock(std::unique_ptr<Context> made, const ViewAnimation::Animations& animations) {
  Context& c = push(std::move(made));
  if (animations) animations();
  // Has to happen before the pop, while the context still collects, or the frames set by layout
  // would not be animated.
  if (c.options & kLayoutSubviews) layoutChangedViews(c);
  auto done = pop(c);
  if (done) commit(*done);
}

}  // namespace

// ---- blocks ----

void ViewAnimation::animateWithDuration(double duration, Animations animations, Completion completion) {
  animateWithDuration(duration, 0, 0, std::move(animations), std::move(completion));
}

void ViewAnimation::animateWithDuration(double duration, double delay, unsigned options, Animations animations,
                                        Completion completion) {
  auto c = std::make_unique<Context>();
  c->kind = Context::Kind::Block;
  c->duration = duration;
  c->delay = delay;
  c->options = options;
  // The curve is a two-bit number from bit 16 of the options, so the cast value lies between 0 and
  // 3.
  c->curve = static_cast<AnimationCurve>((options >> 16) & 3u);
  c->completion = std::move(completion);
  runBlock(std::move(c), animations);
}

void ViewAnimation::animateWithDuration(double duration, double delay, double dampingRatio, double initialVelocity,
                                        unsigned options, Animations animations, Completion completion) {
  auto c = std::make_unique<Context>();
  c->kind = Context::Kind::Block;
  c->duration = duration;
  c->delay = delay;
  c->options = options;
  c->curve = static_cast<AnimationCurve>((options >> 16) & 3u);
  c->spring = true;
  c->damping = dampingRatio;
  c->velocity = initialVelocity;
  c->completion = std::move(completion);
  runBlock(std::move(c), animations);
}

void ViewAnimation::animateKeyframesWithDuration(double duration, double delay, unsigned options,
                                                 Animations animations, Completion completion) {
  auto c = std::make_unique<Context>();
  c->kind = Context::Kind::Keyframes;
  c->duration = duration;
  c->delay = delay;
  c->options = options;
  // The curve bits in the options are not read for keyframes; the pacing between key times comes
  // from the calculation mode.
  c->curve = AnimationCurve::Linear;
  c->completion = std::move(completion);
  runBlock(std::move(c), animations);
}

void ViewAnimation::addKeyframeWithRelativeStartTime(double frameStartTime, double relativeDuration,
                                                     Animations animations) {
  Context* keyframes = nullptr;
  auto& st = state().stack;
  // Uses the innermost keyframe context, even if blocks of another kind have been opened inside
  // it.
  for (auto it = st.rbegin(); it != st.rend(); ++it)
    if ((*it)->kind == Context::Kind::Keyframes) {
      keyframes = it->get();
      break;
    }
  if (!keyframes) {
    APP_LOG("ui", "a keyframe outside a keyframe animation block runs without animation");
    if (animations) animations();
    return;
  }
  // The earlier frame is saved and put back, so changes made after a nested keyframe belong to the
  // outer one again.
  auto before = keyframes->frame;
  keyframes->frame = std::make_pair(frameStartTime, relativeDuration);
  if (animations) animations();
  keyframes->frame = before;
}

// ---- transitions ----

void ViewAnimation::transitionWithView(const std::shared_ptr<View>& view, double duration, unsigned options,
                                       Animations animations, Completion completion) {
  auto c = std::make_unique<Context>();
  c->kind = Context::Kind::Transition;
  c->duration = duration;
  c->options = options;
  c->independent = true;
  c->curve = static_cast<AnimationCurve>((options >> 16) & 3u);
  c->completion = std::move(completion);
  // With a null view no transition is requested, but the closure still runs and the completion is
  // still called.
  if (view) c->transition = Context::TransitionRequest{options, view};
  runBlock(std::move(c), animations);
}

void ViewAnimation::transitionFromView(const std::shared_ptr<View>& fromView, const std::shared_ptr<View>& toView,
                                       double duration, unsigned options, Completion completion) {
  detail::ensureInstalled();
  // Read before the swap, since removing the view would lose its superview. The container is what
  // the transition is applied to.
  std::shared_ptr<View> container = fromView ? fromView->superview() : nullptr;
  {
    // The swap itself is not animated property by property.
    detail::Suppress quiet;
    if (options & kShowHideTransitionViews) {
      if (fromView) fromView->setHidden(true);
      if (toView) toView->setHidden(false);
    } else if (container && toView) {
      // The new view goes in while the old one is still there to mark the position; only then is
      // the old one removed. A non-null container implies that fromView is non-null.
      if (toView->superview() != container) container->insertSubviewAbove(toView, fromView);
      fromView->removeFromSuperview();
    }
  }
  auto c = std::make_unique<Context>();
  c->kind = Context::Kind::Transition;
  c->duration = duration;
  c->options = options;
  c->independent = true;
  c->curve = static_cast<AnimationCurve>((options >> 16) & 3u);
  c->completion = std::move(completion);
  if (container) c->transition = Context::TransitionRequest{options, container};
  // Pushed and popped at once with no closure between: this only links the context to an enclosing
  // block, so that its delay is counted.
  Context& ref = push(std::move(c));
  auto done = pop(ref);
  // The record names both views.
  commit(*done, [&](AnimationRecord& r) {
    r.fromView = fromView.get();
    r.toView = toView.get();
    // Fills in what commit left empty when no transition was run, as with a zero duration or no
    // container.
    if (!r.view) r.view = container.get();
    if (r.name.empty()) r.name = transitionStyle(options).name;
  });
}

// ---- switches ----

void ViewAnimation::performWithoutAnimation(Animations actions) {
  // As on the platform: animations are off for everything inside, nested blocks included.
  bool before = state().enabled;
  state().enabled = false;
  if (actions) actions();
  state().enabled = before;
}

void ViewAnimation::setAnimationsEnabled(bool enabled) { state().enabled = enabled; }
bool ViewAnimation::areAnimationsEnabled() { return state().enabled; }

// ---- begin/commit ----

void ViewAnimation::beginAnimations(const std::string& animationID, void* context) {
  auto c = std::make_unique<Context>();
  c->kind = Context::Kind::BeginCommit;
  c->name = animationID;
  c->userContext = context;
  c->duration = 0.2;
  push(std::move(c));
}

void ViewAnimation::commitAnimations() {
  auto& st = state().stack;
  // Commits the innermost begin/commit context, so nested pairs close from the inside out. Without
  // one the call is just logged.
  for (auto it = st.rbegin(); it != st.rend(); ++it) {
    if ((*it)->kind == Context::Kind::BeginCommit) {
      Context& c = **it;
      auto done = pop(c);
      if (done) commit(*done);
      return;
    }
  }
  APP_LOG("ui", "commitAnimations without beginAnimations");
}

// Also marks the duration as chosen, so an enclosing block no longer replaces it. This works
// inside a block as well, as the setters apply to the top context of whatever kind.
void ViewAnimation::setAnimationDuration(double duration) {
  if (auto* c = settingsContext()) {
    c->duration = duration;
    c->durationOverridden = true;
  }
}

void ViewAnimation::setAnimationDelay(double delay) {
  if (auto* c = settingsContext()) c->delay = delay;
}

void ViewAnimation::setAnimationCurve(AnimationCurve curve) {
  if (auto* c = settingsContext()) {
    c->curve = curve;
    c->curveOverridden = true;
  }
}

void ViewAnimation::setAnimationRepeatCount(double repeatCount) {
  if (auto* c = settingsContext()) c->repeatCount = repeatCount;
}

void ViewAnimation::setAnimationRepeatAutoreverses(bool autoreverses) {
  if (auto* c = settingsContext()) c->autoreverses = autoreverses;
}

void ViewAnimation::setAnimationBeginsFromCurrentState(bool fromCurrentState) {
  if (auto* c = settingsContext()) c->fromCurrentState = fromCurrentState;
}

void ViewAnimation::setAnimationDelegate(const std::shared_ptr<void>& delegate) {
  if (auto* c = settingsContext()) {
    // Passing null returns to having no delegate, and the callbacks then run unconditionally. The
    // delegate is held weakly and isn't kept alive by the animation.
    c->hasDelegate = delegate != nullptr;
    c->delegate = delegate;
  }
}

void ViewAnimation::setAnimationWillStartSelector(WillStart willStart) {
  if (auto* c = settingsContext()) c->willStart = std::move(willStart);
}

void ViewAnimation::setAnimationDidStopSelector(DidStop didStop) {
  if (auto* c = settingsContext()) c->didStop = std::move(didStop);
}

void ViewAnimation::setAnimationTransition(AnimationTransition transition, const std::shared_ptr<View>& view, bool) {
  auto* c = settingsContext();
  // A null view or None is ignored and leaves an earlier request in place. A context holds one
  // request, so a later valid call replaces it.
  if (!c || !view || transition == AnimationTransition::None) return;
  c->transition = Context::TransitionRequest{transitionOption(transition), view};
}

// Gives the duration after inheritance, not the one written on the innermost block, and 0 outside
// an animation. A transition alone doesn't count.
double ViewAnimation::inheritedAnimationDuration() {
  auto* c = enclosingAnimationContext();
  return c ? c->resolvedDuration() : 0;
}

}  // namespace platform::ui
