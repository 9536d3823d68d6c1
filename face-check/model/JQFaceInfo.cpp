/*
 * Copies one detection frame into the object, replacing what an earlier frame left and clearing
 * the landmark points in the copied attributes.
 */
#include "face-check/model/JQFaceInfo.h"

#include "face-check/model/JQFaceImageInfoConversion.h"

void JQFaceInfo::setWithInfo(const platform::media::DetectionFrame& frame) {
  image_ = frame.image();
  faceImage_ = frame.croppedFaceImage();
  imageInfo_ = JQFaceImageInfoFrom(frame.attributes());
  // The landmarks are not handed on.
  imageInfo_.eye_left = imageInfo_.eye_right = imageInfo_.mouth_center = platform::ui::Point{};
}
