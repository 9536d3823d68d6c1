/*
 * Turns the main screen's size into a device class and picks each length or size from a small
 * table by that class. The getters go through two helpers, one for lengths and one for sizes,
 * while the ratio has its own tests and feeds the two tips label metrics. Nothing is cached, so a
 * getter follows the screen as it is at the time of the call.
 */
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"

#include "platform/ui/Screen.h"

using platform::ui::Size;

namespace {

enum class DeviceClass { Iphone5, Iphone4, Iphone6, Iphone6Plus, Other };

// The first class that matches, in the order the metrics test them.
DeviceClass deviceClass() {
  // The four tests exclude one another, so their order does not affect the result. A screen 320
  // wide with a height other than 480 or 568 matches none of them and ends up as Other.
  if (VmrLoadingAdapter::deviceIsIphone5Or5COr5S()) return DeviceClass::Iphone5;
  if (VmrLoadingAdapter::deviceIsIphone4Or4S()) return DeviceClass::Iphone4;
  if (VmrLoadingAdapter::deviceIsIphone6()) return DeviceClass::Iphone6;
  if (VmrLoadingAdapter::deviceIsIphone6Plus()) return DeviceClass::Iphone6Plus;
  return DeviceClass::Other;
}

// For example, 64.5 becomes 64.5 x 480 / 568, about 54.5; the result is not rounded to whole
// points.
float toIphone4(double iphone5) { return static_cast<float>(iphone5 * 480.0 / 568.0); }

// A length: the iPhone 4 value from the iPhone 5 one unless given.
float metric(double iphone5, double iphone6, double iphone6Plus, double other = 1, double iphone4 = -1) {
  switch (deviceClass()) {
    case DeviceClass::Iphone5: return static_cast<float>(iphone5);
    // A negative iphone4 means that no value was given, so an explicit 0 would be used as it
    // stands and not scaled.
    case DeviceClass::Iphone4: return iphone4 >= 0 ? static_cast<float>(iphone4) : toIphone4(iphone5);
    case DeviceClass::Iphone6: return static_cast<float>(iphone6);
    case DeviceClass::Iphone6Plus: return static_cast<float>(iphone6Plus);
    case DeviceClass::Other: break;
  }
  return static_cast<float>(other);
}

// A size: on the iPhone 4 the width stays, the height is scaled.
Size size(Size iphone5, Size iphone6, Size iphone6Plus) {
  switch (deviceClass()) {
    case DeviceClass::Iphone5: return iphone5;
    // A bar of 3 x 11 becomes 3 x 9.3: shorter, but just as thick.
    case DeviceClass::Iphone4: return Size{iphone5.width, toIphone4(iphone5.height)};
    case DeviceClass::Iphone6: return iphone6;
    case DeviceClass::Iphone6Plus: return iphone6Plus;
    case DeviceClass::Other: break;
  }
  // Bars sized from this have no width, so callers that need visible bars must check the device
  // class first, as the loading view does before it schedules the guide.
  return Size{0, 0};
}

}  // namespace

bool VmrLoadingAdapter::deviceIsIphone4Or4S() {
  const auto b = platform::ui::Screen::mainScreen().bounds();
  return b.width() <= 735 && b.width() == 320 && b.height() == 480;
}

bool VmrLoadingAdapter::deviceIsIphone5Or5COr5S() {
  const auto b = platform::ui::Screen::mainScreen().bounds();
  return b.width() <= 735 && b.width() == 320 && b.height() == 568;
}

bool VmrLoadingAdapter::deviceIsIphone6() {
  const auto b = platform::ui::Screen::mainScreen().bounds();
  // Height plays no part here, so any screen 375 wide gets these metrics, however tall it is.
  return b.width() <= 735 && b.width() == 375;
}

bool VmrLoadingAdapter::deviceIsIphone6Plus() {
  const auto b = platform::ui::Screen::mainScreen().bounds();
  // The first half catches wide screens, such as a tablet 768 wide; the second catches 414 at any
  // height.
  return b.width() > 735 || b.width() == 414;
}

Size VmrLoadingAdapter::getStepSize() { return size({3, 11}, {3, 12}, {10.0 / 3, 40.0 / 3}); }
float VmrLoadingAdapter::getStepCorner() { return metric(1.5, 1.5, 5.0 / 3, 1, 1.5); }
float VmrLoadingAdapter::getLeadingUpGap() { return metric(169, 198, 219); }
float VmrLoadingAdapter::getLeadingInnerCircleRadius() { return metric(14, 16.5, 55.0 / 3); }
Size VmrLoadingAdapter::getFirstScaleStepSize() { return size({3, 26}, {4, 30}, {4, 34}); }
float VmrLoadingAdapter::getLeadingUILeadingBgTextGap() { return metric(26, 30, 34); }
float VmrLoadingAdapter::getLeadingUILoadingTextHeight() { return metric(12, 14, 16); }
float VmrLoadingAdapter::getLeadingUITextGap() { return metric(10, 12, 13); }
float VmrLoadingAdapter::getHitScreenStartTextHeight() { return metric(20, 23, 26); }
float VmrLoadingAdapter::getGameUIUpGap() { return metric(57, 67, 74); }
float VmrLoadingAdapter::getPathwayWidth() { return metric(36, 42, 47); }
float VmrLoadingAdapter::getScoreCircleRadius() { return metric(64.5, 75.5, 83.5); }
float VmrLoadingAdapter::getCirqueGap() { return metric(35, 41, 45); }
float VmrLoadingAdapter::getBlackBallRadius() { return metric(15.5, 18, 20); }
float VmrLoadingAdapter::getBlackBallGap() { return metric(21, 25, 27); }
float VmrLoadingAdapter::getBlackBallStickGap() { return metric(45, 53, 58); }
// The explicit last argument keeps the gap at 10 on the iPhone 4, where scaling would make it
// about 8.5.
float VmrLoadingAdapter::getLeftScreenStickGap() { return metric(10, 12, 13, 1, 10); }
float VmrLoadingAdapter::getDoubleHitTextHeight() { return metric(25, 29, 32); }
float VmrLoadingAdapter::getMaxDoubleHitScreenGap() { return metric(25, 29, 32); }
float VmrLoadingAdapter::getMaxDoubleHitTextHeight() { return metric(17, 20, 22); }
float VmrLoadingAdapter::getLoadingCompleteScreenTopGap() { return metric(59, 69, 76); }
float VmrLoadingAdapter::getLoadingCompleteHeight() { return metric(52, 61, 67); }
float VmrLoadingAdapter::getLoadingCompleteTextHeight() { return metric(19, 22, 25); }
float VmrLoadingAdapter::getLoadingCloseBtnHeight() { return metric(44, 52, 57); }

// Tests the classes itself, since these factors do not follow the 480 / 568 rule of the lengths;
// the iPhone 6 Plus and unknown screens share the final 1.
float VmrLoadingAdapter::getRatio() {
  if (deviceIsIphone4Or4S()) return 15.0f / 23.0f;
  if (deviceIsIphone5Or5COr5S()) return 71.0f / 92.0f;
  if (deviceIsIphone6()) return 29.0f / 32.0f;
  return 1;
}

// On the iPhone 6 the gap is 29 / 32 x 81, about 73.4, and the label height below is 14.5.
float VmrLoadingAdapter::getContentTipsLabelAndChrysanthemumGap() { return getRatio() * 81; }
float VmrLoadingAdapter::getContentTipsLabelHeight() { return getRatio() * 16; }
