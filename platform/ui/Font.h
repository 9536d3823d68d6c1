#pragma once
// Fonts, attributed texts and text measuring.
//
// Measuring goes through one replaceable function. The built-in one uses fixed
// metrics so that layouts are the same on every machine: each UTF-16 unit of an
// ASCII character advances size * 0.5, every other unit advances size, and a
// line is size * 1.2 high. The text layout code installs a real measurer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

struct Font {
  std::string family = kSystemFamily;
  double size = 17;
  bool bold = false;
  bool italic = false;
  bool operator==(const Font&) const = default;

  static constexpr const char* kSystemFamily = "System";
  static Font systemFontOfSize(double size) { return Font{kSystemFamily, size, false, false}; }
  static Font boldSystemFontOfSize(double size) { return Font{kSystemFamily, size, true, false}; }
  static Font italicSystemFontOfSize(double size) { return Font{kSystemFamily, size, false, true}; }
  // A named font ("Arial", "Helvetica-Bold"); a "-Bold" suffix makes it bold.
  static Font fontWithName(const std::string& name, double size);
  Font withSize(double newSize) const {
    Font f = *this;
    f.size = newSize;
    return f;
  }
  double lineHeight() const;  // the measurer's line height for this font
};

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

// Attributes of a run of text; unset ones fall back to the label's own.
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> foregroundColor;
  std::optional<Color> backgroundColor;
  bool underline = false;
  bool strikethrough = false;
  double kern = 0;
  bool operator==(const TextAttributes&) const = default;
};

// A text with attributes over ranges counted in UTF-16 units, as the platform counts them.
class AttributedString {
 public:
  struct Run {
    size_t location;
    size_t length;
    TextAttributes attributes;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  size_t length() const { return length_; }  // in UTF-16 units

  // Sets (replaces) the attributes of a range; the range is clamped to the text.
  void setAttributes(const TextAttributes& attributes, size_t location, size_t length);
  // Merges the set parts of `attributes` into the range.
  void addAttributes(const TextAttributes& attributes, size_t location, size_t length);
  void addFont(const Font& font, size_t location, size_t length);
  void addForegroundColor(const Color& color, size_t location, size_t length);
  TextAttributes attributesAtIndex(size_t index) const;
  void append(const AttributedString& other);
  // The runs: consecutive ranges of equal attributes covering the text.
  std::vector<Run> runs() const;

  bool operator==(const AttributedString&) const = default;

 private:
  std::string text_;
  size_t length_ = 0;
  std::vector<TextAttributes> perUnit_;
};

// One laid-out line: its text, UTF-16 range, width and height.
struct TextLine {
  std::string text;
  size_t location = 0;
  size_t length = 0;
  double width = 0;
  double height = 0;
  bool truncated = false;  // ends with an ellipsis
};

struct TextLayoutRequest {
  AttributedString text;
  Font defaultFont;  // for units without a font attribute
  double maxWidth = 0;  // 0: no limit
  int numberOfLines = 0;  // 0: no limit
  LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
};

struct TextLayout {
  std::vector<TextLine> lines;
  Size size;  // widest line, sum of line heights
  bool truncated = false;
};

using TextMeasurer = std::function<TextLayout(const TextLayoutRequest&)>;

// Replaces the measurer; an empty function restores the fixed metrics.
void setTextMeasurer(TextMeasurer measurer);
TextLayout layoutText(const TextLayoutRequest& request);
// The fixed-metrics layout, also usable while another measurer is installed.
TextLayout fixedMetricsLayout(const TextLayoutRequest& request);

// The platform's string measuring (sizeWithFont:, boundingRectWithSize:):
// the size of a text in a font, wrapped to `constraint.width` (0: no limit)
// and cut at `constraint.height` (0: no limit).
Size sizeWithFont(const std::string& text, const Font& font, Size constraint = {},
                  LineBreakMode mode = LineBreakMode::WordWrapping);
Size sizeOfAttributedString(const AttributedString& text, Size constraint = {}, const Font& fallback = Font{});

}  // namespace platform::ui
