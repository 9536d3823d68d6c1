/*
 * Finds the largest face in a grey picture, places landmarks on it and derives ratios and head
 * angles from them. measure can search a reduced copy, which is quicker, then maps the box back
 * and fits the landmarks at full size; measurePoints works from the points and the picture's size
 * alone. Predictors are shared across the process by path, while each landmarker holds its own
 * detector.
 */
#include "platform/media/liveness/FaceLandmarker.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>

namespace platform::media {
namespace {

constexpr double kPi = 3.14159265358979323846;

double distance(const ui::Point& a, const ui::Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Predictors by path, read once; kept for the process (never freed at exit,
// so no work runs on a destroyed one).
std::shared_ptr<const dlib::shape_predictor> predictorAt(const std::string& path) {
  static auto* mutex = new std::mutex();
  static auto* loaded = new std::map<std::string, std::shared_ptr<const dlib::shape_predictor>>();
  std::lock_guard<std::mutex> lock(*mutex);
  // Only successes are stored, so a path that failed is tried again at the next call.
  auto found = loaded->find(path);
  if (found != loaded->end()) return found->second;
  if (!std::ifstream(path).good()) return nullptr;
  auto predictor = std::make_shared<dlib::shape_predictor>();
  try {
    dlib::deserialize(path) >> *predictor;
  } catch (const std::exception&) {
    return nullptr;
  }
  // Landmarks are read by fixed index further down, so a model with another number of points is
  // refused.
  if (predictor->num_parts() != FaceLandmarks::kPoints) return nullptr;
  (*loaded)[path] = predictor;
  return predictor;
}

// dlib's face detector, unpacked once (it takes a good part of a second);
// each landmarker uses its own copy, as a detector keeps scratch state.
dlib::frontal_face_detector faceDetector() {
  static auto* mutex = new std::mutex();
  static dlib::frontal_face_detector* prototype = nullptr;
  std::lock_guard<std::mutex> lock(*mutex);
  if (!prototype) prototype = new dlib::frontal_face_detector(dlib::get_frontal_face_detector());
  return *prototype;
}

// A generic face in millimetre-like units, x to the right, y down, z away
// from the camera: nose tip, chin, outer eye corners, mouth corners.
const std::array<cv::Point3d, 6> kGenericFace{{{0, 0, 0},
                                              {0, 330, 65},
                                              {-225, -170, 135},
                                              {225, -170, 135},
                                              {-150, 150, 125},
                                              {150, 150, 125}}};
// Landmark indexes in the order of kGenericFace: the pairs are matched by position, so both lists
// must change together.
constexpr int kPoseLandmarks[6] = {30, 8, 36, 45, 48, 54};

}  // namespace

ui::Point FaceLandmarks::eyeCentre(bool left) const {
  // Six consecutive points outline each eye, and the centre is their mean.
  const int o = left ? 36 : 42;
  double x = 0, y = 0;
  for (int i = o; i < o + 6; ++i) x += points[i].x, y += points[i].y;
  return ui::Point(x / 6, y / 6);
}

struct FaceLandmarker::Impl {
  std::shared_ptr<const dlib::shape_predictor> predictor;
  dlib::frontal_face_detector detector = faceDetector();
  double searchScale = 0.5;
};

std::shared_ptr<FaceLandmarker> FaceLandmarker::make(const std::string& predictorPath, double searchScale) {
  auto predictor = predictorAt(predictorPath);
  if (!predictor) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->predictor = std::move(predictor);
  impl->searchScale = searchScale;
  return std::shared_ptr<FaceLandmarker>(new FaceLandmarker(std::move(impl)));
}

FaceLandmarker::FaceLandmarker(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FaceLandmarker::~FaceLandmarker() = default;

// Takes no lock, and the detector keeps scratch state, so one landmarker must not measure on two
// threads at once. Early returns leave found unset.
FaceLandmarks FaceLandmarker::measure(const GreyPicture& picture) {
  FaceLandmarks face;
  if (!picture.pixels || picture.width < 16 || picture.height < 16) return face;
  // Wraps the caller's pixels without a copy, so rows must follow each other without padding. The
  // cast only satisfies cv::Mat: nothing here writes to them.
  const cv::Mat grey(picture.height, picture.width, CV_8UC1, const_cast<uint8_t*>(picture.pixels));
  cv::Mat small;
  const double scale = impl_->searchScale;
  if (scale < 1) cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
  else small = grey;
  std::vector<dlib::rectangle> found;
  try {
    found = impl_->detector(dlib::cv_image<unsigned char>(small));
  } catch (const std::exception&) {
    return face;
  }
  if (found.empty()) return face;
  const auto largest = *std::max_element(found.begin(), found.end(),
                                         [](const dlib::rectangle& a, const dlib::rectangle& b) { return a.area() < b.area(); });
  // Back to full-size pixels: at a scale of 0.5 a left edge of 60 becomes 120.
  const dlib::rectangle box(std::lround(largest.left() / scale), std::lround(largest.top() / scale),
                            std::lround(largest.right() / scale), std::lround(largest.bottom() / scale));
  const dlib::full_object_detection shape = (*impl_->predictor)(dlib::cv_image<unsigned char>(grey), box);
  face.found = true;
  face.box = ui::Rect(box.left(), box.top(), box.width(), box.height());
  for (int i = 0; i < FaceLandmarks::kPoints; ++i)
    face.points[i] = ui::Point(shape.part(i).x(), shape.part(i).y());
  measurePoints(face, picture.width, picture.height);
  return face;
}

// Needs all points filled in. Each ratio divides by another length of the same face, so it does
// not depend on the face's size in the picture.
void FaceLandmarker::measurePoints(FaceLandmarks& face, int pictureWidth, int pictureHeight) {
  const auto& p = face.points;
  face.eyeDistance = distance(face.eyeCentre(true), face.eyeCentre(false));
  // Mean lid gap over eye width: gaps of 9 and 9 across a width of 30 give 18 / 60 = 0.3, and a
  // closing eye nears 0. Coinciding corners give 0 instead of a division by zero.
  auto eyeRatio = [&p](int o) {
    const double width = distance(p[o], p[o + 3]);
    return width > 0 ? (distance(p[o + 1], p[o + 5]) + distance(p[o + 2], p[o + 4])) / (2 * width) : 0.0;
  };
  face.eyeLeftRatio = eyeRatio(36);
  face.eyeRightRatio = eyeRatio(42);
  const double mouthWidth = distance(p[60], p[64]);
  face.mouthRatio =
      mouthWidth > 0 ? (distance(p[61], p[67]) + distance(p[62], p[66]) + distance(p[63], p[65])) / (3 * mouthWidth) : 0;
  face.jawRatio = face.eyeDistance > 0 ? distance(p[33], p[8]) / face.eyeDistance : 0;

  std::vector<cv::Point3d> model(kGenericFace.begin(), kGenericFace.end());
  std::vector<cv::Point2d> image;
  for (int i : kPoseLandmarks) image.emplace_back(p[i].x, p[i].y);
  // No calibration is used: a focal length equal to the picture's width amounts to a horizontal
  // view of about 53 degrees, with the optical centre in mid-picture.
  const double f = pictureWidth;
  const cv::Matx33d camera(f, 0, pictureWidth / 2.0, 0, f, pictureHeight / 2.0, 0, 0, 1);
  cv::Mat rotation, translation;
  try {
    face.poseFound = cv::solvePnP(model, image, camera, cv::noArray(), rotation, translation, false, cv::SOLVEPNP_ITERATIVE);
  } catch (const cv::Exception&) {
    face.poseFound = false;
  }
  // Yaw and pitch are left as they were here, so check poseFound before reading them.
  if (!face.poseFound) return;
  cv::Matx33d r;
  cv::Rodrigues(rotation, r);
  // The face's rotation as yaw about the picture's vertical axis and pitch
  // about its horizontal axis.
  face.yaw = std::atan2(-r(2, 0), std::hypot(r(0, 0), r(1, 0))) * 180 / kPi;
  // A pure turn of 10 degrees about the horizontal axis gives r(2, 1) = sin 10 and r(2, 2) = cos
  // 10, so a pitch of 10, with the nose towards the picture's bottom.
  face.pitch = std::atan2(r(2, 1), r(2, 2)) * 180 / kPi;
}

}  // namespace platform::media
