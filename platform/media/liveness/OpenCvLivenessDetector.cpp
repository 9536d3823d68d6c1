/*
 * Measures one upright picture at a time and advances the current action by a small state machine.
 * readModel and loadCascade do the fallible work beforehand, so a detector that make returns has
 * both cascades loaded. analyseFrame searches on an equalised copy but measures on the plain grey
 * one, then compares the face with the baseline taken at the action's first face. Two things last
 * between frames: the action's progress, cleared by a new type, a pass or resetProgress, and the
 * previous small face, which these leave alone.
 */
#include "platform/media/liveness/OpenCvLivenessDetector.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform::media {
namespace {

// fallback comes in by value and is overwritten key by key, so a key the model leaves out keeps
// its default, and a missing section changes nothing.
OpenCvLivenessDetector::Search readSearch(const Json& j, OpenCvLivenessDetector::Search fallback) {
  if (!j.is_object()) return fallback;
  fallback.scaleFactor = j.value("scaleFactor", fallback.scaleFactor);
  fallback.minNeighbors = j.value("minNeighbors", fallback.minNeighbors);
  fallback.minSizeRatio = j.value("minSizeRatio", fallback.minSizeRatio);
  return fallback;
}

std::unique_ptr<cv::CascadeClassifier> loadCascade(const std::string& path) {
  auto cascade = std::make_unique<cv::CascadeClassifier>();
  try {
    // The file is probed first, so a missing one is turned away before OpenCV is asked to load it.
    if (!std::ifstream(path).good() || !cascade->load(path) || cascade->empty()) return nullptr;
  } catch (const cv::Exception&) {
    return nullptr;
  }
  return cascade;
}

// The upright picture as plain grey.
cv::Mat greyOf(const ui::BitmapImage& image) {
  const auto& data = image.data();
  cv::Mat grey(data->height(), data->width(), CV_8UC1);
  for (int y = 0; y < data->height(); ++y) {
    const uint32_t* row = data->row(y);
    uint8_t* out = grey.ptr<uint8_t>(y);
    for (int x = 0; x < data->width(); ++x) {
      const uint32_t p = row[x];
      // The weights 77, 150 and 29 add up to 256, so the shift by 8 brings white back to exactly
      // 255 and the result cannot overflow a byte. The top byte of the pixel is ignored.
      out[x] = static_cast<uint8_t>((((p >> 16) & 0xff) * 77 + ((p >> 8) & 0xff) * 150 + (p & 0xff) * 29) >> 8);
    }
  }
  return grey;
}

std::vector<cv::Rect> search(cv::CascadeClassifier& cascade, const cv::Mat& picture,
                             const OpenCvLivenessDetector::Search& s, int reference) {
  std::vector<cv::Rect> found;
  // Faces are sized against the picture's shorter side, eyes against the face's width: 480 at 0.2
  // gives 96 pixels, while a face 60 wide at 0.12 would give 7 and is raised to 12.
  const int side = std::max(12, static_cast<int>(reference * s.minSizeRatio));
  try {
    cascade.detectMultiScale(picture, found, s.scaleFactor, s.minNeighbors, 0, cv::Size(side, side));
  } catch (const cv::Exception&) {
    // An error during the search counts as nothing found, and a partial result is not used.
    found.clear();
  }
  return found;
}

// Full marks between 60 and 210, falling in a straight line to 0 at 20 and at 250: a brightness of
// 40 or of 230 gives 0.5.
double lightFactor(double brightness) {
  if (brightness < 20 || brightness > 250) return 0;
  if (brightness < 60) return (brightness - 20) / 40;
  if (brightness > 210) return (250 - brightness) / 40;
  return 1;
}

}  // namespace

// phase is read by action. Blink: 0 waits for eyes, 1 has seen them, 2 has lost them. Shake and
// nod: 0 waits for the face to leave its place, 1 for its return. The numbers below come from the
// action's first frame with a face.
struct OpenCvLivenessDetector::Progress {
  LivenessDetectionType type = LivenessDetectionType::None;
  bool started = false;  // the baseline below is set
  int phase = 0;
  double cx = 0, cy = 0, width = 0, height = 0, mouth = 0;
};

std::optional<OpenCvLivenessDetector::Model> OpenCvLivenessDetector::readModel(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, broken JSON yields a discarded value, which is no object and so
  // ends in the return below.
  const Json j = Json::parse(text.str(), nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const std::string folder = j.value("cascadeFolder", std::string());
  auto resolve = [&](const std::string& name) {
    // An empty name must stay empty: joined to the folder it would become a path, and the check
    // for missing cascades would let it through.
    if (name.empty()) return name;
    if (name.front() == '/' || folder.empty()) return name;
    return (std::filesystem::path(folder) / name).string();
  };
  Model m;
  m.faceCascade = resolve(j.value("faceCascade", std::string()));
  m.eyeCascade = resolve(j.value("eyeCascade", std::string()));
  if (m.faceCascade.empty() || m.eyeCascade.empty()) return std::nullopt;
  // A missing section arrives as a null value, for which readSearch hands the defaults back.
  m.face = readSearch(j.value("face", Json()), m.face);
  m.eyes = readSearch(j.value("eyes", Json()), m.eyes);
  const Json t = j.value("thresholds", Json::object());
  if (t.is_object()) {
    m.qualityFaceShare = t.value("qualityFaceShare", m.qualityFaceShare);
    m.focusScale = t.value("focusScale", m.focusScale);
    m.motionScale = t.value("motionScale", m.motionScale);
    m.mouthDarkening = t.value("mouthDarkening", m.mouthDarkening);
    m.shakeShift = t.value("shakeShift", m.shakeShift);
    m.nodShift = t.value("nodShift", m.nodShift);
    m.returnShift = t.value("returnShift", m.returnShift);
  }
  return m;
}

void OpenCvLivenessDetector::install() {
  // A null from make is passed on as it is.
  LivenessDetector::installMaker([](const Options& options) -> std::shared_ptr<LivenessDetector> { return make(options); });
}

std::shared_ptr<OpenCvLivenessDetector> OpenCvLivenessDetector::make(const Options& options) {
  auto model = readModel(options.modelPath);
  if (!model) return nullptr;
  auto face = loadCascade(model->faceCascade);
  auto eyes = loadCascade(model->eyeCascade);
  // The constructor's cascades are dereferenced without a check in analyseFrame, so neither may be
  // null.
  if (!face || !eyes) return nullptr;
  return std::make_shared<OpenCvLivenessDetector>(options, *model, std::move(face), std::move(eyes));
}

OpenCvLivenessDetector::OpenCvLivenessDetector(Options options, Model model, std::unique_ptr<cv::CascadeClassifier> face,
                                               std::unique_ptr<cv::CascadeClassifier> eyes)
    : LivenessDetector(std::move(options)),
      model_(std::move(model)),
      face_(std::move(face)),
      eyes_(std::move(eyes)),
      progress_(std::make_unique<Progress>()) {}

// Defined here, where Progress and the OpenCV classes are complete; the header only declares them,
// and unique_ptr needs the full type to delete.
OpenCvLivenessDetector::~OpenCvLivenessDetector() = default;

// previous_ stays, so the motion measure runs on across actions.
void OpenCvLivenessDetector::resetProgress() { *progress_ = Progress{}; }

LivenessDetector::Analysis OpenCvLivenessDetector::analyseFrame(const ui::BitmapImage& upright,
                                                                LivenessDetectionType type) {
  Analysis analysis;
  // Here and when no face is found, the method returns before touching previous_ or the progress,
  // so the next face carries on from the last one seen.
  if (!upright.hasBitmap()) return analysis;
  const cv::Mat grey = greyOf(upright);
  cv::Mat equalised;
  cv::equalizeHist(grey, equalised);
  // Equalising evens out the contrast for the cascade, but it would also wipe out the brightness
  // measured below, hence the two pictures.
  const auto faces = search(*face_, equalised, model_.face, std::min(grey.cols, grey.rows));
  if (faces.empty()) return analysis;
  const cv::Rect f = *std::max_element(faces.begin(), faces.end(), [](const cv::Rect& a, const cv::Rect& b) {
    return a.area() < b.area();
  });
  LivenessFaceAttributes& a = analysis.attributes;
  a.has_face = true;
  a.face_rect = ui::Rect(f.x, f.y, f.width, f.height);
  const cv::Mat face = grey(f);
  a.brightness = static_cast<float>(cv::mean(face)[0]);

  // Focus: the Laplacian's variance on the face at a fixed size.
  cv::Mat small, laplacian;
  // Without the fixed size the variance would depend on how many pixels the face covers.
  cv::resize(face, small, cv::Size(128, 128), 0, 0, cv::INTER_AREA);
  // A signed floating-point result keeps the negative responses, which an 8-bit picture would cut
  // off at 0.
  cv::Laplacian(small, laplacian, CV_64F);
  cv::Scalar mean, deviation;
  cv::meanStdDev(laplacian, mean, deviation);
  const double variance = deviation[0] * deviation[0];
  // With the default scale of 60, a variance of 60 gives 0.5 and one of 540 gives 0.1.
  a.blurness_gaussian = static_cast<float>(model_.focusScale / (model_.focusScale + variance));

  // Motion: how much the face changed since the last frame.
  cv::Mat tiny;
  cv::resize(face, tiny, cv::Size(64, 64), 0, 0, cv::INTER_AREA);
  // The first face has nothing to compare with and keeps 0. Later, a mean change of 10 grey levels
  // at the default scale of 40 gives 0.25.
  if (previous_) {
    cv::Mat change;
    cv::absdiff(tiny, *previous_, change);
    a.blurness_motion = static_cast<float>(std::min(1.0, cv::mean(change)[0] / model_.motionScale));
  }
  // The new Mat shares its pixels with tiny, which is local to this call, so no later frame writes
  // over them.
  previous_ = std::make_unique<cv::Mat>(tiny);

  // Eyes in the face's upper half, the left one on the picture's left.
  const cv::Rect upper(f.x, f.y + f.height / 6, f.width, f.height / 2);
  auto eyes = search(*eyes_, equalised(upper), model_.eyes, f.width);
  std::sort(eyes.begin(), eyes.end(), [](const cv::Rect& x, const cv::Rect& y) { return x.area() > y.area(); });
  // Sorted by area first, so that smaller hits are the ones dropped.
  if (eyes.size() > 2) eyes.resize(2);
  int eyeCount = 0;
  for (const auto& e : eyes) {
    // Hits are relative to the cut-out, so its corner is added to get back to the picture's
    // pixels.
    const ui::Point centre(upper.x + e.x + e.width / 2.0, upper.y + e.y + e.height / 2.0);
    const float ratio = static_cast<float>(e.height) / static_cast<float>(e.width);
    const bool left = centre.x < f.x + f.width / 2.0;
    // A ratio of 0 marks the side as still free. Of two hits on one side the larger wins, and
    // eyeCount stays at 1.
    if (left && a.eye_left_hwratio == 0) {
      a.eye_left = centre;
      a.eye_left_hwratio = ratio;
      ++eyeCount;
    } else if (!left && a.eye_right_hwratio == 0) {
      a.eye_right = centre;
      a.eye_right_hwratio = ratio;
      ++eyeCount;
    }
  }
  if (a.eye_left_hwratio > 0 && a.eye_right_hwratio > 0) {
    const double midX = (a.eye_left.x + a.eye_right.x) / 2, midY = (a.eye_left.y + a.eye_right.y) / 2;
    // An estimate from where the eyes sit in the face box: in a face 200 wide, a midpoint 20
    // pixels right of the centre gives 9 degrees. With an eye missing both angles stay 0. The
    // actions below do not use them.
    a.yaw = static_cast<float>(90 * (midX - (f.x + f.width / 2.0)) / f.width);
    a.pitch = static_cast<float>(90 * (midY - (f.y + f.height * 0.4)) / f.height);
  }

  // The mouth region: the share of pixels much darker than the face.
  const cv::Rect mouth(f.x + f.width / 4, f.y + f.height * 68 / 100, f.width / 2, f.height * 24 / 100);
  cv::Mat dark;
  // Dark is relative to the face's own mean, so at a brightness of 150 pixels up to 90 count. The
  // region is clipped to the picture before it is cut out.
  cv::threshold(grey(mouth & cv::Rect(0, 0, grey.cols, grey.rows)), dark, a.brightness * 0.6, 255, cv::THRESH_BINARY_INV);
  a.mouth_hwratio = static_cast<float>(cv::countNonZero(dark)) / static_cast<float>(std::max(1, dark.rows * dark.cols));
  a.mouth_center = ui::Point(mouth.x + mouth.width / 2.0, mouth.y + mouth.height / 2.0);

  const double size = std::min(1.0, f.width / (model_.qualityFaceShare * grey.cols));
  // The factors multiply, so a single 0 makes the score 0. Full size and light with a blur of 0.25
  // give 75.
  a.quality = static_cast<float>(100 * size * lightFactor(a.brightness) * (1 - a.blurness_gaussian));

  // The action's progress.
  Progress& p = *progress_;
  // A new type starts from nothing, even if the former action was half done.
  if (p.type != type) p = Progress{type};
  if (!isLivenessAction(type)) return analysis;
  const double cx = f.x + f.width / 2.0, cy = f.y + f.height / 2.0;
  // The baseline frame also runs through the switch, so eyes seen on it already bring a blink to
  // phase 1.
  if (!p.started) {
    p.started = true;
    p.cx = cx, p.cy = cy, p.width = f.width, p.height = f.height, p.mouth = a.mouth_hwratio;
  }
  bool passed = false;
  switch (type) {
    case LivenessDetectionType::Blink:
      // One phase a frame, so a blink takes at least three. One eye is enough to count as seen;
      // lost means that neither is found.
      if (p.phase == 0 && eyeCount > 0) p.phase = 1;
      else if (p.phase == 1 && eyeCount == 0) p.phase = 2;
      else if (p.phase == 2 && eyeCount > 0) passed = true;
      break;
    case LivenessDetectionType::MouthOpen:
      passed = a.mouth_hwratio - p.mouth >= model_.mouthDarkening;
      break;
    case LivenessDetectionType::ShakeHead:
      // Either side will do. With the defaults a face 200 wide must move 24 pixels away and come
      // back within 10.
      if (p.phase == 0 && std::abs(cx - p.cx) >= model_.shakeShift * p.width) p.phase = 1;
      else if (p.phase == 1 && std::abs(cx - p.cx) <= model_.returnShift * p.width) passed = true;
      break;
    case LivenessDetectionType::Nod:
      // Picture rows grow downward, so the unsigned comparison accepts only a move down; the
      // return may end on either side of the start.
      if (p.phase == 0 && cy - p.cy >= model_.nodShift * p.height) p.phase = 1;
      else if (p.phase == 1 && std::abs(cy - p.cy) <= model_.returnShift * p.height) passed = true;
      break;
    default:
      break;
  }
  if (passed) {
    analysis.outcome = Analysis::Outcome::Pass;
    // The next frame of the same type takes a fresh baseline, so the action can be passed again.
    p = Progress{type};
  }
  return analysis;
}

}  // namespace platform::media
