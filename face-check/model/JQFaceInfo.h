#pragma once
// One liveness frame as the host receives it after the check's own upload:
// the whole picture, the detector's face crop, and the face's attributes
// (without the eye and mouth landmarks, which stay zero).
#include <memory>

#include "face-check/model/JQFaceImageInfo.h"
#include "platform/media/liveness/DetectionFrame.h"
#include "platform/ui/Image.h"

class JQFaceInfo {
 public:
  static std::shared_ptr<JQFaceInfo> create() { return std::make_shared<JQFaceInfo>(); }
  void setWithInfo(const platform::media::DetectionFrame& frame);

  const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
  const std::shared_ptr<platform::ui::Image>& faceImage() const { return faceImage_; }
  const JQFaceImageInfo& imageInfo() const { return imageInfo_; }

 private:
  std::shared_ptr<platform::ui::Image> image_;
  std::shared_ptr<platform::ui::Image> faceImage_;
  JQFaceImageInfo imageInfo_;
};
