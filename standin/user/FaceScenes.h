#pragma once
// Camera scenes of a customer before the front camera, for the liveness
// kit's tests, the application's demo and the benchmarks: drawn from the
// public-domain astronaut portrait that scripts/setup unpacks from Debian's
// python3-skimage (a frontal face), cut to a 480 x 640 portrait.
//
// The living scenes move the face as a head moves, by warping the portrait
// non-rigidly around its 68 landmarks: a head turn or nod moves each
// landmark by its depth on a face (the nose tip most, the outline least), a
// blink stretches each upper lid down onto the lower one, an open mouth
// drops the lower lip and the chin and shows the mouth's dark inside.
// The photo scenes do what a hand does with a printed photo: the whole flat
// picture slid, turned or tilted in perspective, brought closer, a patch
// over its mouth or a strip over its eyes; and the scenes of another face
// (the portrait small elsewhere) and of no face. Each scene is made once
// and kept. Without the photograph every scene is null (callers skip).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/MediaHardware.h"
#include "platform/media/liveness/LivenessTypes.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;
using namespace ::platform::media;

enum class FaceScene {
  // living
  Still,
  EyesClosed,
  MouthOpen,
  HeadLeft,   // turned towards the picture's left
  HeadRight,
  HeadDown,
  HeadUp,
  // a printed photo in a hand
  PhotoSlidLeft,     // 70 px
  PhotoSlidDown,     // 60 px
  PhotoTurnedLeft,   // the picture turned 35 degrees about its vertical middle
  PhotoTurnedRight,
  PhotoTiltedBack,   // turned 30 degrees about its horizontal middle
  PhotoCloser,       // 1.35 times larger
  PhotoMouthCovered, // a dark patch over the mouth
  PhotoEyesCovered,  // a skin-coloured strip over the eyes
  PhotoSlidMouthCovered,
  // no one, or someone else
  OtherFace,
  NoFace,
};

// Where scripts/setup puts the photograph (a setting: tests and the demo may move it).
std::string facePhotoPath();
void setFacePhotoPath(const std::string& path);

// The upright 480 x 640 scene; null without the photograph.
std::shared_ptr<ui::BitmapImage> faceScene(FaceScene scene);
// The same as the front camera's 640 x 480 sensor frame (CameraFrames::sensorFrame).
std::shared_ptr<ui::BitmapImage> faceSceneFrame(FaceScene scene);
const char* faceSceneName(FaceScene scene);

// The scene of an action at its furthest: the living customer's (eyes shut,
// mouth open, head left, head down), or, with `photo`, what a hand does to
// a printed photo for it (eyes covered, mouth covered, slid left, slid
// down); the still scene for anything else.
FaceScene actionScene(LivenessDetectionType action, bool photo);

// A customer before the front camera as a frame source: the still scene,
// and whatever `asked` answers (None while nothing is asked) performed:
// the action's scene for 0.4 s after a short pause, then still again, once
// a second until the next action. With `photo` it is someone holding up
// the customer's printed photo who answers each action with the photo.
MediaHardware::FrameSource faceCustomer(std::function<LivenessDetectionType()> asked, bool photo);

// The 68 landmarks of the still scene, in its pixels, as dlib's shape
// predictor places them; the living scenes' warps are guided by them.
const std::array<ui::Point, 68>& stillLandmarks();

}  // namespace standin
