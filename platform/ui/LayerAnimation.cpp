/*
 * Turns a moment in time into layer values. applyAt asks phaseAt where that moment falls among the
 * repeats and, when the phase is active, hands it to the virtual applyPhase. Property animations
 * then read the underlying value from the presentation, compute their own in valueAt and write it
 * back, while groups pass a bent time on to their members. Evaluation is const and keeps nothing
 * between calls, so times may come in any order. Animations applied in turn to one presentation
 * build on what the earlier ones wrote.
 */
#include "platform/ui/LayerAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/LayerPathSampling.h"
#include "platform/ui/LayerValueMath.h"

namespace platform::ui {

using namespace animation_detail;

Animation::Animation() { animation_detail::ensureInstalled(); }

// The copy starts with its own shared-ownership base, so shared_from_this() on it does not lead to
// the original. A delegate the original holds weakly is held strongly by the copy; the timing
// function object is shared.
Animation::Animation(const Animation& o)
    : std::enable_shared_from_this<Animation>(),
      beginTime_(o.beginTime_),
      duration_(o.duration_),
      speed_(o.speed_),
      timeOffset_(o.timeOffset_),
      repeatCount_(o.repeatCount_),
      repeatDuration_(o.repeatDuration_),
      autoreverses_(o.autoreverses_),
      fillMode_(o.fillMode_),
      timingFunction_(o.timingFunction_),
      removedOnCompletion_(o.removedOnCompletion_),
      delegateStrong_(o.delegate()) {
  animation_detail::ensureInstalled();
}

Animation::~Animation() = default;

// Subclasses have to override this, since make_shared<Animation> keeps only the base part.
std::shared_ptr<Animation> Animation::copy() const { return std::make_shared<Animation>(*this); }

std::shared_ptr<AnimationDelegate> Animation::delegate() const {
  return delegateStrong_ ? delegateStrong_ : delegateWeak_.lock();
}

void Animation::setDelegate(std::shared_ptr<AnimationDelegate> d) {
  // Without this reset, setting null would let delegate() fall back to the old weak one.
  delegateWeak_.reset();
  delegateStrong_ = std::move(d);
}

double Animation::activeDuration() const {
  // The negated test catches NaN as well as zero and negative speeds.
  if (!(speed_ > 0)) return std::numeric_limits<double>::infinity();
  double d = effectiveDuration();
  double cycle = autoreverses_ ? 2 * d : d;
  // A positive repeatDuration wins over repeatCount, and a count of 0 means one cycle. Duration
  // 0.5 with autoreverse, count 3 and speed 2 gives cycle 1, total 3 and a result of 1.5.
  double total = repeatDuration_ > 0 ? repeatDuration_ : cycle * (repeatCount_ > 0 ? repeatCount_ : 1);
  return total / speed_;
}

Animation::Phase Animation::phaseAt(double localTime) const {
  Phase ph;
  double s = localTime * speed_ + timeOffset_;
  double d = effectiveDuration();
  double cycle = autoreverses_ ? 2 * d : d;
  double total = repeatDuration_ > 0 ? repeatDuration_ : cycle * (repeatCount_ > 0 ? repeatCount_ : 1);
  bool backwards = fillMode_ == kFillModeBackwards || fillMode_ == kFillModeBoth;
  bool forwards = fillMode_ == kFillModeForwards || fillMode_ == kFillModeBoth;
  if (s < 0) {
    if (!backwards) return ph;
    // Progress stays 0, so a backwards fill shows the starting value.
    ph.active = true;
    return ph;
  }
  bool ended = false;
  if (s >= total) {
    if (!forwards) return ph;
    s = total;
    ended = true;
  }
  double iteration = std::floor(s / cycle);
  double within = s - iteration * cycle;
  // Duration 1 with count 2 ends at s = 2, which gives iteration 2 and within 0, the first value
  // again. Stepping back gives iteration 1 and progress 1. A count of 1.5 ends mid-pass and is
  // left alone.
  if (ended && within <= 1e-12 && iteration > 0) {
    // The end of a whole pass, not the start of the next.
    iteration -= 1;
    within = cycle;
  }
  // Past d the pass runs backwards: with d = 1, within 1.5 gives 0.5, and a finished autoreversing
  // cycle gives 0.
  double pass = within > d ? 2 * d - within : within;
  ph.active = true;
  ph.passTime = std::clamp(pass, 0.0, d);
  ph.progress = ph.passTime / d;
  ph.iteration = iteration;
  return ph;
}

double Animation::timed(double progress) const { return timingFunction_ ? timingFunction_->evaluate(progress) : progress; }

void Animation::applyAt(Layer& presentation, double localTime) const {
  Phase ph = phaseAt(localTime);
  if (ph.active) applyPhase(presentation, ph);
}

void Animation::applyPhase(Layer&, const Phase&) const {}

void PropertyAnimation::applyPhase(Layer& presentation, const Phase& phase) const {
  LayerValue underlying = valueForKeyPath(presentation, keyPath_);
  // Empty normally means an unknown key path, but the two path properties carry on with an empty
  // underlying value.
  if (isEmpty(underlying) && keyPath_ != "shadowPath" && keyPath_ != "path") return;
  LayerValue v = valueAt(phase, underlying);
  if (additive_) v = addValues(underlying, v);
  if (!isEmpty(v)) setValueForKeyPath(presentation, keyPath_, v);
}

double BasicAnimation::curve(const Phase& phase) const { return timed(phase.progress); }

LayerValue BasicAnimation::valueAt(const Phase& phase, const LayerValue& underlying) const {
  bool f = !isEmpty(from_), t = !isEmpty(to_), b = !isEmpty(by_);
  LayerValue start, end;
  // With all three values set, from and to win and by is ignored.
  if (f && t) start = from_, end = to_;
  else if (f && b) start = from_, end = addValues(from_, by_);
  else if (b && t) start = subtractValues(to_, by_), end = to_;
  else if (f) start = from_, end = underlying;
  else if (t) start = underlying, end = to_;
  else if (b) start = underlying, end = addValues(underlying, by_);
  else start = end = underlying;
  LayerValue v = interpolateValues(start, end, curve(phase));
  // From 0 to 10, halfway through the pass at iteration 2, gives 5 + 2 * 10 = 25 with linear
  // timing.
  if (isCumulative() && phase.iteration > 0) {
    LayerValue delta = subtractValues(end, start);
    if (!isEmpty(delta)) v = addValues(v, scaleValue(delta, phase.iteration));
  }
  return v;
}

// ---- springs ----

std::shared_ptr<SpringAnimation> SpringAnimation::withDampingRatio(const std::string& keyPath, double ratio,
                                                                   double velocity, double duration) {
  auto a = std::make_shared<SpringAnimation>(keyPath);
  double zeta = std::clamp(ratio, 0.01, 100.0);
  double T = duration > 0 ? duration : 0.25;
  // Natural frequency for which the motion is within 0.1% of the target at T.
  const double ln1000 = 6.907755278982137;
  // Below critical damping this solves e^(-zeta * omega * T) = 0.001; above it, the slower of the
  // two decay rates is used. Ratio 0.5 over 0.5 s gives omega of about 27.6, hence stiffness 763
  // and damping 27.6.
  double omega;
  if (zeta < 1) omega = ln1000 / (zeta * T);
  else if (zeta == 1) omega = 9.233 / T;  // e^-x (1 + x) = 0.001
  else omega = ln1000 / (T * (zeta - std::sqrt(zeta * zeta - 1)));
  a->setMass(1);
  a->setStiffness(omega * omega);
  a->setDamping(2 * zeta * omega);
  a->setInitialVelocity(velocity);
  a->setDuration(T);
  return a;
}

// Closed-form damped oscillator with y(0) = -1 and initial slope v0. The default constants give w0
// = 10 and zeta = 0.5, the oscillating branch; the result can exceed 1 when the spring overshoots.
double SpringAnimation::springProgress(double t) const {
  if (t <= 0) return 0;
  double m = mass_ > 0 ? mass_ : 1;
  double k = stiffness_ > 0 ? stiffness_ : 1;
  double w0 = std::sqrt(k / m);
  double zeta = damping_ / (2 * std::sqrt(k * m));
  double v0 = initialVelocity_;
  double y;  // displacement from the target, starting at -1
  // The narrow band around 1 keeps wd and r1 - r2, both divisors, away from zero.
  if (zeta < 1 - 1e-9) {
    double wd = w0 * std::sqrt(1 - zeta * zeta);
    y = std::exp(-zeta * w0 * t) * (-std::cos(wd * t) + ((v0 - zeta * w0) / wd) * std::sin(wd * t));
  } else if (zeta <= 1 + 1e-9) {
    y = std::exp(-w0 * t) * (-1 + (v0 - w0) * t);
  } else {
    double root = std::sqrt(zeta * zeta - 1);
    double r1 = -w0 * (zeta - root), r2 = -w0 * (zeta + root);
    double c1 = (v0 + r2) / (r1 - r2);
    double c2 = -1 - c1;
    y = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
  }
  return 1 + y;
}

double SpringAnimation::settlingDuration() const {
  const double step = 1.0 / 240, limit = 60;
  double last = 0;
  // The scan goes on after the first close sample, because an oscillating spring crosses its
  // target and leaves it again. A spring that never settles reports about the 60 s limit.
  for (double t = 0; t < limit; t += step)
    if (std::fabs(springProgress(t) - 1) > 0.001) last = t + step;
  return last;
}

double SpringAnimation::curve(const Phase& phase) const {
  // Lands exactly on the target even if the spring is still moving. Before that the spring runs on
  // seconds, so the timing function is not applied.
  if (phase.progress >= 1) return 1;
  return springProgress(phase.passTime);
}

LayerValue KeyframeAnimation::valueAt(const Phase& phase, const LayerValue& underlying) const {
  double p = timed(phase.progress);
  const size_t n = values_.size();
  if (path_) {
    auto s = sampleAlong(*path_, p);
    return s ? LayerValue(s->point) : underlying;
  }
  if (n == 0) return underlying;
  LayerValue v;
  const std::string& mode = calculationMode_;
  if (n == 1) {
    v = values_[0];
  } else if (mode == kAnimationDiscrete) {
    std::vector<double> times = keyTimes_;
    // An extra closing time is accepted but not read. Otherwise each value gets an equal share:
    // four values start at 0, 0.25, 0.5 and 0.75.
    if (times.size() != n && times.size() != n + 1) {
      times.clear();
      for (size_t i = 0; i < n; ++i) times.push_back(static_cast<double>(i) / static_cast<double>(n));
    }
    size_t at = 0;
    for (size_t i = 0; i < n; ++i)
      if (p >= times[i]) at = i;
    v = values_[at];
  } else {
    std::vector<double> times;
    bool paced = mode == kAnimationPaced || mode == kAnimationCubicPaced;
    if (paced) {
      // Key times follow the distance covered: values 0, 10 and 40 give 0, 0.25 and 1. A negative
      // distance or a total of zero falls through to even spacing.
      std::vector<double> lengths{0};
      bool ok = true;
      for (size_t i = 1; i < n && ok; ++i) {
        double d = distanceBetween(values_[i - 1], values_[i]);
        ok = d >= 0;
        lengths.push_back(lengths.back() + d);
      }
      if (ok && lengths.back() > 0)
        for (double l : lengths) times.push_back(l / lengths.back());
    } else if (keyTimes_.size() == n) {
      times = keyTimes_;
    }
    if (times.size() != n) {
      times.clear();
      for (size_t i = 0; i < n; ++i) times.push_back(static_cast<double>(i) / static_cast<double>(n - 1));
    }
    // Stays on the last segment when p is at or past the final key time; n is at least 2 here.
    size_t seg = n - 2;
    for (size_t i = 0; i + 1 < n; ++i) {
      if (p < times[i + 1]) {
        seg = i;
        break;
      }
    }
    double span = times[seg + 1] - times[seg];
    // Equal neighbouring key times would divide by zero, so such a segment counts as complete.
    double u = span > 0 ? std::clamp((p - times[seg]) / span, 0.0, 1.0) : 1.0;
    if (p < times[0]) u = 0;
    if (!paced && seg < timingFunctions_.size() && timingFunctions_[seg]) u = timingFunctions_[seg]->evaluate(u);
    if (mode == kAnimationCubic || mode == kAnimationCubicPaced) {
      // The curve needs a neighbour on both sides, so the end values stand in for themselves.
      const LayerValue& a = values_[seg > 0 ? seg - 1 : seg];
      const LayerValue& d = values_[seg + 2 < n ? seg + 2 : seg + 1];
      v = catmullRom(a, values_[seg], values_[seg + 1], d, u);
    } else {
      v = interpolateValues(values_[seg], values_[seg + 1], u);
    }
  }
  if (isCumulative() && phase.iteration > 0 && n > 1) {
    LayerValue delta = subtractValues(values_.back(), values_.front());
    if (!isEmpty(delta)) v = addValues(v, scaleValue(delta, phase.iteration));
  }
  return v;
}

void KeyframeAnimation::applyPhase(Layer& presentation, const Phase& phase) const {
  // The base call comes first, so the rotation joins whatever transform the presentation has by
  // then.
  PropertyAnimation::applyPhase(presentation, phase);
  if (path_ && (rotationMode_ == kAnimationRotateAuto || rotationMode_ == kAnimationRotateAutoReverse)) {
    auto s = sampleAlong(*path_, timed(phase.progress));
    if (!s) return;
    double angle = s->angle + (rotationMode_ == kAnimationRotateAutoReverse ? kPi : 0);
    presentation.setTransform(Transform3D::makeRotation(angle, 0, 0, 1).concat(presentation.transform()));
  }
}

// ---- groups ----

AnimationGroup::AnimationGroup(const AnimationGroup& other) : Animation(other) {
  // Members are copied through the virtual copy(), which keeps their types and makes nested groups
  // deep; null entries are dropped.
  for (const auto& a : other.animations_)
    if (a) animations_.push_back(a->copy());
}

std::vector<std::string> AnimationGroup::keyPaths() const {
  std::vector<std::string> out;
  // Nested groups add theirs too, and a path animated twice is listed twice.
  for (const auto& a : animations_)
    if (a)
      for (auto& k : a->keyPaths()) out.push_back(k);
  return out;
}

void AnimationGroup::applyPhase(Layer& presentation, const Phase& phase) const {
  // The group's timing function bends the time its animations see.
  double t = timed(phase.progress) * effectiveDuration();
  // At t = 1 a member with beginTime 0.75 sees 0.25. Before its start it sees a negative time, and
  // its own fill mode decides.
  for (const auto& a : animations_)
    if (a) a->applyAt(presentation, t - a->beginTime());
}

}  // namespace platform::ui
