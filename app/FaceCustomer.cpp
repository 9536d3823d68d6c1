#include "app/FaceCustomer.h"

#include <cmath>

#include "platform/media/liveness/testing/FaceScenes.h"

namespace app {

platform::media::MediaHardware::FrameSource faceCustomer(std::weak_ptr<JQFaceCheck> weak, bool holdsPhoto) {
  using platform::media::testing::FaceScene;
  struct State {
    long acting = 0;
    double since = 0;
  };
  auto state = std::make_shared<State>();
  return [weak, state, holdsPhoto](double now) {
    FaceScene scene = FaceScene::Still;
    auto check = weak.lock();
    if (check && check->isOk() && !check->isSending()) {
      const long asked = check->types();
      if (asked != state->acting) state->acting = asked, state->since = now;
      // The move again each second, should a frame of it be missed.
      const double t = std::fmod(now - state->since, 1.0);
      if (t > 0.3 && t < 0.7) {
        switch (asked) {
          case 1: scene = holdsPhoto ? FaceScene::PhotoEyesCovered : FaceScene::EyesClosed; break;
          case 2: scene = holdsPhoto ? FaceScene::PhotoMouthCovered : FaceScene::MouthOpen; break;
          case 3: scene = holdsPhoto ? FaceScene::PhotoSlidLeft : FaceScene::HeadLeft; break;
          case 4: scene = holdsPhoto ? FaceScene::PhotoSlidDown : FaceScene::HeadDown; break;
          default: break;
        }
      }
    }
    return platform::media::testing::faceSceneFrame(scene);
  };
}

}  // namespace app
