#pragma once
// Pictures of a signer in front of the camera, drawn at run time: a face the
// frontal-face cascade finds (dark background, skin-toned oval, dark eyes and
// brows, a darker mouth, softened), and the same scene with nobody in it.
#include <memory>

#include "platform/ui/graphics/BitmapImage.h"

namespace standin {

std::shared_ptr<platform::ui::BitmapImage> signerFace(int width = 640, int height = 480);
std::shared_ptr<platform::ui::BitmapImage> emptyRoom(int width = 640, int height = 480);

}  // namespace standin
