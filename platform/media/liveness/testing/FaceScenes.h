#pragma once
// Camera scenes of a customer before the front camera, for the liveness
// kit's tests, the application's demo and the benchmarks: drawn from the
// public-domain astronaut portrait that scripts/setup unpacks from Debian's
// python3-skimage (a frontal face), cut to a 480 x 640 portrait and edited
// by drawing: the eyes painted shut, the mouth opened, the head moved left,
// right or down, or the face covered. Each scene is made once and kept.
// Without the photograph every scene is null (callers skip).
#include <memory>
#include <string>

#include "platform/ui/graphics/BitmapImage.h"

namespace platform::media::testing {

enum class FaceScene { Still, EyesClosed, MouthOpen, HeadLeft, HeadRight, HeadDown, NoFace };

// Where scripts/setup puts the photograph (a setting: tests and the demo may move it).
std::string facePhotoPath();
void setFacePhotoPath(const std::string& path);

// The upright 480 x 640 scene; null without the photograph.
std::shared_ptr<ui::BitmapImage> faceScene(FaceScene scene);
// The same as the front camera's 640 x 480 sensor frame (CameraFrames::sensorFrame).
std::shared_ptr<ui::BitmapImage> faceSceneFrame(FaceScene scene);
const char* faceSceneName(FaceScene scene);

// Where the edits were drawn in the upright scene, in its pixels.
struct FaceLandmarks {
  ui::Rect leftEye, rightEye, mouth, face;
};
FaceLandmarks faceLandmarks();

}  // namespace platform::media::testing
