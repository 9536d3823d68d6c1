/*
 * Turns a picture into an equalised 8-bit grey matrix and runs a Haar cascade over it. The
 * resulting rectangles are in pixels of the upright picture. canRun and featuresInImage both go
 * through load under the same mutex, so whichever comes first pays for reading the cascade.
 */
#include "platform/media/OpenCvFaceDetector.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>

namespace platform::media {

OpenCvFaceDetector::OpenCvFaceDetector(std::string cascadePath) : path_(std::move(cascadePath)) {}
OpenCvFaceDetector::~OpenCvFaceDetector() = default;

std::shared_ptr<OpenCvFaceDetector> OpenCvFaceDetector::install(std::string cascadePath) {
  auto detector = std::make_shared<OpenCvFaceDetector>(std::move(cascadePath));
  FaceDetector::setShared(detector);
  return detector;
}

// Call with mutex_ held. tried_ is set before the attempt, so a failed load is not repeated and
// later calls answer false.
bool OpenCvFaceDetector::load() {
  if (tried_) return cascade_ != nullptr;
  tried_ = true;
  auto cascade = std::make_unique<cv::CascadeClassifier>();
  try {
    if (!cascade->load(path_) || cascade->empty()) return false;
  } catch (const cv::Exception&) {
    return false;
  }
  cascade_ = std::move(cascade);
  return true;
}

bool OpenCvFaceDetector::canRun() {
  std::lock_guard<std::mutex> lock(mutex_);
  return load();
}

std::optional<std::vector<FaceFeature>> OpenCvFaceDetector::featuresInImage(const ui::BitmapImage& image,
                                                                             Accuracy accuracy) {
  auto upright = image.uprightData();
  if (!upright) return std::nullopt;
  const int w = upright->width(), h = upright->height();
  cv::Mat grey(h, w, CV_8UC1);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = upright->row(y);
    uint8_t* out = grey.ptr<uint8_t>(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // The weights add up to 256, so the shift keeps white at 255.
      out[x] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
    }
  }
  cv::equalizeHist(grey, grey);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!load()) return std::nullopt;
  std::vector<cv::Rect> found;
  try {
    // A 640 x 480 picture gives 48; when the shorter side is under 240 the floor of 24 applies.
    const int side = minFaceSide(w, h);
    cascade_->detectMultiScale(grey, found, scaleFactor(accuracy), minNeighbors(accuracy), 0, cv::Size(side, side));
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  std::vector<FaceFeature> faces;
  // An empty list means the search ran and found no face, unlike nullopt.
  for (const auto& r : found) faces.push_back(FaceFeature{ui::Rect(r.x, r.y, r.width, r.height)});
  return faces;
}

}  // namespace platform::media
