/*
 * Turns a stream of landmark frames into verdicts with two pieces of state: the track of the face,
 * which can outlive an action, and the progress of the current action, which a new type or a
 * verdict clears. judge first settles whether the frame continues the same face, then adds it to
 * the track's recent frames, and only then hands it to the action's own judge, which can so rely
 * on a history that is not empty. Frames must come one by one in time order, because the lost-face
 * grace and the length of a blink are counted in frames.
 */
#include "platform/media/liveness/LivenessJudge.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace platform::media {
namespace {

// Length of the window from which blink and mouth take their baselines; an older frame no longer
// counts, so the baselines follow the face as it changes.
constexpr std::size_t kRecentFrames = 15;

// The landmarks that keep their place on the face whatever its expression:
// the outline, brows and nose and the eyes' corners.
const std::vector<int>& rigidLandmarks() {
  static const std::vector<int> indices = [] {
    std::vector<int> out;
    // 36 points here and 4 below make 40, far more than the four pairs a homography needs.
    for (int i = 0; i <= 35; ++i) out.push_back(i);
    for (int i : {36, 39, 42, 45}) out.push_back(i);
    return out;
  }();
  return indices;
}

ui::Point centre(const ui::Rect& r) { return ui::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }

}  // namespace

LivenessJudge::LivenessJudge(LandmarkLivenessSettings settings) : settings_(std::move(settings)) {}

// The type is passed by value, so it survives the clearing in startAction. The same action begins
// again with seen false, and the next face found becomes its new start.
void LivenessJudge::resetProgress() { startAction(progress_.type); }

void LivenessJudge::startAction(LivenessDetectionType type) {
  progress_ = Progress{};
  progress_.type = type;
}

std::optional<double> LivenessJudge::planarResidual(const FaceLandmarks& from, const FaceLandmarks& to) {
  // Written as not greater than zero so that a NaN eye distance is refused too, before it becomes
  // the divisor at the end.
  if (!from.found || !to.found || !(from.eyeDistance > 0)) return std::nullopt;
  std::vector<cv::Point2f> a, b;
  for (int i : rigidLandmarks()) {
    a.emplace_back(static_cast<float>(from.points[i].x), static_cast<float>(from.points[i].y));
    b.emplace_back(static_cast<float>(to.points[i].x), static_cast<float>(to.points[i].y));
  }
  cv::Mat h;
  try {
    // Method 0 is a least-squares fit over all pairs, with no point put aside as an outlier. What
    // a solid head's depth adds to the move therefore stays in the residual.
    h = cv::findHomography(a, b, 0);
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  if (h.empty()) return std::nullopt;
  std::vector<cv::Point2f> mapped;
  cv::perspectiveTransform(a, mapped, h);
  double sum = 0;
  for (std::size_t i = 0; i < mapped.size(); ++i) {
    const double dx = mapped[i].x - b[i].x, dy = mapped[i].y - b[i].y;
    sum += dx * dx + dy * dy;
  }
  // Dividing by the eye distance makes the result independent of how large the face is in the
  // picture: an error of 3 pixels at an eye distance of 60 gives 0.05.
  return std::sqrt(sum / static_cast<double>(mapped.size())) / from.eyeDistance;
}

double LivenessJudge::shift(const FaceLandmarks& from, const FaceLandmarks& to) {
  // Zero reads as no movement to judgeTurn, so a start without a usable eye distance neither sets
  // moved nor leads to a homography fit.
  if (!(from.eyeDistance > 0)) return 0;
  double sum = 0;
  for (int i : rigidLandmarks()) sum += std::hypot(to.points[i].x - from.points[i].x, to.points[i].y - from.points[i].y);
  return sum / static_cast<double>(rigidLandmarks().size()) / from.eyeDistance;
}

bool LivenessJudge::sameFace(const FaceLandmarks& before, const FaceLandmarks& now) const {
  const double w0 = before.box.size.width, w1 = now.box.size.width;
  if (!(w0 > 0) || !(w1 > 0)) return false;
  const ui::Point a = centre(before.box), b = centre(now.box);
  // The allowed jump grows with the earlier face's width, so a near face may move more pixels
  // between frames than a distant one.
  if (std::hypot(a.x - b.x, a.y - b.y) > settings_.jumpShare * w0) return false;
  // Taking the larger of both quotients treats growing and shrinking alike: from 100 to 125 wide
  // and from 125 to 100 both give 1.25.
  return std::max(w0 / w1, w1 / w0) <= settings_.sizeJump;
}

LivenessJudge::Verdict LivenessJudge::fail(LivenessDetectionType type, std::string measure, std::string reason) {
  LivenessJudgement j;
  j.type = type;
  // The text of measure picks the failure type, so "face" is more than a label. It has to be read
  // before the next line moves it away.
  j.failure = measure == "face" ? LivenessFailureType::NotVideo : LivenessFailureType::ActionBlend;
  j.measure = std::move(measure);
  j.reason = std::move(reason);
  // Clears what progress_ held, so callers copy the numbers they want to report before calling and
  // fill them into the returned judgement.
  resetProgress();
  return {Outcome::Fail, j};
}

LivenessJudge::Verdict LivenessJudge::judge(const FaceLandmarks& face, LivenessDetectionType type) {
  if (progress_.type != type) startAction(type);
  const bool action = isLivenessAction(type);
  if (!face.found) {
    // The condition itself counts the miss. With lostFrames at 5, five missing frames in a row are
    // borne with progress kept, and the sixth drops the track.
    if (track_ && ++track_->missing > settings_.lostFrames) {
      track_.reset();
      if (action && progress_.seen) return fail(type, "face", "the face was lost");
    }
    return {};
  }
  if (track_ && !sameFace(track_->last, face)) {
    track_.reset();
    if (action && progress_.seen) {
      // The new face starts a track of its own, so the next frame is compared with it and not with
      // the face that went away.
      track_ = Track{face, 0, {face}};
      return fail(type, "face", "another face, or the face jumped");
    }
  }
  if (action && !progress_.seen) {
    // The action's first face is the face the search found.
    if (searchFace_ && !sameFace(track_ ? track_->last : *searchFace_, face)) {
      track_ = Track{face, 0, {face}};
      return fail(type, "face", "not the face of the search");
    }
    progress_.seen = true;
    progress_.start = face;
  }
  if (!track_) track_ = Track{};
  track_->last = face;
  track_->missing = 0;
  // Added before judging: the current frame is part of its own baseline, and recent.front() exists
  // for judgeMouth.
  track_->recent.push_back(face);
  if (track_->recent.size() > kRecentFrames) track_->recent.pop_front();
  if (!action) {
    searchFace_ = face;
    return {};
  }
  switch (type) {
    case LivenessDetectionType::Blink: return judgeBlink(face);
    case LivenessDetectionType::MouthOpen: return judgeMouth(face);
    case LivenessDetectionType::ShakeHead:
    case LivenessDetectionType::Nod: return judgeTurn(face, type);
    default: return {};
  }
}

LivenessJudge::Verdict LivenessJudge::judgeBlink(const FaceLandmarks& face) {
  double openLeft = 0, openRight = 0;
  for (const auto& f : track_->recent) openLeft = std::max(openLeft, f.eyeLeftRatio), openRight = std::max(openRight, f.eyeRightRatio);
  const double s = settings_.eyeClosedShare, r = settings_.eyeReopenShare;
  // Each eye is held against its own widest recent opening, and both must be shut, so a wink does
  // not count. With a share of 0.6 and an open ratio of 0.30, shut means below 0.18.
  const bool closed = face.eyeLeftRatio < s * openLeft && face.eyeRightRatio < s * openRight;
  const bool reopened = face.eyeLeftRatio > r * openLeft && face.eyeRightRatio > r * openRight;
  const double ratio = (face.eyeLeftRatio + face.eyeRightRatio) / 2;
  Progress& p = progress_;
  if (!p.closed) {
    // The baseline is frozen here for the report, while the reopening test goes on using the
    // moving window.
    if (closed) p.closed = true, p.closedFrames = 1, p.extreme = ratio, p.baseline = (openLeft + openRight) / 2;
    return {};
  }
  if (reopened) {
    LivenessJudgement j;
    j.type = LivenessDetectionType::Blink;
    j.passed = true;
    j.measure = "eye ratio";
    j.value = p.extreme;
    j.baseline = p.baseline;
    j.limit = s * j.baseline;
    resetProgress();
    return {Outcome::Pass, j};
  }
  p.extreme = std::min(p.extreme, ratio);
  // The shutting frame counted as 1, so with a limit of 8 the eyes must have reopened by the ninth
  // frame.
  if (++p.closedFrames > settings_.blinkMaxFrames) p.closed = false;  // held shut: not a blink
  return {};
}

LivenessJudge::Verdict LivenessJudge::judgeMouth(const FaceLandmarks& face) {
  // Points into the track's deque, which nothing in this method changes; fail clears only the
  // progress.
  const FaceLandmarks* closed = &track_->recent.front();
  for (const auto& f : track_->recent)
    if (f.mouthRatio < closed->mouthRatio) closed = &f;
  const double limit = closed->mouthRatio + settings_.mouthRise;
  if (face.mouthRatio < limit) return {};
  LivenessJudgement j;
  j.type = LivenessDetectionType::MouthOpen;
  j.measure = "mouth ratio";
  j.value = face.mouthRatio;
  j.baseline = closed->mouthRatio;
  j.limit = limit;
  // The jaw is compared with the same frame that gave the lowest mouth ratio. At a jaw ratio of
  // 1.0 and a share of 0.08 it must reach 1.08, else the action fails at once.
  if (face.jawRatio < closed->jawRatio * (1 + settings_.jawDropShare)) {
    auto v = fail(LivenessDetectionType::MouthOpen, "mouth ratio", "the mouth changed but the jaw did not drop");
    v.judgement->value = j.value, v.judgement->baseline = j.baseline, v.judgement->limit = j.limit;
    return v;
  }
  j.passed = true;
  resetProgress();
  return {Outcome::Pass, j};
}

LivenessJudge::Verdict LivenessJudge::judgeTurn(const FaceLandmarks& face, LivenessDetectionType type) {
  Progress& p = progress_;
  if (!face.poseFound || !p.start.poseFound) return {};
  const bool shake = type == LivenessDetectionType::ShakeHead;
  const double start = shake ? p.start.yaw : p.start.pitch;
  // Measured from the action's first face, so a head held askew is no turn: from 5 degrees to -20
  // gives -25, and either direction counts.
  const double d = (shake ? face.yaw : face.pitch) - start;
  const double threshold = shake ? settings_.turnDegrees : settings_.nodDegrees;
  const double s = shift(p.start, face);
  // Both flags stay set once reached, since the verdict falls only on a later frame, when the head
  // is back.
  if (std::abs(d) >= threshold) p.turned = true;
  if (s >= settings_.planarShift) p.moved = true;
  // The furthest frame of the move decides whether it was a flat picture.
  const double reach = std::max(std::abs(d) / threshold, s / settings_.planarShift);
  // A face that has hardly moved fits one homography whatever its shape, so its tiny residual
  // would look flat; such frames are left out.
  if (reach > p.reach && s > 0.05) {
    p.reach = reach;
    p.extreme = d;
    if (auto residual = planarResidual(p.start, face)) p.residual = *residual;
  }
  const bool back = std::abs(d) <= settings_.returnDegrees && s <= settings_.planarShift / 2;
  if (!back || (!p.turned && !p.moved)) return {};
  LivenessJudgement j;
  j.type = type;
  j.measure = shake ? "yaw" : "pitch";
  // value and baseline are absolute angles, while limit is the turn counted from the baseline: 5
  // and -25 give a value of -20.
  j.value = start + p.extreme;
  j.baseline = start;
  j.limit = threshold;
  j.residual = p.residual;
  const bool flat = p.residual >= 0 && p.residual < settings_.planarResidual;
  // A residual still at -1 was never fitted; it proves neither a flat picture nor a living head,
  // so it cannot pass.
  if (p.turned && !flat && p.residual >= 0) {
    j.passed = true;
    resetProgress();
    return {Outcome::Pass, j};
  }
  if (flat) {
    auto v = fail(type, j.measure,
                  p.turned ? "the landmarks turned as one flat picture does" : "the face slid as one flat picture, without turning");
    v.judgement->value = j.value, v.judgement->baseline = j.baseline, v.judgement->limit = j.limit,
    v.judgement->residual = j.residual;
    return v;
  }
  // A living sway without the turn: start the watch again from here.
  startAction(type);
  // startAction cleared the progress that p refers to. Setting seen again keeps this frame as the
  // new start, and a face lost from here on still fails the action.
  p.seen = true;
  p.start = face;
  return {};
}

}  // namespace platform::media
