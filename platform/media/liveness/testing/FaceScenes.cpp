/*
 * Builds face pictures for tests by cutting one photograph to 480 x 640 and shifting it or
 * painting over it. faceScene makes a scene on first request and caches it, and faceSceneFrame
 * caches the camera frame made from that scene. Both caches depend on the photo path and share one
 * mutex with it, so changing the path empties them.
 */
#include "platform/media/liveness/testing/FaceScenes.h"

#include <map>
#include <mutex>

#include "platform/media/CameraFrames.h"
#include "platform/ui/graphics/GraphicsContext.h"

namespace platform::media::testing {
namespace {

// mutex guards the path and both maps. An entry that is null has not been made yet, or could not
// be.
struct Store {
  std::mutex mutex;
  std::string path = FACE_PHOTO_PATH;
  std::map<FaceScene, std::shared_ptr<ui::BitmapImage>> scenes, frames;
};

Store& store() {
  // Never deleted, so the store can still be used while other static objects are being destroyed
  // at exit.
  static auto* s = new Store();
  return *s;
}

// The part of the 512 x 512 photograph the scenes show: the head and
// shoulders, filling 480 x 640.
const ui::Rect kCut(117, 0, 225, 300);
// One factor serves both axes because the cut has the canvas's shape: 225 and 300 times 2.133 give
// 480 and 640.
constexpr double kScale = 480.0 / 225.0;

std::shared_ptr<ui::BitmapImage> still(const std::string& path) {
  auto photo = ui::BitmapImage::imageWithContentsOfFile(path);
  if (!photo) return nullptr;
  auto context = ui::GraphicsContext::createBitmap(ui::Size(480, 640), 1, true);
  if (!context) return nullptr;
  // The whole photograph is drawn enlarged and shifted until the cut's corner lies at the origin:
  // 117 x 2.133 puts its left edge at -249.6. What lies outside the canvas is lost.
  context->drawImage(*photo, ui::Rect(-kCut.origin.x * kScale, -kCut.origin.y * kScale, photo->size().width * kScale,
                                      photo->size().height * kScale));
  return context->makeImage();
}

// Where the eyes, the mouth and the face lie in the still scene.
const FaceLandmarks kLandmarks{ui::Rect(157, 203, 44, 24), ui::Rect(254, 209, 44, 24), ui::Rect(192, 297, 72, 34),
                               ui::Rect(122, 134, 216, 216)};

// The average colour of a patch of the picture.
ui::Rgba averageColour(const ui::ImageData& data, const ui::Rect& r) {
  // Sums are in 0..255 and the result in 0..1. The patches passed in this file lie inside the 480
  // x 640 picture.
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = static_cast<int>(r.origin.y); y < r.origin.y + r.size.height; ++y)
    for (int x = static_cast<int>(r.origin.x); x < r.origin.x + r.size.width; ++x, ++n) {
      const ui::Pixel p = data.pixel(x, y);
      sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
    }
  // An empty patch gives opaque black instead of a division by zero.
  if (n == 0) return ui::Rgba{0, 0, 0, 1};
  return ui::Rgba{sum[0] / n / 255, sum[1] / n / 255, sum[2] / n / 255, 1};
}

// The still scene moved by (dx, dy), the uncovered edge in the wall's colour.
std::shared_ptr<ui::BitmapImage> moved(const ui::BitmapImage& base, double dx, double dy) {
  auto context = ui::GraphicsContext::createBitmap(ui::Size(480, 640), 1, true);
  context->setFillColor(averageColour(*base.data(), ui::Rect(400, 10, 60, 60)));
  // Filled before the picture is drawn, so the wall's colour shows only in the strip the shift
  // uncovers.
  context->fillRect(ui::Rect(0, 0, 480, 640));
  context->drawImage(base, ui::Rect(dx, dy, 480, 640));
  return context->makeImage();
}

std::shared_ptr<ui::BitmapImage> make(FaceScene scene, const std::string& path) {
  auto base = still(path);
  // Without a photograph every scene is null; Still is the cut itself, with nothing painted.
  if (!base || scene == FaceScene::Still) return base;
  switch (scene) {
    // The shifts are well beyond the detector's default limits: for a face box of 216 pixels a
    // shake needs about 26 and a nod about 17.
    case FaceScene::HeadLeft: return moved(*base, -70, 0);
    case FaceScene::HeadRight: return moved(*base, 70, 0);
    case FaceScene::HeadDown: return moved(*base, 0, 60);
    default: break;
  }
  auto context = ui::GraphicsContext::createBitmap(ui::Size(480, 640), 1, true);
  // Painting goes onto a copy, so the colours read from base below are those of the untouched
  // picture.
  context->drawImage(*base, ui::Rect(0, 0, 480, 640));
  const auto& L = kLandmarks;
  if (scene == FaceScene::EyesClosed) {
    // Each eye covered by its lid (the shaded skin around it), then the lashes.
    for (const ui::Rect& eye : {L.leftEye, L.rightEye}) {
      ui::Rgba lid = averageColour(*base->data(), eye);
      lid.r *= 0.9, lid.g *= 0.9, lid.b *= 0.9;
      context->setFillColor(lid);
      // The lid reaches past the eye's box, 52 x 30 over 44 x 24, because an ellipse of the box's
      // own size would leave its corners bare.
      context->fillEllipseInRect(ui::Rect(eye.origin.x - 4, eye.origin.y - 3, eye.size.width + 8, eye.size.height + 6));
      context->setStrokeColor(ui::Rgba{0.25, 0.15, 0.12, 1});
      context->setLineWidth(3);
      context->beginPath();
      const double midY = eye.origin.y + eye.size.height * 0.55;
      context->moveTo(eye.origin.x + 2, midY - 2);
      // The control point lies 6 pixels below the ends, so the lash line sags by 3 in the middle.
      context->addQuadCurveTo(eye.origin.x + eye.size.width / 2, midY + 4, eye.origin.x + eye.size.width - 2, midY - 2);
      context->strokePath();
    }
  } else if (scene == FaceScene::MouthOpen) {
    // The lips parted wide: a dark opening over the smile.
    context->setFillColor(ui::Rgba{0.62, 0.33, 0.33, 1});
    // Lips first, 80 x 56, then the opening of 64 x 44 inside them; the other order would hide the
    // opening.
    context->fillEllipseInRect(ui::Rect(L.mouth.origin.x - 4, L.mouth.origin.y - 6, L.mouth.size.width + 8,
                                        L.mouth.size.height + 22));
    context->setFillColor(ui::Rgba{0.16, 0.05, 0.07, 1});
    context->fillEllipseInRect(ui::Rect(L.mouth.origin.x + 4, L.mouth.origin.y, L.mouth.size.width - 8,
                                        L.mouth.size.height + 10));
  } else if (scene == FaceScene::NoFace) {
    // The customer stepped aside: the wall where the head was.
    context->setFillColor(averageColour(*base->data(), ui::Rect(400, 10, 60, 60)));
    // Wide enough to cover the whole face box, while the picture below row 440 stays as it was.
    context->fillEllipseInRect(ui::Rect(60, 20, 360, 420));
  }
  return context->makeImage();
}

}  // namespace

std::string facePhotoPath() {
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.path;
}

void setFacePhotoPath(const std::string& path) {
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The same path keeps the caches, so setting it again costs no repainting.
  if (s.path == path) return;
  s.path = path;
  // Pictures already handed out live on through their shared pointers.
  s.scenes.clear();
  s.frames.clear();
}

std::shared_ptr<ui::BitmapImage> faceScene(FaceScene scene) {
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto& slot = s.scenes[scene];
  // Made under the lock, so two threads asking at once do not both paint it. A failure leaves the
  // slot null and is tried again at the next call.
  if (!slot) slot = make(scene, s.path);
  return slot;
}

std::shared_ptr<ui::BitmapImage> faceSceneFrame(FaceScene scene) {
  // Called before the lock is taken: faceScene locks the same mutex, which is not recursive.
  auto picture = faceScene(scene);
  if (!picture) return nullptr;
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto& slot = s.frames[scene];
  if (!slot) slot = CameraFrames::sensorFrame(*picture);
  return slot;
}

const char* faceSceneName(FaceScene scene) {
  switch (scene) {
    case FaceScene::Still: return "still";
    case FaceScene::EyesClosed: return "eyes closed";
    case FaceScene::MouthOpen: return "mouth open";
    case FaceScene::HeadLeft: return "head left";
    case FaceScene::HeadRight: return "head right";
    case FaceScene::HeadDown: return "head down";
    case FaceScene::NoFace: return "no face";
  }
  // Reached only by a value outside the enumerators above.
  return "";
}

// These places hold for the still scene; in HeadRight, for example, everything lies 70 pixels
// further right.
FaceLandmarks faceLandmarks() { return kLandmarks; }

}  // namespace platform::media::testing
