#pragma once
// Judges the liveness actions from the landmarks of successive frames (one
// FaceLandmarks a frame, in order), by the thresholds of
// LandmarkLivenessSettings:
//   blink       both eye ratios fall below their share of the face's own
//               open-eye baseline and rise again within a few frames;
//   open mouth  the mouth ratio rises above the face's closed-mouth baseline
//               (the lowest of its recent frames, not the action's first
//               frame alone) with the jaw dropping; without the jaw: action
//               blend;
//   shake, nod  the yaw (pitch) turns past its threshold from the action's
//               first frame and comes back; if one homography explains the
//               landmarks' move (a flat picture moved or tilted), the action
//               fails with action blend instead, as it does when the face
//               slid away and back as a picture does without turning.
// One face throughout: the track of the face follows it frame to frame; a
// face lost longer than the grace, or one that jumps (in place or size),
// fails the action with not video once the action has seen its face, and the
// action's first face must be where the search's last face was. Frames
// without an action (the search) only follow the face.
//
// Not thread-safe: used on the detector's queue.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/liveness/FaceLandmarker.h"
#include "platform/media/liveness/LandmarkLivenessSettings.h"
#include "platform/media/liveness/LivenessTypes.h"

namespace platform::media {

// What one action was judged on: the measure that decided it, with its
// baseline and limit.
struct LivenessJudgement {
  LivenessDetectionType type = LivenessDetectionType::None;
  bool passed = false;
  LivenessFailureType failure = LivenessFailureType::ActionBlend;
  std::string measure;  // "eye ratio", "mouth ratio", "yaw", "pitch", "face"
  double value = 0;     // the extreme the action reached
  double baseline = 0;
  double limit = 0;     // what value had to pass
  double residual = -1; // the homography's residual in eye distances (shake, nod), -1 when not fitted
  std::string reason;   // why it failed, in words
};

class LivenessJudge {
 public:
  enum class Outcome { None, Pass, Fail };
  struct Verdict {
    Outcome outcome = Outcome::None;
    std::optional<LivenessJudgement> judgement;  // with Pass and Fail
  };

  explicit LivenessJudge(LandmarkLivenessSettings settings);

  Verdict judge(const FaceLandmarks& face, LivenessDetectionType type);
  // Drops the current action's progress (the face's track and baselines stay).
  void resetProgress();
  // The face is being followed (seen within the grace).
  bool tracking() const { return track_.has_value(); }

  // The root-mean-square residual, in eye distances of `from`, of the one
  // homography that best maps the rigid landmarks (outline, brows, nose, eye
  // corners) of `from` onto `to`; nothing when it cannot be fitted.
  static std::optional<double> planarResidual(const FaceLandmarks& from, const FaceLandmarks& to);
  // The mean shift of those landmarks, in eye distances of `from`.
  static double shift(const FaceLandmarks& from, const FaceLandmarks& to);

 private:
  struct Track {
    FaceLandmarks last;
    int missing = 0;
    std::deque<FaceLandmarks> recent;  // the newest last
  };
  struct Progress {
    LivenessDetectionType type = LivenessDetectionType::None;
    bool seen = false;  // the action has had its face
    FaceLandmarks start;
    bool closed = false;  // blink: the eyes are shut
    int closedFrames = 0;
    double baseline = 0;  // blink: the open-eye ratio when the eyes shut
    double extreme = 0;   // the furthest value reached
    bool turned = false, moved = false;
    double reach = 0;       // shake, nod: how far the furthest frame went, in thresholds
    double residual = -1;   // the homography's residual at that frame
  };

  void startAction(LivenessDetectionType type);
  bool sameFace(const FaceLandmarks& before, const FaceLandmarks& now) const;
  Verdict fail(LivenessDetectionType type, std::string measure, std::string reason);
  Verdict judgeBlink(const FaceLandmarks& face);
  Verdict judgeMouth(const FaceLandmarks& face);
  Verdict judgeTurn(const FaceLandmarks& face, LivenessDetectionType type);

  LandmarkLivenessSettings settings_;
  std::optional<Track> track_;
  std::optional<FaceLandmarks> searchFace_;  // the last face of the frames without an action
  Progress progress_;
};

}  // namespace platform::media
