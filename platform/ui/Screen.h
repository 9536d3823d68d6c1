#pragma once
// The main screen and the device, from the device profile.
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace platform::ui {

enum class InterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 4, LandscapeRight = 3 };
enum class DeviceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, FaceUp = 5, FaceDown = 6 };

namespace orientation_mask {
inline constexpr unsigned kPortrait = 1 << 1;
inline constexpr unsigned kPortraitUpsideDown = 1 << 2;
inline constexpr unsigned kLandscapeRight = 1 << 3;
inline constexpr unsigned kLandscapeLeft = 1 << 4;
inline constexpr unsigned kLandscape = kLandscapeLeft | kLandscapeRight;
inline constexpr unsigned kAll = kPortrait | kPortraitUpsideDown | kLandscape;
inline constexpr unsigned kAllButUpsideDown = kPortrait | kLandscape;
}  // namespace orientation_mask
unsigned maskFor(InterfaceOrientation o);
bool isLandscape(InterfaceOrientation o);

inline constexpr const char* kScreenBrightnessDidChangeNotification = "UIScreenBrightnessDidChangeNotification";
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

class Screen {
 public:
  static Screen& mainScreen();
  // Points, in the interface orientation (width and height swap in landscape).
  Rect bounds() const;
  // The bounds less the status bar when it shows.
  Rect applicationFrame() const;
  double scale() const;
  double nativeScale() const { return scale(); }
  Rect nativeBounds() const;  // pixels, portrait
  double brightness() const { return brightness_; }
  // Clamped to 0..1; posts kScreenBrightnessDidChangeNotification on a change.
  void setBrightness(double value);
  void reset();

 private:
  Screen() = default;
  double brightness_ = 0.5;
};

class Device {
 public:
  enum class Idiom { Phone = 0, Pad = 1 };
  static Device& currentDevice();
  std::string name() const;
  std::string model() const;
  std::string systemName() const;
  std::string systemVersion() const;
  Idiom userInterfaceIdiom() const;
  std::string identifierForVendor() const;

  DeviceOrientation orientation() const { return orientation_; }
  void beginGeneratingDeviceOrientationNotifications() { ++generating_; }
  void endGeneratingDeviceOrientationNotifications() {
    if (generating_ > 0) --generating_;
  }
  bool isGeneratingDeviceOrientationNotifications() const { return generating_ > 0; }
  // The device turns: the orientation changes and, when it differs,
  // kDeviceOrientationDidChangeNotification is posted with the device as object.
  void simulateOrientation(DeviceOrientation o);
  void reset();

 private:
  Device() = default;
  DeviceOrientation orientation_ = DeviceOrientation::Portrait;
  int generating_ = 0;
};

}  // namespace platform::ui
