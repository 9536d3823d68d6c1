// The engine: runs every animation added to a layer on the run loop's clock,
// keeps the open transactions, and answers the view animation code.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace animation_detail {
struct Access {
  // The engine holds the delegate while the animation runs; the animation
  // keeps only a weak reference from then on.
  static std::shared_ptr<AnimationDelegate> takeDelegate(Animation& a) {
    // The strong reference is copied out before it is reset, so the delegate stays alive across
    // the handover. After this the engine's entry is what keeps it alive, until the stop is
    // reported or the entry is dropped.
    auto d = a.delegate();
    a.delegateStrong_.reset();
    a.delegateWeak_ = d;
    return d;
  }
  static void dropDelegate(Animation& a) {
    a.delegateStrong_.reset();
    a.delegateWeak_.reset();
  }
};
}  // namespace animation_detail

namespace animation_detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Completions are scheduled this much early so that rounding in sums of
// durations does not push them past the instant a test advances to.
constexpr double kClockSlack = 1e-9;

// One running item: an animation on a layer, or a timed member, which has no layer, original,
// snapshot or delegate and just holds a completion group open until endAt. Times are on the main
// run loop's clock, and an infinite endAt means no end is scheduled.
struct Entry {
  std::weak_ptr<Layer> layer;
  const Layer* layerRaw = nullptr;  // identity only; null for a timed member
  std::string key;
  std::shared_ptr<Animation> original;
  std::shared_ptr<Animation> snapshot;  // what was added, for the presentation
  std::shared_ptr<AnimationDelegate> delegate;
  double startAt = 0;
  double rate = 1;
  double endAt = kInfinity;
  // Set once, by whichever of complete, stopCut or dropSilently comes first; the others then leave
  // the entry alone, so a stop is reported at most once. An entry can be stopped and still listed
  // when its animation is not removed on completion.
  bool stopped = false;
  bool blocksInteraction = false;
  // Each group here has this entry counted in its pending. Whoever clears the list must first take
  // that count back.
  std::vector<std::shared_ptr<CompletionGroup>> groups;
  // Zero means nothing is scheduled.
  RunLoop::WorkId startWork = 0;
  RunLoop::WorkId endWork = 0;
};

// One open transaction. An empty optional means the value was not set at this level, so the
// getters look further out. The group counts the animations added while the transaction is open.
struct Txn {
  bool implicit = false;
  std::optional<double> duration;
  std::optional<bool> disableActions;
  // Needed beside timing because null is a value that can be set: a null set here hides the
  // function of an outer transaction.
  bool timingSet = false;
  std::shared_ptr<MediaTimingFunction> timing;
  std::function<void()> completion;
  std::shared_ptr<CompletionGroup> group = std::make_shared<CompletionGroup>();
};

struct Engine {
  std::atomic<bool> installed{false};
  std::mutex installing;
  std::vector<std::shared_ptr<Entry>> entries;
  std::vector<ChangeSink*> sinks;
  // A depth, not a flag, so that nested Suppress objects work; onChange ignores changes while it
  // is above zero.
  int suppress = 0;
  // Together with internal, this tells onAdded which animation is being added through addInternal.
  // Both are set just around that call.
  const Animation* internalAnimation = nullptr;
  const InternalAdd* internal = nullptr;
  // The entry that complete is removing from its layer right now, so that onRemoved does not take
  // the removal for a cut.
  const Entry* completing = nullptr;
  std::vector<Txn> txns;
  int observerToken = 0;  // the address identifies the background observer
};

Engine& engine() {
  // Allocated once and not deleted, so references to the engine stay valid. The function given to
  // ProcessServices::add empties it instead: scheduled work is cancelled, and waiting delegates
  // and groups get no report.
  static Engine* e = [] {
    auto* en = new Engine();
    ProcessServices::add([en] {
      for (auto& entry : en->entries) {
        if (entry->startWork) RunLoop::main().cancel(entry->startWork);
        if (entry->endWork) RunLoop::main().cancel(entry->endWork);
      }
      // Moved aside so that the entries, and whatever they own, are released at the end of this
      // function, after the other state has been reset.
      auto old = std::move(en->entries);
      en->entries.clear();
      en->sinks.clear();
      en->suppress = 0;
      en->internalAnimation = nullptr;
      en->internal = nullptr;
      en->completing = nullptr;
      en->txns.clear();
      en->installed = false;
    });
    return en;
  }();
  return *e;
}

void eraseEntry(const std::shared_ptr<Entry>& entry) {
  auto& v = engine().entries;
  v.erase(std::remove(v.begin(), v.end(), entry), v.end());
}

void cancelWork(Entry& entry) {
  if (entry.startWork) RunLoop::main().cancel(entry.startWork);
  if (entry.endWork) RunLoop::main().cancel(entry.endWork);
  entry.startWork = entry.endWork = 0;
}

// A group reports once, and only when it is sealed and has nothing pending. The fired flag is set
// and done is moved out before the call, so a callback that comes back here for the same group
// finds it already spent.
void maybeFire(const std::shared_ptr<CompletionGroup>& g) {
  if (!g->sealed || g->pending > 0 || g->fired) return;
  g->fired = true;
  auto done = std::move(g->done);
  g->done = nullptr;
  if (done) done(g->allFinished);
}

// Tells the delegate and the groups that an entry stopped.
void deliverStop(const std::shared_ptr<Entry>& entry, bool finished) {
  // Moved out first, so the entry no longer holds the delegate while the delegate's own code runs.
  // The delegate hears of the stop before any group does.
  auto delegate = std::move(entry->delegate);
  entry->delegate.reset();
  if (delegate && entry->original) delegate->animationDidStop(*entry->original, finished);
  for (auto& g : entry->groups) {
    --g->pending;
    if (!finished) g->allFinished = false;
    maybeFire(g);
  }
  entry->groups.clear();
}

// The entry is cut short: the reports come on the next turn of the run loop.
void stopCut(const std::shared_ptr<Entry>& entry) {
  if (entry->stopped) return;
  // Marked and cancelled at once, though the report is posted: no start or normal end can slip in
  // before it. The posted block holds the entry, which may already be off the list.
  entry->stopped = true;
  cancelWork(*entry);
  RunLoop::main().post([entry] { deliverStop(entry, false); });
}

// Normal end, reached from the scheduled end work. An animation that stays after completion keeps
// its entry, so onPresent goes on applying it and onRemoved can still find it later; its stop is
// reported now all the same.
void complete(const std::shared_ptr<Entry>& entry) {
  auto& e = engine();
  if (entry->stopped) return;
  entry->stopped = true;
  entry->endWork = 0;
  if (!entry->original || entry->original->isRemovedOnCompletion()) {
    if (auto layer = entry->layer.lock()) {
      // Saved and restored rather than cleared, so that a completion nested inside the removal
      // leaves the outer one marked.
      const Entry* before = e.completing;
      e.completing = entry.get();
      layer->removeAnimation(entry->original);
      e.completing = before;
    }
    eraseEntry(entry);
  }
  deliverStop(entry, true);
}

void schedule(const std::shared_ptr<Entry>& entry) {
  auto& loop = RunLoop::main();
  double now = loop.now();
  // The scheduled blocks hold the entry weakly, so waiting work does not keep an erased entry
  // alive.
  std::weak_ptr<Entry> weak = entry;
  // Start work serves the delegate alone. Without a delegate there is nothing to do at startAt,
  // since the presentation is computed from the clock.
  if (entry->delegate) {
    entry->startWork = loop.postAfter(
        std::max(0.0, entry->startAt - now),
        [weak] {
          auto en = weak.lock();
          if (!en || en->stopped) return;
          en->startWork = 0;
          if (auto d = en->delegate) d->animationDidStart(*en->original);
        },
        RunLoop::Mode::Common);
  }
  if (std::isfinite(entry->endAt)) {
    entry->endWork = loop.postAfter(
        std::max(0.0, entry->endAt - now - kClockSlack),
        [weak] {
          if (auto en = weak.lock()) complete(en);
        },
        RunLoop::Mode::Common);
  }
}

// Matches whole keys, so "position" passes while "position.x" does not.
bool isAnimatableKey(const std::string& key) {
  static const std::set<std::string> keys = {
      "position",    "bounds",       "anchorPoint",  "zPosition",     "transform",     "sublayerTransform",
      "opacity",     "backgroundColor", "cornerRadius", "borderWidth", "borderColor",   "shadowColor",
      "shadowOpacity", "shadowOffset", "shadowRadius", "shadowPath",   "contentsRect",  "colors",
      "locations",   "startPoint",   "endPoint",     "path",          "fillColor",     "strokeColor",
      "lineWidth",   "strokeStart",  "strokeEnd",    "lineDashPhase", "miterLimit",
  };
  return keys.count(key) != 0;
}

// Gives the part before the first dot: "transform.scale.x" becomes "transform". Without a dot,
// find returns npos and substr keeps the whole string.
std::string rootOf(const std::string& keyPath) { return keyPath.substr(0, keyPath.find('.')); }

AnimationRecord::Property propertyOf(const Layer& layer, const PropertyAnimation& a) {
  AnimationRecord::Property p;
  p.layer = &layer;
  p.view = layer.delegateView();
  p.keyPath = a.keyPath();
  if (auto b = dynamic_cast<const BasicAnimation*>(&a)) {
    p.from = b->fromValue();
    p.to = b->toValue();
    p.by = b->byValue();
  }
  if (auto k = dynamic_cast<const KeyframeAnimation*>(&a)) {
    p.values = k->values();
    p.keyTimes = k->keyTimes();
    // The ends of a keyframe list stand in as from and to, so values 0, 5, 3 are recorded as from
    // 0 to 3.
    if (!p.values.empty()) {
      p.from = p.values.front();
      p.to = p.values.back();
    }
  }
  return p;
}

void recordLayerAnimation(const Layer& layer, const std::string& key, const Animation& a, const Entry& entry,
                          AnimationRecord::Kind kind) {
  AnimationRecord r;
  r.kind = kind;
  r.key = key;
  r.layer = &layer;
  r.view = layer.delegateView();
  r.time = RunLoop::main().now();
  r.duration = a.effectiveDuration();
  // A start time already in the past is recorded as no delay.
  r.delay = std::max(0.0, entry.startAt - r.time);
  r.timing = a.timingFunction() ? a.timingFunction()->describe() : std::string(kMediaTimingFunctionLinear);
  r.repeatCount = a.repeatCount();
  r.repeatDuration = a.repeatDuration();
  r.autoreverses = a.autoreverses();
  r.fillMode = a.fillMode();
  r.removedOnCompletion = a.isRemovedOnCompletion();
  r.speed = entry.rate * a.speed();
  if (auto s = dynamic_cast<const SpringAnimation*>(&a)) {
    r.timing = "spring";
    r.damping = s->damping();
    r.velocity = s->initialVelocity();
  }
  if (auto p = dynamic_cast<const PropertyAnimation*>(&a)) {
    r.cumulative = p->isCumulative();
    r.properties.push_back(propertyOf(layer, *p));
  }
  // Looks at direct children only: a group inside a group adds no properties to the record.
  if (auto g = dynamic_cast<const AnimationGroup*>(&a))
    for (const auto& child : g->animations())
      if (auto p = dynamic_cast<const PropertyAnimation*>(child.get())) r.properties.push_back(propertyOf(layer, *p));
  if (auto t = dynamic_cast<const Transition*>(&a)) r.name = t->type() + (t->subtype().empty() ? "" : "/" + t->subtype());
  AnimationRecorder::shared().add(std::move(r));
}

AnimationRecord::Kind kindOf(const Animation& a) {
  if (dynamic_cast<const SpringAnimation*>(&a)) return AnimationRecord::Kind::LayerSpring;
  if (dynamic_cast<const KeyframeAnimation*>(&a)) return AnimationRecord::Kind::Keyframe;
  if (dynamic_cast<const AnimationGroup*>(&a)) return AnimationRecord::Kind::Group;
  if (dynamic_cast<const Transition*>(&a)) return AnimationRecord::Kind::LayerTransition;
  return AnimationRecord::Kind::Basic;
}

// ---- hooks ----

void onAdded(Layer& layer, const std::string& key, const std::shared_ptr<Animation>& anim) {
  auto& e = engine();
  // Non-null only for the very animation passed to addInternal. If other code adds a different
  // animation during that call, the pointers differ and it is treated as an ordinary add.
  const InternalAdd* how = e.internalAnimation == anim.get() ? e.internal : nullptr;
  auto entry = std::make_shared<Entry>();
  entry->layer = layer.weak_from_this();
  entry->layerRaw = &layer;
  entry->key = key;
  entry->original = anim;
  // The copy is taken at the moment of adding, so later changes to the caller's object do not
  // alter what is presented. The copy's delegate references are dropped because the entry holds
  // the delegate itself.
  entry->snapshot = anim->copy();
  Access::dropDelegate(*entry->snapshot);
  entry->delegate = Access::takeDelegate(*anim);
  // Sampled once. A layer speed changed later does not affect the timing of animations already
  // running.
  entry->rate = effectiveSpeed(layer);
  double now = RunLoop::main().now();
  // Delay and duration are in layer time and are divided by the rate to get run loop time. At rate
  // 2, a delay of 1 starts the animation 0.5 after now, and an active duration of 3 ends it 1.5
  // later. For ordinary adds, a positive beginTime is taken as an absolute time on the run loop's
  // clock.
  if (how) entry->startAt = now + (entry->rate > 0 ? how->delay / entry->rate : 0);
  else entry->startAt = anim->beginTime() > 0 ? anim->beginTime() : now;
  double active = anim->activeDuration();
  // With a rate of zero or less, or an endless animation, no end comes by itself; the entry then
  // lasts until it is removed.
  entry->endAt = entry->rate > 0 && std::isfinite(active) ? entry->startAt + active / entry->rate : kInfinity;
  entry->blocksInteraction = how && how->blocksInteraction;
  if (how && how->group) entry->groups.push_back(how->group);
  // The animation counts in all open transactions, not just the innermost, so an outer completion
  // also waits for animations added in an inner one.
  for (auto& t : e.txns) entry->groups.push_back(t.group);
  for (auto& g : entry->groups) ++g->pending;
  e.entries.push_back(entry);
  // Internal adds are not recorded here; addImplicit, for one, writes its own record with its own
  // kind before adding.
  if (!how) recordLayerAnimation(layer, key, *anim, *entry, kindOf(*anim));
  schedule(entry);
}

// The layer is being destroyed: its animations end without a report, and the
// blocks and transactions waiting for them are given up.
void dropSilently(const std::shared_ptr<Entry>& entry) {
  entry->stopped = true;
  cancelWork(*entry);
  entry->delegate.reset();
  for (auto& g : entry->groups) {
    --g->pending;
    // Giving up one member gives up the whole group: even if other members finish normally,
    // maybeFire stops at the fired flag.
    g->fired = true;
    g->done = nullptr;
  }
  entry->groups.clear();
}

void onRemoved(Layer& layer, const std::string&, const std::shared_ptr<Animation>& anim) {
  auto& e = engine();
  std::shared_ptr<Entry> found;
  for (auto& entry : e.entries)
    if (entry->layerRaw == &layer && entry->original == anim) {
      found = entry;
      break;
    }
  // During a normal end, complete erases the entry and reports it as finished, so this hook must
  // stay out of the way.
  if (!found || found.get() == e.completing) return;
  eraseEntry(found);
  // weak_from_this has already expired while a layer's destructor runs. No later report may refer
  // to such a layer, hence the silent path.
  if (layer.weak_from_this().expired()) dropSilently(found);
  else stopCut(found);
}

void onPresent(const Layer& model, Layer& presentation) {
  auto& e = engine();
  // Applying a snapshot sets properties on the presentation layer. With changes suppressed, those
  // sets cannot start implicit animations through onChange.
  Suppress quiet;
  double now = RunLoop::main().now();
  auto list = e.entries;
  // Entries are applied in the order they were added, so for the same property a later animation
  // wins over an earlier one. The elapsed time is turned back into layer time: 0.5 after startAt
  // at rate 2 is 1. It is negative before the start.
  for (auto& entry : list)
    if (entry->layerRaw == &model && entry->snapshot) entry->snapshot->applyAt(presentation, (now - entry->startAt) * entry->rate);
}

void addImplicit(Layer& layer, const std::string& key, const LayerValue& from, const LayerValue& to) {
  double duration = Transaction::animationDuration();
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // durations.
  if (!(duration > 0)) return;
  auto anim = BasicAnimation::animationWithKeyPath(key);
  // If the property is already animating, the new animation starts from the value now on screen
  // rather than from the old model value, which avoids a jump.
  anim->setFromValue(presentationValueIfAnimating(layer, key, from));
  anim->setToValue(to);
  anim->setDuration(duration);
  auto timing = Transaction::animationTimingFunction();
  anim->setTimingFunction(timing ? timing : MediaTimingFunction::functionWithName(kMediaTimingFunctionDefault));
  AnimationRecord r;
  r.kind = AnimationRecord::Kind::Implicit;
  r.key = key;
  r.layer = &layer;
  r.time = RunLoop::main().now();
  r.duration = duration;
  r.timing = anim->timingFunction()->describe();
  r.speed = effectiveSpeed(layer);
  AnimationRecord::Property p;
  p.layer = &layer;
  p.keyPath = key;
  p.from = anim->fromValue();
  p.to = to;
  r.properties.push_back(p);
  AnimationRecorder::shared().add(std::move(r));
  addInternal(layer, anim, key, InternalAdd{});
}

void onChange(const LayerPropertyChange& change) {
  auto& e = engine();
  if (e.suppress > 0) return;
  if (!isAnimatableKey(change.keyPath)) return;
  if (Transaction::disableActions()) return;
  if (change.layer.delegateView()) {
    // Layers of views animate only inside view animation blocks.
    if (!e.sinks.empty()) e.sinks.back()->collect(change);
    return;
  }
  // Free-standing layers animate while code works with a transaction, once
  // they are part of a layer tree.
  if (e.txns.empty() || !change.layer.superlayer()) return;
  addImplicit(change.layer, change.keyPath, change.from, change.to);
}

bool interactionAllowed(const View& view) {
  const Layer* layer = &view.layer();
  // Checks the view's own layer, not those of its superviews. Entries that have stopped but are
  // still listed no longer block.
  for (const auto& entry : engine().entries)
    if (entry->layerRaw == layer && entry->blocksInteraction && !entry->stopped) return false;
  return true;
}

void onBackground() {
  // The system takes every animation away from an application that leaves the screen.
  auto list = engine().entries;
  std::vector<std::shared_ptr<Layer>> layers;
  for (auto& entry : list) {
    auto layer = entry->layer.lock();
    if (layer) {
      // Layers are gathered first, without duplicates, and held strongly, because removing
      // animations changes the engine's list and could release a layer.
      if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
    } else {
      // Timed members land here too, as they have no layer to lock. They are cut, so their groups
      // learn that not everything finished.
      eraseEntry(entry);
      stopCut(entry);
    }
  }
  for (auto& layer : layers) layer->removeAllAnimations();
}

// ---- transactions ----

Txn& innermostTxn() {
  auto& e = engine();
  if (e.txns.empty()) {
    Txn t;
    t.implicit = true;
    e.txns.push_back(std::move(t));
    RunLoop::main().post([] { Transaction::flush(); });
  }
  return e.txns.back();
}

void commitTxn(size_t index) {
  auto& e = engine();
  // Taken off the stack before sealing, so animations added from now on do not join it. Entries
  // still running share the group and keep it alive.
  Txn t = std::move(e.txns[index]);
  e.txns.erase(e.txns.begin() + static_cast<std::ptrdiff_t>(index));
  auto completion = std::move(t.completion);
  // The finished flag is ignored: a transaction's completion runs even when some of its animations
  // were cut short.
  t.group->done = [completion](bool) {
    if (completion) completion();
  };
  seal(t.group);
}

}  // namespace

void ensureInstalled() {
  auto& e = engine();
  // Fast path without the lock. The acquire here pairs with the release store at the end, so a
  // thread that sees true also sees the hooks in place; the second check under the lock stops two
  // threads from both installing.
  if (e.installed.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(e.installing);
  if (e.installed.load(std::memory_order_relaxed)) return;
  Layer::setPropertyChangeHook(onChange);
  Layer::setAnimationHooks({onAdded, onRemoved, onPresent});
  View::setInteractionFilter(interactionAllowed);
  auto& center = NotificationCenter::defaultCenter();
  // The reset in engine clears installed but leaves the observer registered. Removing it first
  // keeps a repeated install from handling the notification twice.
  center.removeObserver(&e.observerToken);
  center.addObserver(&e.observerToken, kApplicationDidEnterBackgroundNotification, nullptr,
                     [](const Notification&) { onBackground(); });
  e.installed.store(true, std::memory_order_release);
}

void pushChangeSink(ChangeSink* sink) { engine().sinks.push_back(sink); }

// Searches from the innermost sink, so if the same sink was pushed twice the latest push is
// removed. The base of the next reverse iterator is the forward iterator to the found element; an
// unknown sink is ignored.
void popChangeSink(ChangeSink* sink) {
  auto& v = engine().sinks;
  auto it = std::find(v.rbegin(), v.rend(), sink);
  if (it != v.rend()) v.erase(std::next(it).base());
}

// From here on the group may report, so done must be set and the members added beforehand. An
// empty group reports on a later turn, never inside this call; otherwise the last member's stop
// fires it.
void seal(const std::shared_ptr<CompletionGroup>& group) {
  group->sealed = true;
  if (group->pending <= 0) RunLoop::main().post([group] { maybeFire(group); });
}

void addInternal(Layer& layer, const std::shared_ptr<Animation>& animation, const std::string& key,
                 const InternalAdd& how) {
  ensureInstalled();
  auto& e = engine();
  // The previous pair is restored afterwards, so internal adds can nest. Only a pointer to how is
  // kept, and only for the length of this call, which lets callers pass a temporary.
  const Animation* beforeAnim = e.internalAnimation;
  const InternalAdd* beforeHow = e.internal;
  e.internalAnimation = animation.get();
  e.internal = &how;
  layer.addAnimation(animation, key);
  e.internalAnimation = beforeAnim;
  e.internal = beforeHow;
}

void addTimedMember(const std::shared_ptr<CompletionGroup>& group, double seconds) {
  ensureInstalled();
  auto entry = std::make_shared<Entry>();
  double now = RunLoop::main().now();
  entry->startAt = now;
  // A negative length counts as zero. An infinite one gets no end work and holds the group open
  // until the entry is cut.
  entry->endAt = std::isfinite(seconds) ? now + std::max(0.0, seconds) : kInfinity;
  entry->groups.push_back(group);
  ++group->pending;
  engine().entries.push_back(entry);
  schedule(entry);
}

// Compares roots, so a running animation of "position.x" also counts for "position". Stopped
// entries still listed count as well, because they still shape the presentation. The fallback is
// returned if nothing matches or the presentation has no value for the path.
LayerValue presentationValueIfAnimating(const Layer& layer, const std::string& keyPath, const LayerValue& fallback) {
  std::string root = rootOf(keyPath);
  bool affected = false;
  for (const auto& entry : engine().entries) {
    if (entry->layerRaw != &layer || !entry->snapshot) continue;
    for (const auto& k : entry->snapshot->keyPaths())
      if (rootOf(k) == root) affected = true;
  }
  if (!affected) return fallback;
  auto presentation = layer.presentationLayer();
  LayerValue v = valueForKeyPath(*presentation, keyPath);
  return std::holds_alternative<std::monostate>(v) ? fallback : v;
}

// Returns the path itself if unused, otherwise the first free numbered form: with "opacity" and
// "opacity-2" taken, the result is "opacity-3".
std::string freeKey(const Layer& layer, const std::string& keyPath) {
  if (!layer.animationForKey(keyPath)) return keyPath;
  for (int n = 2;; ++n) {
    std::string key = keyPath + "-" + std::to_string(n);
    if (!layer.animationForKey(key)) return key;
  }
}

// Multiplies the speeds from this layer up to the root: 2 under a superlayer at 0.5 gives 1. A
// single zero on the way makes the result zero, and onAdded then schedules no end.
double effectiveSpeed(const Layer& layer) {
  double rate = 1;
  for (const Layer* l = &layer; l;) {
    rate *= l->speed();
    auto s = l->superlayer();
    l = s.get();
  }
  return rate;
}

Suppress::Suppress() { ++engine().suppress; }
Suppress::~Suppress() { --engine().suppress; }

}  // namespace animation_detail

// Gives no value when the key has no animation, when no entry matches it, or when its phase is not
// active at this time.
std::optional<double> animationProgress(const Layer& layer, const std::string& key) {
  auto anim = layer.animationForKey(key);
  if (!anim) return std::nullopt;
  auto& e = animation_detail::engine();
  for (const auto& entry : e.entries) {
    if (entry->layerRaw != &layer || entry->original != anim) continue;
    double now = RunLoop::main().now();
    auto ph = entry->snapshot->phaseAt((now - entry->startAt) * entry->rate);
    if (!ph.active) return std::nullopt;
    double p = anim->timingFunction() ? anim->timingFunction()->evaluate(ph.progress) : ph.progress;
    // Maps the eased progress into the transition's own range: start 0.2, end 0.6 and progress 0.5
    // give 0.4.
    if (auto t = dynamic_cast<const Transition*>(anim.get()))
      p = t->startProgress() + (t->endProgress() - t->startProgress()) * p;
    return p;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Transactions

void Transaction::begin() {
  animation_detail::ensureInstalled();
  animation_detail::engine().txns.emplace_back();
}

void Transaction::commit() {
  auto& txns = animation_detail::engine().txns;
  // Searches from the top for the nearest explicit transaction. The implicit one is passed over,
  // as it is closed by flush.
  for (size_t i = txns.size(); i-- > 0;) {
    if (!txns[i].implicit) {
      animation_detail::commitTxn(i);
      return;
    }
  }
  APP_LOG("ui", "commit without a matching begin");
}

// Commits the implicit transaction if there is one, even when explicit ones are open above it;
// those stay open.
void Transaction::flush() {
  auto& txns = animation_detail::engine().txns;
  for (size_t i = 0; i < txns.size(); ++i) {
    if (txns[i].implicit) {
      animation_detail::commitTxn(i);
      return;
    }
  }
}

// The innermost transaction that set a duration decides, even if it set zero; 0.25 applies when
// none did.
double Transaction::animationDuration() {
  for (auto it = animation_detail::engine().txns.rbegin(); it != animation_detail::engine().txns.rend(); ++it)
    if (it->duration) return *it->duration;
  return 0.25;
}

void Transaction::setAnimationDuration(double d) {
  animation_detail::ensureInstalled();
  animation_detail::innermostTxn().duration = d;
}

// Null can mean that none was set or that null was set explicitly; addImplicit uses the default
// function in both cases.
std::shared_ptr<MediaTimingFunction> Transaction::animationTimingFunction() {
  for (auto it = animation_detail::engine().txns.rbegin(); it != animation_detail::engine().txns.rend(); ++it)
    if (it->timingSet) return it->timing;
  return nullptr;
}

void Transaction::setAnimationTimingFunction(std::shared_ptr<MediaTimingFunction> f) {
  animation_detail::ensureInstalled();
  auto& t = animation_detail::innermostTxn();
  t.timingSet = true;
  t.timing = std::move(f);
}

bool Transaction::disableActions() {
  // An inner false overrides an outer true, because the first level that set a value ends the
  // search.
  for (auto it = animation_detail::engine().txns.rbegin(); it != animation_detail::engine().txns.rend(); ++it)
    if (it->disableActions) return *it->disableActions;
  return false;
}

void Transaction::setDisableActions(bool disable) {
  animation_detail::ensureInstalled();
  animation_detail::innermostTxn().disableActions = disable;
}

std::function<void()> Transaction::completionBlock() {
  auto& txns = animation_detail::engine().txns;
  // Unlike the other getters, this one does not look outward: a completion belongs to its own
  // transaction alone.
  return txns.empty() ? nullptr : txns.back().completion;
}

// Outside any transaction this opens an implicit one, so the block then waits for animations added
// until that one is flushed.
void Transaction::setCompletionBlock(std::function<void()> block) {
  animation_detail::ensureInstalled();
  animation_detail::innermostTxn().completion = std::move(block);
}

}  // namespace platform::ui
