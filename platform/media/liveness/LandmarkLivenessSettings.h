#pragma once
// The settings of the landmark liveness detector, read from its model file
// (JSON): where dlib's 68-point shape predictor lies and the thresholds by
// which each action is judged. Every threshold has the default given here;
// the model file may change any of them under "thresholds" by the same name.
//
// Ratios follow the 68-point landmark layout: the eye ratio is the eye's
// lid-to-lid height over its corner-to-corner width (two heights averaged),
// the mouth ratio the inner lips' gap over the mouth's width, the jaw ratio
// the distance from the nose's base to the chin over the distance between
// the eye centres (the eye distance, the unit of every length below).
#include <optional>
#include <string>

namespace platform::media {

struct LandmarkLivenessSettings {
  std::string shapePredictor;  // path of shape_predictor_68_face_landmarks.dat

  // Face search: dlib's frontal face detector runs on the picture scaled by
  // this share (its smallest face is 80 pixels at that scale).
  double searchScale = 0.5;

  // Blink: both eyes' ratios below this share of that eye's open baseline
  // (the highest ratio of the face's recent frames), then above the reopen
  // share again within blinkMaxFrames frames.
  double eyeClosedShare = 0.6;
  double eyeReopenShare = 0.85;
  int blinkMaxFrames = 8;

  // Open mouth: the mouth ratio this much above the face's closed baseline
  // (the lowest ratio of its recent frames, the search frames included), with
  // the jaw ratio up by jawDropShare of its value then. A mouth ratio that
  // rises while the jaw stays is a picture covered or painted: action blend.
  double mouthRise = 0.15;
  double jawDropShare = 0.08;

  // Shake and nod: head pose from the landmarks (solvePnP on a generic 3-D
  // face), the yaw or pitch this many degrees away from its value at the
  // action's first frame, then back within returnDegrees.
  double turnDegrees = 12;
  double nodDegrees = 10;
  double returnDegrees = 5;

  // Planar motion: the landmarks' move from the action's first frame is
  // fitted with one homography; a root-mean-square residual below this
  // share of the eye distance is a flat picture moved, not a head turning,
  // and the action fails (action blend). A move counts once the landmarks
  // have shifted planarShift eye distances on average (or the head turned).
  double planarResidual = 0.04;
  double planarShift = 0.3;

  // One face throughout: a face missing for more than lostFrames frames, or
  // one whose centre jumps by more than jumpShare of the face's width (or
  // whose size changes by more than sizeJump times) from one frame to the
  // next, or from the face of the search to the action's first face, is not
  // the same face: not video.
  int lostFrames = 5;
  double jumpShare = 0.5;
  double sizeJump = 1.4;

  // Frame quality (the attributes the face check's good-frame test reads).
  double qualityFaceShare = 0.3;  // a face this share of the picture's width scores full size
  double focusScale = 60;         // Laplacian variance at which blurness_gaussian is 0.5
  double motionScale = 40;        // mean grey change of the face at which blurness_motion is 1

  // Reads a model file; nothing when it is unreadable or names no predictor.
  static std::optional<LandmarkLivenessSettings> read(const std::string& path);
};

}  // namespace platform::media
