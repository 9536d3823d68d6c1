/*
 * Turns each upright frame into a grey picture, has the landmarker measure the face in it and the
 * judge rule on the current action, then fills in the attributes the frame carries to the
 * delegate. The judge and the previous face crop are touched on the detector's queue alone and
 * need no lock, while the last landmarks and the judgements are also read from other threads and
 * sit behind this class's own mutex. Detectors come from a maker that is handed to the base class
 * and reads the model afresh for each one.
 */
#include "platform/media/liveness/LandmarkLivenessDetector.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace platform::media {
namespace {

// The upright picture as plain grey.
cv::Mat greyOf(const ui::BitmapImage& image) {
  // The weights 77, 150 and 29 add up to 256, so the shift by 8 brings the sum back to 0-255:
  // white gives 255, pure red 255 * 77 >> 8 = 76. The top byte of the pixel is ignored.
  const auto& data = image.data();
  cv::Mat grey(data->height(), data->width(), CV_8UC1);
  for (int y = 0; y < data->height(); ++y) {
    const uint32_t* row = data->row(y);
    uint8_t* out = grey.ptr<uint8_t>(y);
    for (int x = 0; x < data->width(); ++x) {
      const uint32_t p = row[x];
      out[x] = static_cast<uint8_t>((((p >> 16) & 0xff) * 77 + ((p >> 8) & 0xff) * 150 + (p & 0xff) * 29) >> 8);
    }
  }
  return grey;
}

// How usable the light on the face is, from 0 to 1: full between 60 and 210, falling in a straight
// line to 0 at 20 and at 250. A mean grey of 40 or of 230 gives 0.5.
double lightFactor(double brightness) {
  if (brightness < 20 || brightness > 250) return 0;
  if (brightness < 60) return (brightness - 20) / 40;
  if (brightness > 210) return (250 - brightness) / 40;
  return 1;
}

}  // namespace

void LandmarkLivenessDetector::install() {
  LivenessDetector::installMaker([](const Options& options) -> std::shared_ptr<LivenessDetector> { return make(options); });
}

std::shared_ptr<LandmarkLivenessDetector> LandmarkLivenessDetector::make(const Options& options) {
  auto settings = LandmarkLivenessSettings::read(options.modelPath);
  if (!settings) return nullptr;
  auto landmarker = FaceLandmarker::make(settings->shapePredictor, settings->searchScale);
  if (!landmarker) return nullptr;
  return std::make_shared<LandmarkLivenessDetector>(options, *settings, std::move(landmarker));
}

// The judge is built from the member settings_, not from the parameter, which has been moved from
// by then; settings_ must therefore stay declared before judge_.
LandmarkLivenessDetector::LandmarkLivenessDetector(Options options, LandmarkLivenessSettings settings,
                                                   std::shared_ptr<FaceLandmarker> landmarker)
    : LivenessDetector(std::move(options)),
      settings_(std::move(settings)),
      landmarker_(std::move(landmarker)),
      judge_(settings_) {}

// Defined here because the header only declares cv::Mat, and destroying previous_ needs the whole
// type.
LandmarkLivenessDetector::~LandmarkLivenessDetector() = default;

// Runs on the queue, so it cannot meet a frame being judged. The judgements so far and the
// previous face crop are kept.
void LandmarkLivenessDetector::resetProgress() { judge_.resetProgress(); }

std::vector<LivenessJudgement> LandmarkLivenessDetector::judgements() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return judgements_;
}

FaceLandmarks LandmarkLivenessDetector::lastLandmarks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

LivenessDetector::Analysis LandmarkLivenessDetector::analyseFrame(const ui::BitmapImage& upright,
                                                                  LivenessDetectionType type) {
  Analysis analysis;
  if (!upright.hasBitmap()) return analysis;
  const cv::Mat grey = greyOf(upright);
  // The grey picture was allocated in one piece, so its rows lie exactly cols bytes apart, as
  // GreyPicture demands.
  const FaceLandmarks face = landmarker_->measure({grey.cols, grey.rows, grey.data});
  const LivenessJudge::Verdict verdict = judge_.judge(face, type);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    last_ = face;
    if (verdict.judgement) judgements_.push_back(*verdict.judgement);
  }
  if (verdict.outcome == LivenessJudge::Outcome::Pass) analysis.outcome = Analysis::Outcome::Pass;
  if (verdict.outcome == LivenessJudge::Outcome::Fail) {
    analysis.outcome = Analysis::Outcome::Fail;
    analysis.failure = verdict.judgement->failure;
  }
  if (!face.found) {
    previous_.reset();  // the next face's motion is measured afresh
    return analysis;
  }

  LivenessFaceAttributes& a = analysis.attributes;
  a.has_face = true;
  // The detector's box may reach past the picture's edge, and cropping outside it would throw. A
  // box at x = -10 and 100 wide becomes x = 0 and 90 wide; one wholly outside becomes empty.
  const cv::Rect box = cv::Rect(static_cast<int>(face.box.origin.x), static_cast<int>(face.box.origin.y),
                                static_cast<int>(face.box.size.width), static_cast<int>(face.box.size.height)) &
                       cv::Rect(0, 0, grey.cols, grey.rows);
  // Too few pixels to measure: the frame still says it has a face and keeps its outcome, but the
  // other attributes stay at their defaults.
  if (box.width < 8 || box.height < 8) return analysis;
  a.face_rect = ui::Rect(box.x, box.y, box.width, box.height);
  a.eye_left_hwratio = static_cast<float>(face.eyeLeftRatio);
  a.eye_right_hwratio = static_cast<float>(face.eyeRightRatio);
  a.mouth_hwratio = static_cast<float>(face.mouthRatio);
  a.yaw = static_cast<float>(face.yaw);
  a.pitch = static_cast<float>(face.pitch);
  a.eye_left = face.eyeCentre(true);
  a.eye_right = face.eyeCentre(false);
  const auto& p = face.points;
  a.mouth_center = ui::Point((p[48].x + p[54].x + p[51].x + p[57].x) / 4, (p[48].y + p[54].y + p[51].y + p[57].y) / 4);

  const cv::Mat crop = grey(box);
  a.brightness = static_cast<float>(cv::mean(crop)[0]);
  // Focus: the Laplacian's variance on the face at a fixed size.
  cv::Mat small, laplacian;
  // The fixed size keeps the variance comparable between near and far faces.
  cv::resize(crop, small, cv::Size(128, 128), 0, 0, cv::INTER_AREA);
  cv::Laplacian(small, laplacian, CV_64F);
  cv::Scalar mean, deviation;
  cv::meanStdDev(laplacian, mean, deviation);
  const double variance = deviation[0] * deviation[0];
  // With a focusScale of 60, a variance of 60 gives 0.5, 180 gives 0.25, and a perfectly even face
  // gives 1, the most blurred.
  a.blurness_gaussian = static_cast<float>(settings_.focusScale / (settings_.focusScale + variance));
  // Motion: how much the face changed since the last frame that had it.
  cv::Mat tiny;
  cv::resize(crop, tiny, cv::Size(64, 64), 0, 0, cv::INTER_AREA);
  if (previous_) {
    cv::Mat change;
    cv::absdiff(tiny, *previous_, change);
    // With a motionScale of 40, a mean change of 10 grey levels gives 0.25. The first frame of a
    // face has nothing to compare with and keeps the default.
    a.blurness_motion = static_cast<float>(std::min(1.0, cv::mean(change)[0] / settings_.motionScale));
  }
  previous_ = std::make_unique<cv::Mat>(tiny);
  // In a picture 480 wide with a share of 0.3, a face 144 wide or more scores full size and one of
  // 72 scores 0.5. With good light and a blurness of 0.25, the latter's quality is 100 * 0.5 * 1 *
  // 0.75 = 37.5.
  const double size = std::min(1.0, box.width / (settings_.qualityFaceShare * grey.cols));
  a.quality = static_cast<float>(100 * size * lightFactor(a.brightness) * (1 - a.blurness_gaussian));
  return analysis;
}

}  // namespace platform::media
