#include "app/FaceCustomer.h"

#include "standin/user/FaceScenes.h"

namespace app {

platform::media::MediaHardware::FrameSource faceCustomer(std::weak_ptr<JQFaceCheck> weak, bool holdsPhoto) {
  using platform::media::LivenessDetectionType;
  return standin::faceCustomer(
      [weak] {
        auto check = weak.lock();
        if (!check || !check->isOk() || check->isSending()) return LivenessDetectionType::None;
        return static_cast<LivenessDetectionType>(check->types());
      },
      holdsPhoto);
}

}  // namespace app
