#pragma once
// Small utilities of the face check: the request time stamp, the emoji
// test, text measuring and the navigation-bar buttons. Class methods only;
// the buttons and the measuring belong on the main thread, the rest run
// anywhere.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Bars.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

class FaceCheckTools {
 public:
  // Now as "yyyyMMddHHmmss" in GMT (14 digits), whatever the device's zone.
  static std::string getTime();
  // Whether any composed character of the text is an emoji: a supplementary
  // character in U+1D000..U+1F77F, a keycap sequence (second unit U+20E3),
  // or one unit in the symbol ranges U+2100..U+27FF, U+2B05..U+2B07,
  // U+2934..U+2935, U+3297..U+3299 or one of U+00A9, U+00AE, U+303D, U+3030,
  // U+2B55, U+2B1C, U+2B1B, U+2B50.
  static bool stringContainsEmoji(const std::string& text);
  // The size the text takes in the font inside `size` (wrapped, the last
  // visible line cut); zero for no text.
  static platform::ui::Size getTextSizeWithString(const std::optional<std::string>& text, const platform::ui::Font& font,
                                                  platform::ui::Size size);
  // A button item: the image, the title in system 17 (light blue, grey
  // highlighted, faded disabled), touch-up inside runs the action.
  static std::shared_ptr<platform::ui::BarButtonItem> createRightBarButtonItem(
      const std::string& title, const void* target, platform::ui::Control::Action action, const std::string& imageName);
  // A back item: the image ("hd_back" without a name), labelled "返回".
  static std::shared_ptr<platform::ui::BarButtonItem> createLeftBarButtonItem(
      const std::string& title, const void* target, platform::ui::Control::Action action, const std::string& imageName);
};
