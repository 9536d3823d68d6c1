/*
 * Copies a detector measurement into the face check's own record, so that code using the record
 * needs no detector types.
 */
#pragma once
// The detector's attributes as the face check's record, field by field.
#include "face-check/model/JQFaceImageInfo.h"
#include "platform/media/liveness/LivenessTypes.h"

// A field added to the record must be copied here too; otherwise it silently keeps its zero
// default.
inline JQFaceImageInfo JQFaceImageInfoFrom(const platform::media::LivenessFaceAttributes& a) {
  JQFaceImageInfo info;
  info.has_face = a.has_face;
  info.yaw = a.yaw;
  info.pitch = a.pitch;
  info.blurness_motion = a.blurness_motion;
  info.blurness_gaussian = a.blurness_gaussian;
  info.face_rect = a.face_rect;
  info.eye_left_hwratio = a.eye_left_hwratio;
  info.eye_right_hwratio = a.eye_right_hwratio;
  info.mouth_hwratio = a.mouth_hwratio;
  info.glasses = a.glasses;
  info.brightness = a.brightness;
  info.eye_left = a.eye_left;
  info.eye_right = a.eye_right;
  info.mouth_center = a.mouth_center;
  info.quality = a.quality;
  return info;
}
