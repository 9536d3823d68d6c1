#pragma once
// The quality attributes of one face as a plain record: what the liveness
// detector measured on a detection frame, tested by the flow (quality and
// motion blur) and copied into the result. All zero when new; copied by
// value.
#include "platform/ui/Geometry.h"

struct JQFaceImageInfo {
  bool has_face = false;
  float yaw = 0;
  float pitch = 0;
  float blurness_motion = 0;
  float blurness_gaussian = 0;
  platform::ui::Rect face_rect;
  float eye_left_hwratio = 0;
  float eye_right_hwratio = 0;
  float mouth_hwratio = 0;
  float glasses = 0;
  float brightness = 0;
  platform::ui::Point eye_left;
  platform::ui::Point eye_right;
  platform::ui::Point mouth_center;
  float quality = 0;
};
