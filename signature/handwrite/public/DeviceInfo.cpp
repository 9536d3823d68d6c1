/*
 * Reads the device profile, system version and screen anew at each call and derives the model
 * answers from the text that getDeviceName cuts out. The rectangle methods build on one another:
 * getXssScreenOri decides by version and getXssScreenOri2 may exchange the sides, while
 * getXssScreenChange goes by the shape of the bounds instead of the version.
 */
#include "signature/handwrite/public/DeviceInfo.h"

#include <cctype>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace ui = platform::ui;

namespace {
constexpr std::size_t kMachineLimit = 255;

bool beginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

int majorVersion(const std::string& version) { return platform::value::intValue(version); }

bool isPortrait(long orientation) { return orientation == 1 || orientation == 2; }
}  // namespace

std::string DeviceInfo::getDeviceName() const {
  std::string machine = platform::DeviceProfile::current().machine;
  if (machine.size() > kMachineLimit) machine.resize(kMachineLimit);
  // The kernel's value is a C string: it ends at its first zero byte.
  if (auto zero = machine.find('\0'); zero != std::string::npos) machine.resize(zero);
  // Without a comma find gives npos, and substr then returns the whole text.
  return machine.substr(0, machine.find(','));
}

ui::Rect DeviceInfo::getDeviceScreen() const { return ui::Screen::mainScreen().bounds(); }

std::string DeviceInfo::getIosVersion() const { return ui::Device::currentDevice().systemVersion(); }

int DeviceInfo::getDeviceType() const {
  std::string name = getDeviceName();
  if (beginsWith(name, "iPad")) return 0;
  return beginsWith(name, "iPhone") ? 1 : 0;
}

int DeviceInfo::getDeviceVersion() const {
  std::string name = getDeviceName();
  // More than six characters means that something follows "iPhone": "iPhone7" gives "7", while the
  // bare name falls through to 0.
  if (name.size() > 4 && !beginsWith(name, "iPad") && name.size() > 6 && beginsWith(name, "iPhone"))
    return platform::value::intValue(name.substr(6, 1));
  return 0;
}

ui::Rect DeviceInfo::getXssScreenOri(long, long) const {
  ui::Rect bounds = getDeviceScreen();
  const double w = bounds.width(), h = bounds.height();
  if (majorVersion(getIosVersion()) < 8) {
    long o = static_cast<long>(ui::Application::shared().statusBarOrientation());
    if (isPortrait(o)) return ui::Rect(0, 0, w, h);
    // Any orientation other than 1 or 2 lands here, 0 included: bounds of 320 by 480 give 480 by
    // 320.
    return ui::Rect(0, 0, h, w);
  }
  return ui::Rect(0, 0, w, h);
}

ui::Rect DeviceInfo::getXssScreen(long value) const { return getXssScreenOri(value, 0); }

ui::Rect DeviceInfo::getXssScreenOri2(long value, long orientation) const {
  ui::Rect r = getXssScreenOri(value, orientation);
  // Compared as plain text, "10.2" would come below "9"; by runs of digits it comes above.
  if (compareNumerically(getIosVersion(), "9") >= 0 && interfaceIdiom() == 1) {
    ui::Rect bounds = getDeviceScreen();
    return ui::Rect(0, 0, bounds.height(), bounds.width());
  }
  return r;
}

ui::Rect DeviceInfo::getXssScreen2(long value) const { return getXssScreenOri2(value, 0); }

ui::Rect DeviceInfo::getXssScreenChange(long orientation) const {
  ui::Rect bounds = getDeviceScreen();
  const double w = bounds.width(), h = bounds.height();
  // The sides are exchanged only when the shape disagrees, so bounds that have already turned are
  // not turned twice: 1024 by 768 becomes 768 by 1024 for orientation 1 and stays as it is for 3.
  if (isPortrait(orientation)) return w > h ? ui::Rect(0, 0, h, w) : ui::Rect(0, 0, w, h);
  return w < h ? ui::Rect(0, 0, h, w) : ui::Rect(0, 0, w, h);
}

int DeviceInfo::interfaceIdiom() {
  return ui::Device::currentDevice().userInterfaceIdiom() == ui::Device::Idiom::Pad ? 1 : 0;
}

int DeviceInfo::compareNumerically(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      std::size_t ei = si, ej = sj;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      // With leading zeros skipped, the longer run is the larger number, so no run has to fit an
      // integer type: "8.10" against "8.9" sets two digits against one and gives 1.
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      if (int c = a.compare(si, ei - si, b, sj, ej - sj); c != 0) return c < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  // The texts agree up to here, so the one with characters left is greater: "9.0" ranks above "9".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}
