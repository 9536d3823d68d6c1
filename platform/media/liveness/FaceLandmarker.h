#pragma once
// Finds the face in a grey picture and measures it from its 68 landmarks:
// dlib's frontal face detector (HOG) on a scaled-down copy, dlib's 68-point
// shape predictor on the full picture, and the head pose by OpenCV's
// solvePnP of six landmarks (nose tip, chin, the eyes' outer corners, the
// mouth's corners) on a generic 3-D face, the camera's focal length taken as
// the picture's width.
//
// The predictor file (about 100 MB) is read once per process and path and
// shared by every landmarker made from it. A landmarker is used from one
// thread at a time (the detector's queue); different landmarkers may run at
// once. A predictor that cannot be read makes no landmarker.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace platform::media {

// What one picture showed of its largest face. Points follow the 68-point
// layout: 0-16 jaw, 17-26 brows, 27-35 nose, 36-41 the eye on the picture's
// left, 42-47 the other, 48-59 outer lips, 60-67 inner lips.
struct FaceLandmarks {
  static constexpr int kPoints = 68;
  bool found = false;
  ui::Rect box;  // the detector's face box, in the picture's pixels
  std::array<ui::Point, kPoints> points{};
  double eyeDistance = 0;  // between the eye centres, pixels
  double eyeLeftRatio = 0, eyeRightRatio = 0;
  double mouthRatio = 0;
  double jawRatio = 0;  // nose base to chin, in eye distances
  double yaw = 0;       // degrees, positive when the face turns towards the picture's left
  double pitch = 0;     // degrees, positive when the face turns down
  bool poseFound = false;

  ui::Point eyeCentre(bool left) const;
};

// A grey picture: one byte a pixel, rows `width` bytes apart.
struct GreyPicture {
  int width = 0, height = 0;
  const uint8_t* pixels = nullptr;
};

class FaceLandmarker {
 public:
  static std::shared_ptr<FaceLandmarker> make(const std::string& predictorPath, double searchScale);
  ~FaceLandmarker();

  FaceLandmarks measure(const GreyPicture& picture);

  // Ratios and pose from 68 points (the picture's width sets the camera).
  static void measurePoints(FaceLandmarks& face, int pictureWidth, int pictureHeight);

 private:
  struct Impl;
  explicit FaceLandmarker(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::media
