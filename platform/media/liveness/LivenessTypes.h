#pragma once
// The values of the liveness kit: the actions it checks, why it gives up,
// and the quality attributes it measures on a face.
#include "platform/ui/Geometry.h"

namespace platform::media {

// Numbered as the kit numbers them.
enum class LivenessDetectionType { None = 0, Blink = 1, MouthOpen = 2, ShakeHead = 3, Nod = 4, Done = 9 };
enum class LivenessFailureType { ActionBlend = 0, NotVideo = 1, Timeout = 2 };

inline bool isLivenessAction(LivenessDetectionType type) {
  return type == LivenessDetectionType::Blink || type == LivenessDetectionType::MouthOpen ||
         type == LivenessDetectionType::ShakeHead || type == LivenessDetectionType::Nod;
}

// What the kit measured on the face of one picture, in that picture's
// pixels. All zero when nothing was measured.
struct LivenessFaceAttributes {
  bool has_face = false;
  float yaw = 0;                // left-right turn, degrees
  float pitch = 0;              // up-down turn, degrees
  float blurness_motion = 0;    // 0 still .. 1 smeared
  float blurness_gaussian = 0;  // 0 sharp .. 1 out of focus
  ui::Rect face_rect;
  float eye_left_hwratio = 0;
  float eye_right_hwratio = 0;
  float mouth_hwratio = 0;
  float glasses = 0;
  float brightness = 0;  // mean grey of the face, 0..255
  ui::Point eye_left;
  ui::Point eye_right;
  ui::Point mouth_center;
  float quality = 0;  // 0..100
};

}  // namespace platform::media
