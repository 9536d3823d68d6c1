#pragma once
// Face detection on real pictures with OpenCV's Haar cascade for frontal
// faces (from opencv-data; the cascade's path is a setting). The picture is
// drawn upright and grey, its histogram equalised, then searched: low
// accuracy is the fast setting (larger scale steps), high the thorough one.
// A cascade that does not load means "cannot run". Thread-safe (one search
// at a time).
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/FaceDetector.h"

namespace cv {
class CascadeClassifier;
}

namespace platform::media {

class OpenCvFaceDetector : public FaceDetector {
 public:
  static constexpr const char* kDefaultCascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";

  // The cascade is loaded at the first search.
  explicit OpenCvFaceDetector(std::string cascadePath = kDefaultCascade);
  ~OpenCvFaceDetector() override;
  // Makes one and installs it as the shared detector.
  static std::shared_ptr<OpenCvFaceDetector> install(std::string cascadePath = kDefaultCascade);

  bool canRun();
  std::optional<std::vector<FaceFeature>> featuresInImage(const ui::BitmapImage& image, Accuracy accuracy) override;

  // The settings a search uses, for callers that compare with bare OpenCV.
  static double scaleFactor(Accuracy accuracy) { return accuracy == Accuracy::Low ? 1.2 : 1.05; }
  static int minNeighbors(Accuracy accuracy) { return accuracy == Accuracy::Low ? 3 : 5; }
  // The smallest face searched for: a tenth of the picture's shorter side.
  static int minFaceSide(int width, int height) { return std::max(24, std::min(width, height) / 10); }

 private:
  bool load();
  std::string path_;
  std::mutex mutex_;
  bool tried_ = false;
  std::unique_ptr<cv::CascadeClassifier> cascade_;
};

}  // namespace platform::media
