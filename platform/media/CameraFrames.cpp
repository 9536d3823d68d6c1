/*
 * Builds camera frames in sensor layout from pictures, files or a plain grey, and strings frames
 * into timed sources. Files and grey scenes both pass through the same scale, crop and turn, so
 * their results share size and orientation.
 */
#include "platform/media/CameraFrames.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/graphics/GraphicsContext.h"

namespace platform::media {

std::shared_ptr<ui::BitmapImage> CameraFrames::sensorFrame(const ui::BitmapImage& upright) {
  if (!upright.hasBitmap()) return nullptr;
  // Width and height are swapped on purpose: the scene is drawn as portrait and turned afterwards.
  const ui::Size scene{kSensorHeight, kSensorWidth};
  auto context = ui::GraphicsContext::createBitmap(scene, 1, true);
  if (!context) return nullptr;
  const ui::Size size = upright.size();
  if (size.width <= 0 || size.height <= 0) return nullptr;
  // The larger ratio covers the scene. A 1000 x 1000 picture has ratios 0.48 and 0.64, so it
  // becomes 640 x 640 and loses 80 pixels on each side.
  const double fill = std::max(scene.width / size.width, scene.height / size.height);
  const double w = size.width * fill, h = size.height * fill;
  context->drawImage(upright, ui::Rect((scene.width - w) / 2, (scene.height - h) / 2, w, h));
  auto portrait = context->makeImage();
  auto turned = portrait ? portrait->rotatedByQuarterTurns(-1) : nullptr;
  return turned ? turned->imageWithOrientation(ui::ImageOrientation::Right) : nullptr;
}

std::shared_ptr<ui::BitmapImage> CameraFrames::fromFile(const std::string& path) {
  auto picture = ui::BitmapImage::imageWithContentsOfFile(path);
  return picture ? sensorFrame(*picture) : nullptr;
}

std::shared_ptr<ui::BitmapImage> CameraFrames::generated(double grey) {
  auto plain = MediaHardware::plainFrame(kSensorHeight, kSensorWidth, grey);
  return plain ? sensorFrame(*plain) : nullptr;
}

MediaHardware::FrameSource CameraFrames::sequence(std::vector<Shot> shots, bool loop) {
  struct State {
    std::mutex mutex;
    std::vector<Shot> shots;
    bool loop;
    double start = -1;
    double total = 0;
  };
  // Shared state lets copies of the returned source follow one timeline.
  auto state = std::make_shared<State>();
  state->loop = loop;
  for (auto& shot : shots) {
    if (!shot.first) continue;
    state->total += std::max(0.0, shot.second);
    state->shots.push_back(std::move(shot));
  }
  return [state](double now) -> std::shared_ptr<ui::BitmapImage> {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->shots.empty()) return nullptr;
    if (state->start < 0) state->start = now;
    double t = now - state->start;
    // Removes whole rounds: with shots of 1 and 2 seconds, 7 seconds in becomes 7 - 3 * 2 = 1,
    // which shows the second shot. The total is checked to avoid dividing by zero.
    if (state->loop && state->total > 0) t -= state->total * static_cast<long long>(t / state->total);
    for (const auto& shot : state->shots) {
      if (t < shot.second) return shot.first;
      t -= shot.second;
    }
    return state->shots.back().first;
  };
}

}  // namespace platform::media
