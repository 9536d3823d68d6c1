#pragma once
// The liveness detector of the application: the face's 68 landmarks (dlib's
// face detector and shape predictor, FaceLandmarker) judged action by action
// (LivenessJudge) by the thresholds of its model file
// (LandmarkLivenessSettings). A model or predictor that cannot be read makes
// no detector.
//
// What it measures: eye ratios (blink), the mouth ratio with the jaw's drop
// (open mouth), the head's yaw and pitch on a generic 3-D face (shake, nod),
// whether the landmarks moved as one flat picture does, and that one face
// stays in front of the camera from the search to the last action. An action
// it sees performed the way a picture is moved or covered fails by itself
// (action blend); a face lost or changed fails with not video; an action not
// performed ends with the step limit. What it cannot: it has no depth
// camera and no trained anti-spoofing model, so a replayed video of the
// customer, a mask, or a printed photo bent as a face is, are not told apart.
//
// The attributes of each frame: face_rect the detector's box, the eye and
// mouth hwratios the landmarks' ratios, yaw and pitch in degrees, the eye
// and mouth centres from the landmarks, brightness, focus, motion since the
// last frame with the face (forgotten when the face is lost) and a quality
// score (face size, light and focus) as the face check's good-frame test
// reads them.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/liveness/FaceLandmarker.h"
#include "platform/media/liveness/LandmarkLivenessSettings.h"
#include "platform/media/liveness/LivenessDetector.h"
#include "platform/media/liveness/LivenessJudge.h"

namespace cv {
class Mat;
}

namespace platform::media {

class LandmarkLivenessDetector : public LivenessDetector {
 public:
  // Installs the maker: detectors from the model at the options' path.
  static void install();
  // Null when the model or its predictor cannot be read.
  static std::shared_ptr<LandmarkLivenessDetector> make(const Options& options);

  LandmarkLivenessDetector(Options options, LandmarkLivenessSettings settings, std::shared_ptr<FaceLandmarker> landmarker);
  ~LandmarkLivenessDetector() override;

  const LandmarkLivenessSettings& settings() const { return settings_; }
  // Every action judged so far (passed or failed), in order. Thread-safe.
  std::vector<LivenessJudgement> judgements() const;
  // The landmarks of the last frame analysed (for the demo's printing). Thread-safe.
  FaceLandmarks lastLandmarks() const;

 protected:
  Analysis analyseFrame(const ui::BitmapImage& upright, LivenessDetectionType type) override;
  void resetProgress() override;

 private:
  LandmarkLivenessSettings settings_;
  std::shared_ptr<FaceLandmarker> landmarker_;
  LivenessJudge judge_;
  std::unique_ptr<cv::Mat> previous_;  // the last face, small, for the motion measure
  mutable std::mutex mutex_;
  std::vector<LivenessJudgement> judgements_;
  FaceLandmarks last_;
};

}  // namespace platform::media
