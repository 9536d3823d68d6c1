/*
 * Answers questions about screen and device from the current DeviceProfile, which is read on each
 * call and not cached here. State kept here, such as brightness and device orientation, returns to
 * its start values in the reset() functions, which are registered with ProcessServices and post no
 * notification. The setters store first and post afterwards, and only when the value really
 * changes.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Application.h"

namespace platform::ui {

unsigned maskFor(InterfaceOrientation o) {
  switch (o) {
    case InterfaceOrientation::Portrait: return orientation_mask::kPortrait;
    case InterfaceOrientation::PortraitUpsideDown: return orientation_mask::kPortraitUpsideDown;
    case InterfaceOrientation::LandscapeLeft: return orientation_mask::kLandscapeLeft;
    case InterfaceOrientation::LandscapeRight: return orientation_mask::kLandscapeRight;
    // Any other orientation gives a mask with no bit set.
    default: return 0;
  }
}

bool isLandscape(InterfaceOrientation o) {
  return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

Screen& Screen::mainScreen() {
  static Screen* s = [] {
    auto* screen = new Screen();
    ProcessServices::add([screen] { screen->reset(); });
    return screen;
  }();
  return *s;
}

void Screen::reset() { brightness_ = 0.5; }

Rect Screen::bounds() const {
  auto p = DeviceProfile::current();
  double w = p.screenWidth, h = p.screenHeight;
  // From system version 8 on the bounds turn with the status bar: a 320 by 568 screen reports 568
  // by 320 in landscape. Below 8 they stay upright.
  if (isLandscape(Application::shared().statusBarOrientation()) && p.systemVersionNumber() >= 8) std::swap(w, h);
  return Rect(0, 0, w, h);
}

Rect Screen::applicationFrame() const {
  Rect b = bounds();
  double bar = Application::shared().isStatusBarHidden() ? 0 : DeviceProfile::current().statusBarHeight;
  // A 20-point bar on a 320 by 480 screen leaves (0, 20, 320, 460).
  return Rect(0, bar, b.width(), b.height() - bar);
}

double Screen::scale() const { return DeviceProfile::current().screenScale; }

Rect Screen::nativeBounds() const {
  auto p = DeviceProfile::current();
  // In pixels and never swapped for orientation: 320 by 568 at scale 2 gives 640 by 1136.
  return Rect(0, 0, p.screenWidth * p.screenScale, p.screenHeight * p.screenScale);
}

void Screen::setBrightness(double value) {
  value = std::clamp(value, 0.0, 1.0);
  // Compared after clamping, so setting 1.5 at full brightness posts nothing.
  if (value == brightness_) return;
  brightness_ = value;
  NotificationCenter::defaultCenter().post(kScreenBrightnessDidChangeNotification, this);
}

Device& Device::currentDevice() {
  static Device* d = [] {
    auto* dev = new Device();
    ProcessServices::add([dev] { dev->reset(); });
    return dev;
  }();
  return *d;
}

void Device::reset() {
  orientation_ = DeviceOrientation::Portrait;
  generating_ = 0;
}

std::string Device::name() const { return DeviceProfile::current().name; }
std::string Device::model() const { return DeviceProfile::current().model; }
std::string Device::systemName() const { return DeviceProfile::current().systemName; }
std::string Device::systemVersion() const { return DeviceProfile::current().systemVersion; }
Device::Idiom Device::userInterfaceIdiom() const {
  // Every idiom other than Pad is reported as Phone.
  return DeviceProfile::current().idiom == DeviceProfile::Idiom::Pad ? Idiom::Pad : Idiom::Phone;
}
std::string Device::identifierForVendor() const { return DeviceProfile::identifierForVendor(); }

void Device::simulateOrientation(DeviceOrientation o) {
  if (o == orientation_) return;
  // Stored before the post, so observers that read the orientation find the new one.
  orientation_ = o;
  NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification, this);
}

}  // namespace platform::ui
