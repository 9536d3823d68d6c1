#include "plugin-sdk/core/typeset/VmrTypeSet.h"

#include <limits>

#include "platform/foundation/Text.h"
#include "platform/ui/graphics/TextMeasure.h"

namespace {

constexpr double kUnbounded = std::numeric_limits<float>::max();
// Far more than halving any text needs (about 31 rounds for 2^31 characters).
constexpr int kMaxRounds = 64;

}  // namespace

platform::ui::Rect VmrTypeSet::calculateSizeOfString(const std::string& text, platform::ui::Size constrainSize,
                                                     double fontSize) {
  if (text.empty()) return platform::ui::Rect::zero();
  return platform::ui::TextMeasure::boundingRect(text, platform::ui::TextFont::system(fontSize), constrainSize,
                                                 platform::ui::TextWrap::Word);
}

double VmrTypeSet::getStringWidth(const std::string& text, double baseHeight, double fontSize) {
  if (text.empty()) return 0;
  return calculateSizeOfString(text, {kUnbounded, baseHeight}, fontSize).width();
}

float VmrTypeSet::getStringHeight(const std::string& text, double baseWidth, double fontSize) {
  if (text.empty()) return 0;
  return static_cast<float>(calculateSizeOfString(text, {baseWidth, kUnbounded}, fontSize).height());
}

bool VmrTypeSet::isCanShowAllString(const std::string& text, platform::ui::Size baseSize, double fontSize) {
  return getStringHeight(text, baseSize.width, fontSize) <= baseSize.height;
}

bool VmrTypeSet::isCanShowWholeString(const std::string& text, platform::ui::Size baseSize, double fontSize) {
  return getStringWidth(text, baseSize.height, fontSize) <= baseSize.width;
}

int VmrTypeSet::getLengthOfVisibleString(const std::string& text, platform::ui::Size baseSize, double fontSize) {
  const long length = static_cast<long>(platform::text::utf16Length(text));
  if (isCanShowWholeString(text, baseSize, fontSize)) return static_cast<int>(length);
  const double limit = baseSize.width;
  auto widthOf = [&](long units) {
    return getStringWidth(platform::text::utf16SubstringTo(text, static_cast<std::size_t>(units)), baseSize.height,
                          fontSize);
  };
  long lo = 0;
  long hi = length - 1;
  for (int round = 0; round < kMaxRounds; ++round) {
    const long sum = lo + hi;
    if (sum >= -1 && sum <= 1) return 1;
    const long mid = sum / 2;
    if (mid + 1 > length - 1) return static_cast<int>(mid + 1);
    const double a = widthOf(mid + 1);
    const double b = widthOf(mid + 2);
    if (a <= limit && limit < b) return static_cast<int>(mid + 1);
    if (b <= limit) {
      lo = mid;
    } else if (a > limit) {
      hi = mid;
    }
  }
  return static_cast<int>(lo + 1);
}
