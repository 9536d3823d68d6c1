#include "face-check/model/JQFaceInfo.h"

void JQFaceInfo::setWithInfo(const platform::media::DetectionFrame& frame) {
  image_ = frame.image();
  faceImage_ = frame.croppedFaceImage();
  const auto& a = frame.attributes();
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
  info.quality = a.quality;
  imageInfo_ = info;
}
