#pragma once
// The demo's customer before the front camera: the still face scene, and
// the action a face check asks for performed (the move for 0.4 s after a
// short pause, then still again; once a second until the next action).
// With `holdsPhoto` it is someone holding up the customer's printed photo
// instead, who answers each action by moving the photo: slid sideways for a
// shake, slid down for a nod, a dark patch over its mouth, a strip over its
// eyes.
#include <memory>

#include "face-check/controller/JQFaceCheck.h"
#include "platform/media/MediaHardware.h"

namespace app {

platform::media::MediaHardware::FrameSource faceCustomer(std::weak_ptr<JQFaceCheck> check, bool holdsPhoto = false);

}  // namespace app
