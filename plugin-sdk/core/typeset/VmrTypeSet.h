#pragma once
// Text measuring for the panel's labels, in the system font of a given size,
// on the platform's text measuring. Lengths and positions are counted in
// UTF-16 units, as the platform counts texts. Safe from any thread.
#include <string>

#include "platform/ui/Geometry.h"

class VmrTypeSet {
 public:
  // The bounding rectangle of the text, word-wrapped within the constraint;
  // a zero rectangle for no text.
  static platform::ui::Rect calculateSizeOfString(const std::string& text, platform::ui::Size constrainSize,
                                                  double fontSize);
  // The one-line width (unbounded width, the given height); 0 for no text.
  static double getStringWidth(const std::string& text, double baseHeight, double fontSize);
  // The wrapped height at the given width; 0 for no text.
  static float getStringHeight(const std::string& text, double baseWidth, double fontSize);
  // Whether the wrapped text's height at the size's width fits the size's height.
  static bool isCanShowAllString(const std::string& text, platform::ui::Size baseSize, double fontSize);
  // Whether the one-line width at the size's height fits the size's width.
  static bool isCanShowWholeString(const std::string& text, platform::ui::Size baseSize, double fontSize);
  // How many leading characters fit the size's width on one line: the whole
  // length when all fits, else the longest prefix that fits while one more
  // character does not, found by halving; at least 1 for a non-empty text,
  // even when its first character alone is wider. The search stops after a
  // bounded number of rounds: a prefix's width need not grow with its length
  // (joined emoji, combining marks), and then it settles on the longest prefix
  // it has seen fit.
  static int getLengthOfVisibleString(const std::string& text, platform::ui::Size baseSize, double fontSize);
};
