#pragma once
// The liveness detector of the application, on OpenCV's Haar cascades (the
// frontal face and the eye cascade of opencv-data). The model file names the
// cascades and the thresholds; a model or cascade that cannot be read makes
// no detector.
//
// Per frame it finds the largest face (equalised grey picture) and the eyes
// in the face's upper half, and measures on the plain grey picture: the
// face's brightness, its focus (variance of the Laplacian: blurness_gaussian
// near 0 when sharp), the motion since the last frame (mean change of the
// face, scaled to 0..1) and a quality score (face size, light and focus).
// mouth_hwratio carries the share of dark pixels in the mouth region, which
// grows as the mouth opens. The actions:
//   blink: eyes seen, then lost (face still there), then seen again;
//   open mouth: that share rising above its value at the action's start;
//   shake head: the face centre moving sideways from where it started and back;
//   nod: the face centre moving down and back.
// It reports no failure of its own: an action not passed ends with the step
// limit. Frames without a face change no progress.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/media/liveness/LivenessDetector.h"

namespace cv {
class CascadeClassifier;
class Mat;
}

namespace platform::media {

class OpenCvLivenessDetector : public LivenessDetector {
 public:
  struct Search {
    double scaleFactor = 1.2;
    int minNeighbors = 3;
    double minSizeRatio = 0.2;  // of the shorter side (faces) or the face width (eyes)
  };
  // What the model file says.
  struct Model {
    std::string faceCascade;  // paths, resolved against the model's cascade folder
    std::string eyeCascade;
    Search face;
    Search eyes{1.1, 3, 0.12};
    double qualityFaceShare = 0.3;  // a face this share of the picture's width scores full size
    double focusScale = 60;         // Laplacian variance at which blurness_gaussian is 0.5
    double motionScale = 40;        // mean grey change at which blurness_motion is 1
    double mouthDarkening = 0.12;   // rise of the dark share that is an open mouth
    double shakeShift = 0.12;       // sideways move of the face centre, share of the face width
    double nodShift = 0.08;         // downward move, share of the face height
    double returnShift = 0.05;      // back within this share
  };
  // Reads a model file (JSON); nothing when it is unreadable or names no cascades.
  static std::optional<Model> readModel(const std::string& path);

  // Installs the maker: detectors from the model at the options' path.
  static void install();
  // Null when the model or a cascade cannot be read.
  static std::shared_ptr<OpenCvLivenessDetector> make(const Options& options);

  OpenCvLivenessDetector(Options options, Model model, std::unique_ptr<cv::CascadeClassifier> face,
                         std::unique_ptr<cv::CascadeClassifier> eyes);
  ~OpenCvLivenessDetector() override;

  const Model& model() const { return model_; }

 protected:
  Analysis analyseFrame(const ui::BitmapImage& upright, LivenessDetectionType type) override;
  void resetProgress() override;

 private:
  struct Progress;
  Model model_;
  std::unique_ptr<cv::CascadeClassifier> face_;
  std::unique_ptr<cv::CascadeClassifier> eyes_;
  std::unique_ptr<Progress> progress_;
  std::unique_ptr<cv::Mat> previous_;  // the last face, small, for the motion measure
};

}  // namespace platform::media
