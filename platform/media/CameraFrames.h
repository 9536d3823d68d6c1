#pragma once
// Frames for the stand-in's cameras. A phone held upright sees a portrait
// scene, and its camera delivers it as a landscape sensor buffer turned a
// quarter counter-clockwise, tagged with the orientation that shows it
// upright (right). sensorFrame makes that buffer from an upright picture:
// 640 x 480 pixels, the picture scaled to fill the 480 x 640 scene (centred,
// the overflow cut). The preview shows such a frame upright; a video output
// hands on its raw pixels, which a reader turns with the orientation.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/MediaHardware.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace platform::media {

class CameraFrames {
 public:
  static constexpr int kSensorWidth = 640;
  static constexpr int kSensorHeight = 480;

  // Null for a picture without pixels.
  static std::shared_ptr<ui::BitmapImage> sensorFrame(const ui::BitmapImage& upright);
  // An image file (PNG, JPEG, GIF) as a sensor frame; null when unreadable.
  static std::shared_ptr<ui::BitmapImage> fromFile(const std::string& path);
  // A generated frame: a plain scene of a grey level.
  static std::shared_ptr<ui::BitmapImage> generated(double grey = 0.5);

  // A source that shows each frame for its duration (seconds on the run
  // loop's clock, counted from the first question), then starts over when
  // looping or keeps the last one.
  using Shot = std::pair<std::shared_ptr<ui::BitmapImage>, double>;
  static MediaHardware::FrameSource sequence(std::vector<Shot> shots, bool loop = false);
};

}  // namespace platform::media
