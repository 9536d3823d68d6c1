/*
 * Turns streams of touches into tap, long press, pan, swipe and pinch gestures by driving one
 * shared state machine. The subclasses' touch handlers measure the current touch set and ask for a
 * transition through setState, which checks the present state, the recognizers that have to fail
 * first and mayBegin. applyState then commits the change, tells the arbiter and the dependents,
 * and sends the actions. A start blocked by an undecided recognizer waits in pending_ until
 * dependencyFinished settles it. Measurements are kept in window coordinates and converted only
 * where a caller passes a view.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {
// Averages the whole set, lifted touches included, so a finger that has just ended still counts.
// Touches at (0, 0) and (10, 20) give (5, 10); an empty set gives (0, 0) instead of a division by
// zero.
Point centroid(const TouchSet& touches) {
  if (touches.empty()) return {};
  Point sum;
  for (auto& t : touches) sum = sum + t->locationInWindow();
  return sum * (1.0 / static_cast<double>(touches.size()));
}
// Handlers rely on this rather than on the size of the set, because the set can still hold touches
// that have ended or been cancelled.
size_t activeCount(const TouchSet& touches) {
  size_t n = 0;
  for (auto& t : touches)
    if (t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled) ++n;
  return n;
}
double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// A window vector in a view's coordinates.
Point vectorToView(Point v, const View* view) {
  if (!view) return v;
  // Converting both the zero point and the tip, then subtracting, cancels the view's offset and
  // leaves only scale and rotation. For an unscaled view at (100, 50), the vector (10, 0) becomes
  // (-90, -50) minus (-100, -50), which is (10, 0) again.
  Point a = view->convertPointFromView(Point{0, 0}, nullptr);
  Point b = view->convertPointFromView(v, nullptr);
  return b - a;
}
Point vectorFromView(Point v, const View* view) {
  if (!view) return v;
  Point a = view->convertPointToView(Point{0, 0}, nullptr);
  Point b = view->convertPointToView(v, nullptr);
  return b - a;
}
}  // namespace

GestureRecognizer::~GestureRecognizer() {
  for (auto id : scheduled_) RunLoop::main().cancel(id);
}

void GestureRecognizer::addTarget(const void* target, Action action) {
  if (action) actions_.emplace_back(target, std::move(action));
}

// A null target removes every action; otherwise all entries registered under that target go.
void GestureRecognizer::removeTarget(const void* target) {
  if (!target) {
    actions_.clear();
    return;
  }
  std::erase_if(actions_, [target](const auto& a) { return a.first == target; });
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A running gesture ends with Cancelled so that its targets hear of it. An undecided one with
  // touches fails, which releases recognizers waiting on it.
  if (!enabled) {
    if (state_ == State::Began || state_ == State::Changed) applyState(State::Cancelled);
    else if (state_ == State::Possible && !touches_.empty()) applyState(State::Failed);
    reset();
  }
}

// The two lists must stay in step: setState reads requiredToFail_ to decide whether to wait, and
// applyState walks dependents_ to end that wait. Both hold weak references, so neither recognizer
// keeps the other alive.
void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
  if (!other || other.get() == this) return;
  requiredToFail_.push_back(other);
  other->dependents_.push_back(weak_from_this());
}

Point GestureRecognizer::locationInView(const View* view) const {
  Point c = centroid(touches_);
  if (!view) return c;
  return view->convertPointFromView(c, nullptr);
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
  if (index >= touches_.size()) return {};
  return touches_[index]->locationInView(view);
}

// Writes state_ directly, so neither targets nor dependents are told. Callers that must report the
// end of a gesture go through applyState or setState first. Subclass versions call this one and
// then clear their own fields.
void GestureRecognizer::reset() {
  state_ = State::Possible;
  touches_.clear();
  pending_.reset();
  cancelScheduled();
  arbiter_.reset();
}

void GestureRecognizer::detachFromView() {
  // The cancellation is sent before view_ is cleared, so actions still run with the view attached.
  if (state_ == State::Began || state_ == State::Changed) applyState(State::Cancelled);
  reset();
  view_.reset();
}

void GestureRecognizer::schedule(double delay, std::function<void()> fn) {
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  // The work id is known only after postAfter returns, so a shared holder carries it into the
  // closure. The closure removes its id before calling fn, because setState in a dependent reads a
  // non-empty scheduled_ as still undecided. Callers capture a bare this in fn; the locked self
  // keeps the recognizer alive during the call.
  auto idHolder = std::make_shared<RunLoop::WorkId>(0);
  auto id = RunLoop::main().postAfter(delay, [weak, fn = std::move(fn), idHolder] {
    auto self = weak.lock();
    if (!self) return;
    std::erase(self->scheduled_, *idHolder);
    fn();
  });
  *idHolder = id;
  scheduled_.push_back(id);
}

void GestureRecognizer::cancelScheduled() {
  for (auto id : scheduled_) RunLoop::main().cancel(id);
  scheduled_.clear();
}

// A yes from either delegate is enough, and no answer counts as no. The arguments are swapped for
// the second call so that each delegate sees its own recognizer first.
bool GestureRecognizer::allowsSimultaneous(GestureRecognizer& other) {
  if (auto d = delegate())
    if (d->shouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other).value_or(false)) return true;
  if (auto d = other.delegate())
    if (d->shouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this).value_or(false)) return true;
  return false;
}

// The first refusal wins, and the arbiter is asked last, once the views and the delegate have
// agreed. A delegate that gives no answer counts as agreeing; a recognizer without a view cannot
// begin.
bool GestureRecognizer::mayBegin() {
  auto v = view();
  if (!v || !enabled_) return false;
  if (!v->gestureRecognizerShouldBegin(*this)) return false;
  // A control under the touches may keep its own gesture (a button keeps its tap).
  for (auto& t : touches_) {
    auto hit = t->view();
    if (hit && hit != v && !hit->gestureRecognizerShouldBegin(*this)) return false;
  }
  if (auto d = delegate())
    if (!d->gestureRecognizerShouldBegin(*this).value_or(true)) return false;
  if (auto w = arbiter_.lock())
    if (!w->recognizerMayBegin(*this)) return false;
  return true;
}

void GestureRecognizer::setState(State s) {
  // Repeated states are ignored except Changed, which has to send actions for each further move.
  if (s == state_ && s != State::Changed) return;
  // Failed and Cancelled are final until reset writes state_ directly.
  if (state_ == State::Failed || state_ == State::Cancelled) return;
  if (state_ == State::Ended && s != State::Possible) return;
  if (pending_) return;
  // Going from Possible straight to Ended also counts as a beginning, so a gesture recognized in
  // one step passes the same checks as one that starts with Began.
  bool beginning = state_ == State::Possible && (s == State::Began || s == State::Ended);
  if (beginning) {
    if (!enabled_) return;
    for (auto& w : requiredToFail_) {
      auto o = w.lock();
      if (!o) continue;
      if (o->state_ == State::Began || o->state_ == State::Changed || o->state_ == State::Ended) {
        applyState(State::Failed);
        return;
      }
      // Possible alone does not block: the other recognizer must have touches, queued work or a
      // waiting start of its own. A double tap between its taps has no finger down but still has
      // its timer queued, so a single tap that depends on it waits here.
      if (o->state_ == State::Possible && (!o->touches_.empty() || !o->scheduled_.empty() || o->pending_)) {
        pending_ = s;
        return;
      }
    }
    if (!mayBegin()) {
      applyState(State::Failed);
      return;
    }
  }
  applyState(s);
}

void GestureRecognizer::applyState(State s) {
  // Callbacks below may drop the last outside owner, so this reference keeps the recognizer alive
  // until the method returns.
  auto self = shared_from_this();
  State old = state_;
  state_ = s;
  bool recognised = old == State::Possible && (s == State::Began || s == State::Ended);
  if (recognised) {
    if (auto w = arbiter_.lock()) w->recognizerDidBegin(*this);
  }
  if (s == State::Failed || recognised) {
    // Iterates over a copy, since a dependent's actions may register further dependents.
    // Dependents are told on failure or first recognition; a later Cancelled needs no notice
    // because Began has already failed those that were waiting.
    auto deps = dependents_;
    for (auto& d : deps)
      if (auto dep = d.lock()) dep->dependencyFinished(*this, s == State::Failed);
  }
  // Failed sends nothing, so targets never hear of a gesture that did not start.
  if (s == State::Began || s == State::Changed || s == State::Ended || s == State::Cancelled) sendActions();
  if ((s == State::Ended || s == State::Cancelled || s == State::Failed) && activeCount(touches_) == 0 &&
      !arbiter_.lock()) {
    reset();
  }
}

// If the other recognizer succeeded, the waiting gesture fails. If it failed, the waiting start
// goes ahead once no other required recognizer is undecided: when a double tap times out, the
// single tap held in pending_ is applied from here.
void GestureRecognizer::dependencyFinished(GestureRecognizer& other, bool failed) {
  (void)other;
  if (!pending_) return;
  if (!failed) {
    pending_.reset();
    applyState(State::Failed);
    return;
  }
  for (auto& w : requiredToFail_) {
    auto o = w.lock();
    if (o && o.get() != &other && o->state_ == State::Possible &&
        (!o->touches_.empty() || !o->scheduled_.empty()))
      return;  // still waiting for another one
  }
  // pending_ is emptied before the state is applied, because setState ignores requests while it is
  // set.
  State s = *pending_;
  pending_.reset();
  // setState returned before asking mayBegin when it stored the start, so the question is put now.
  if (!mayBegin()) {
    applyState(State::Failed);
  } else {
    applyState(s);
  }
  // The fingers may have been lifted during the wait, so the finished recognizer is reset here
  // even when an arbiter is alive.
  if (activeCount(touches_) == 0 && (state_ == State::Ended || state_ == State::Failed)) reset();
}

void GestureRecognizer::sendActions() {
  // The copy lets an action add or remove targets during the loop; such changes take effect from
  // the next send.
  auto actions = actions_;
  for (auto& [target, action] : actions) action(*this);
}

void GestureRecognizer::touchesBegan(const TouchSet&, const Event*) {}
void GestureRecognizer::touchesMoved(const TouchSet&, const Event*) {}
void GestureRecognizer::touchesEnded(const TouchSet&, const Event*) {}
void GestureRecognizer::touchesCancelled(const TouchSet&, const Event*) {}

// ---- tap ----

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::initWithTarget(const void* target, Action action) {
  auto g = std::make_shared<TapGestureRecognizer>();
  g->addTarget(target, std::move(action));
  return g;
}

void TapGestureRecognizer::reset() {
  GestureRecognizer::reset();
  taps_ = 0;
  maxTouches_ = 0;
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event*) {
  // A new finger arrived in time, so the timeout started after the previous tap must not fail the
  // sequence.
  cancelScheduled();
  // Both counters are zero only for the first finger of a sequence, which fixes start_. Later
  // fingers and taps are measured against that point with four times the movement allowance.
  if (taps_ == 0 && maxTouches_ == 0) start_ = touches.front()->locationInWindow();
  else if (dist(touches.front()->locationInWindow(), start_) > kAllowableMovement * 4) {
    setState(State::Failed);
    return;
  }
  // Keeps the peak count, since the fingers of a two-finger tap may land and lift at different
  // moments.
  maxTouches_ = std::max(maxTouches_, static_cast<int>(activeCount(this->touches())));
  if (maxTouches_ > numberOfTouchesRequired) setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event*) {
  for (auto& t : touches)
    if (dist(t->locationInWindow(), start_) > kAllowableMovement) {
      setState(State::Failed);
      return;
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet&, const Event*) {
  if (activeCount(touches()) > 0) return;
  ++taps_;
  if (maxTouches_ != numberOfTouchesRequired) {
    setState(State::Failed);
    return;
  }
  // Only the finger count restarts for the next tap; taps_ stays above zero, so touchesBegan keeps
  // the original start_.
  maxTouches_ = 0;
  if (taps_ >= numberOfTapsRequired) {
    setState(Recognized);
    return;
  }
  // If no further tap comes in time, failing releases the dependents, and the explicit reset lets
  // the next touch start a new sequence even when applyState left the final state in place.
  schedule(kTapInterval, [this] {
    if (state() == State::Possible) {
      setState(State::Failed);
      reset();
    }
  });
}

void TapGestureRecognizer::touchesCancelled(const TouchSet&, const Event*) { setState(State::Failed); }

// ---- long press ----

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::initWithTarget(const void* target,
                                                                                      Action action) {
  auto g = std::make_shared<LongPressGestureRecognizer>();
  g->addTarget(target, std::move(action));
  return g;
}

void LongPressGestureRecognizer::reset() {
  GestureRecognizer::reset();
  timing_ = false;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event*) {
  size_t n = activeCount(touches());
  if (state() == State::Possible && n > static_cast<size_t>(numberOfTouchesRequired)) {
    setState(State::Failed);
    return;
  }
  // The timer starts once per sequence, when the required number of fingers is down. With two
  // required, the first finger starts nothing and the second sets start_ to the centre of both.
  if (n == static_cast<size_t>(numberOfTouchesRequired) && !timing_) {
    timing_ = true;
    start_ = centroid(touches());
    schedule(minimumPressDuration, [this] {
      // The press may have failed since the timer was queued, so the state is checked again.
      if (state() == State::Possible) setState(State::Began);
    });
  }
}

// Drift matters only before the press begins; afterwards each move is reported as Changed,
// whatever its distance.
void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event*) {
  if (state() == State::Possible) {
    if (dist(centroid(touches()), start_) > allowableMovement) setState(State::Failed);
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

// The first finger lifted ends the press, without waiting for the others. Lifting before the timer
// fires means failure.
void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event*) {
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet&, const Event*) {
  // Cancelled is for gestures whose targets have already seen Began; anything earlier simply
  // fails.
  if (state() == State::Began || state() == State::Changed) setState(State::Cancelled);
  else setState(State::Failed);
}

// ---- pan ----

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::initWithTarget(const void* target, Action action) {
  auto g = std::make_shared<PanGestureRecognizer>();
  g->addTarget(target, std::move(action));
  return g;
}

void PanGestureRecognizer::reset() {
  GestureRecognizer::reset();
  samples_.clear();
  offset_ = {};
  origin_ = {};
  ended_ = false;
  endVelocity_ = {};
}

void PanGestureRecognizer::record(Point location, double time) {
  samples_.push_back({location, time});
  // The 65th sample drops the oldest 32 and leaves 33, which bounds memory while keeping the
  // recent ones that velocity needs.
  if (samples_.size() > 64) samples_.erase(samples_.begin(), samples_.begin() + 32);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event*) {
  double now = touches.front()->timestamp();
  Point c = centroid(this->touches());
  // Translation is the last sample minus origin_. With origin_ at x = 0 and the last centre at 10,
  // a second finger that moves the centre to 30 shifts origin_ to 20, so the translation stays 10.
  if (samples_.empty()) {
    origin_ = c;
  } else {
    // Another finger: keep the translation continuous.
    origin_ = origin_ + (c - samples_.back().location);
  }
  record(c, now);
  if (state() == State::Possible && activeCount(this->touches()) > maximumNumberOfTouches) setState(State::Failed);
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event*) {
  double now = touches.front()->timestamp();
  Point c = centroid(this->touches());
  record(c, now);
  if (state() == State::Possible) {
    Point delta = c - origin_;
    // The distance is measured from origin_, which does not move on recognition, so the first
    // reported translation includes the hysteresis. shouldBeginForMovement is asked once that
    // distance is crossed, and a refusal fails the pan.
    if (activeCount(this->touches()) >= minimumNumberOfTouches && std::hypot(delta.x, delta.y) > kHysteresis) {
      if (shouldBeginForMovement(delta)) setState(State::Began);
      else setState(State::Failed);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event*) {
  double now = touches.front()->timestamp();
  Point c = centroid(this->touches());
  if (activeCount(this->touches()) > 0) {
    // The centre jumps when a lifted finger leaves the average, and origin_ moves by the same
    // jump. With fingers at x = 0 and 20, lifting the second takes the centre from 10 to 0 and
    // origin_ back by 10, so the translation is unchanged.
    TouchSet remaining;
    for (auto& t : this->touches())
      if (t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled) remaining.push_back(t);
    Point rc = centroid(remaining);
    origin_ = origin_ + (rc - c);
    record(rc, now);
    return;
  }
  record(c, now);
  if (state() == State::Began || state() == State::Changed) {
    // Taken before ended_ is set, since velocityInView returns endVelocity_ from then on, and
    // before setState, so that actions for Ended can read it. A null view keeps it in window
    // coordinates.
    endVelocity_ = velocityInView(nullptr);
    ended_ = true;
    setState(State::Ended);
  } else {
    setState(State::Failed);
  }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&, const Event*) {
  if (state() == State::Began || state() == State::Changed) setState(State::Cancelled);
  else setState(State::Failed);
}

Point PanGestureRecognizer::translationInView(const View* view) const {
  Point current = samples_.empty() ? origin_ : samples_.back().location;
  Point t = current - origin_;
  return vectorToView(t, view);
}

// Moves origin_ rather than the samples, so velocity is unaffected. Setting zero with the centre
// at x = 50 puts origin_ at 50, and a move to 53 then reads as 3.
void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
  Point current = samples_.empty() ? origin_ : samples_.back().location;
  origin_ = current - vectorFromView(translation, view);
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
  if (ended_) return vectorToView(endVelocity_, view);
  if (samples_.size() < 2) return {};
  const Sample& last = samples_.back();
  const Sample* from = nullptr;
  // Picks the oldest sample within the last 0.1 seconds, with a tiny tolerance for rounding. With
  // the last sample at 1.00 and others at 0.85, 0.92 and 0.96, it takes 0.92; 16 points over 0.08
  // seconds give 200 per second.
  for (const auto& s : samples_) {
    if (s.time < last.time && last.time - s.time <= 0.1 + 1e-9) {
      from = &s;
      break;
    }
  }
  // After a longer gap between samples, falls back to the newest one with an earlier time. If all
  // times are equal the result is zero, which avoids dividing by zero.
  if (!from) {
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it)
      if (it->time < last.time) {
        from = &*it;
        break;
      }
  }
  if (!from) return {};
  double dt = last.time - from->time;
  Point v{(last.location.x - from->location.x) / dt, (last.location.y - from->location.y) / dt};
  return vectorToView(v, view);
}

// ---- swipe ----

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::initWithTarget(const void* target, Action action) {
  auto g = std::make_shared<SwipeGestureRecognizer>();
  g->addTarget(target, std::move(action));
  return g;
}

void SwipeGestureRecognizer::reset() {
  GestureRecognizer::reset();
  startTime_ = 0;
}

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches, const Event*) {
  if (activeCount(this->touches()) > static_cast<size_t>(numberOfTouchesRequired)) {
    setState(State::Failed);
    return;
  }
  // Each permitted finger that lands restarts both the distance and the time limit.
  start_ = centroid(this->touches());
  startTime_ = touches.front()->timestamp();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet& touches, const Event*) {
  if (state() != State::Possible) return;
  if (touches.front()->timestamp() - startTime_ > kMaximumDuration) {
    setState(State::Failed);
    return;
  }
  if (activeCount(this->touches()) != static_cast<size_t>(numberOfTouchesRequired)) return;
  Point d = centroid(this->touches()) - start_;
  // The first argument is the signed distance in the wanted direction, and the sideways drift may
  // be at most half of it: 80 along allows 40 across, about 27 degrees.
  auto along = [&](double primary, double secondary) {
    return primary >= kMinimumDistance && std::fabs(secondary) <= primary * 0.5;
  };
  // direction is a bit mask, so one recognizer can accept several directions; y grows downwards.
  if (((direction & Right) && along(d.x, d.y)) || ((direction & Left) && along(-d.x, d.y)) ||
      ((direction & Down) && along(d.y, d.x)) || ((direction & Up) && along(-d.y, d.x)))
    setState(Recognized);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event*) {
  if (state() == State::Possible && activeCount(touches()) == 0) setState(State::Failed);
}

void SwipeGestureRecognizer::touchesCancelled(const TouchSet&, const Event*) { setState(State::Failed); }

// ---- pinch ----

std::shared_ptr<PinchGestureRecognizer> PinchGestureRecognizer::initWithTarget(const void* target, Action action) {
  auto g = std::make_shared<PinchGestureRecognizer>();
  g->addTarget(target, std::move(action));
  return g;
}

void PinchGestureRecognizer::reset() {
  GestureRecognizer::reset();
  startDistance_ = 0;
  base_ = 1;
  scale_ = 1;
  velocity_ = 0;
  lastScale_ = 1;
  lastTime_ = 0;
}

// Uses the first two active touches and gives 0 when there are fewer, which touchesMoved treats as
// having no baseline.
double PinchGestureRecognizer::distance() const {
  TouchSet active;
  for (auto& t : touches())
    if (t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled) active.push_back(t);
  if (active.size() < 2) return 0;
  return dist(active[0]->locationInWindow(), active[1]->locationInWindow());
}

// Measures the fingers again so that later moves multiply from s: after setScale(1) at a distance
// of 200, moving to 300 gives 1.5.
void PinchGestureRecognizer::setScale(double s) {
  base_ = s;
  scale_ = s;
  startDistance_ = distance();
}

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const Event*) {
  // Exactly two, so a third finger does not disturb the baseline. base_ takes over the current
  // scale_, so scaling continues from it.
  if (activeCount(this->touches()) == 2) {
    startDistance_ = distance();
    base_ = scale_;
    lastTime_ = touches.front()->timestamp();
    lastScale_ = scale_;
  }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet& touches, const Event*) {
  if (activeCount(this->touches()) < 2 || startDistance_ <= 0) return;
  double d = distance();
  double now = touches.front()->timestamp();
  if (state() == State::Possible) {
    if (std::fabs(d - startDistance_) <= kHysteresis) return;
  }
  // The ratio uses the full distance from the start, hysteresis included: from 100 to 120 with a
  // base of 1 gives 1.2.
  scale_ = base_ * d / startDistance_;
  // Moves with the same timestamp keep the previous velocity instead of dividing by zero.
  if (now > lastTime_) velocity_ = (scale_ - lastScale_) / (now - lastTime_);
  lastScale_ = scale_;
  lastTime_ = now;
  if (state() == State::Possible) setState(State::Began);
  else if (state() == State::Began || state() == State::Changed) setState(State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event*) {
  // The pinch goes on while two fingers remain. If it never began and one finger is still down, it
  // stays Possible, so another finger can start it.
  if (activeCount(touches()) >= 2) return;
  if (state() == State::Began || state() == State::Changed) setState(State::Ended);
  else if (activeCount(touches()) == 0) setState(State::Failed);
}

void PinchGestureRecognizer::touchesCancelled(const TouchSet&, const Event*) {
  if (state() == State::Began || state() == State::Changed) setState(State::Cancelled);
  else setState(State::Failed);
}

}  // namespace platform::ui
