#pragma once
// Fonts, styled text and text layout: measuring (one-line widths, bounding
// rectangles in a constrained size, line counts, the scale that fits a width,
// truncation with "…") and the laid-out lines that GraphicsContext draws.
//
// Text is measured with pango on the CJK font (Noto Sans CJK), which serves
// every family name the system uses. Tests can switch the whole process to
// fixed metrics: each UTF-16 unit advances size * 0.5 for ASCII characters
// and size * 1.0 for all others, and a line is size * 1.2 high, so widths and
// line counts are exact.
//
// Ranges are counted in UTF-16 units, as the platform counts them.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/GraphicsTypes.h"

namespace platform::ui {

struct TextFont {
  std::string family = "System";
  double size = 17;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextFont&) const = default;

  static TextFont system(double size) { return {"System", size, false, false}; }
  static TextFont boldSystem(double size) { return {"System", size, true, false}; }
  // A font by name: "Helvetica-Bold", "Arial". Names
  // ending in "Bold", "Semibold", "Medium" or "Heavy" (after a "-") are
  // bold; "Italic" and "Oblique" are italic.
  static TextFont named(const std::string& name, double size);
  TextFont withSize(double newSize) const {
    TextFont f = *this;
    f.size = newSize;
    return f;
  }
};

// Attributes for a range of UTF-16 units; unset ones fall back to the
// defaults of the layout. Later runs win where runs overlap.
struct TextRun {
  size_t location = 0;
  size_t length = 0;
  std::optional<TextFont> font;
  std::optional<Rgba> color;
  bool operator==(const TextRun&) const = default;
};

struct StyledText {
  std::string text;  // UTF-8
  std::vector<TextRun> runs;
};

enum class TextWrap { Word, Char, Clip, TruncateHead, TruncateTail, TruncateMiddle };
enum class TextAlign { Left, Center, Right };

struct TextLayoutOptions {
  double maxWidth = 0;   // 0 or less: no limit
  double maxHeight = 0;  // 0 or less: no limit; only whole lines that fit are kept (at least one)
  int maxLines = 0;      // 0: no limit
  // Word and Char wrap lines at maxWidth. Clip and the truncating modes keep
  // each paragraph on one line: Clip cuts it at maxWidth, the others replace
  // what does not fit with "…" at the end, the start or the middle.
  TextWrap wrap = TextWrap::Word;
  // When lines are dropped (maxLines, maxHeight), the last kept line ends
  // with "…". Always so for the truncating modes.
  bool truncateLastLine = false;
};

struct TextLineBox {
  std::string text;         // what is drawn, "…" included
  size_t location = 0;      // the source range, in UTF-16 units
  size_t length = 0;
  double width = 0;         // white space where a line wraps not counted
  double height = 0;
  double ascent = 0;        // from the line's top to its baseline
  bool truncated = false;
  std::vector<TextRun> runs;  // attributes of `text`, in its own UTF-16 units
};

struct TextFrame {
  std::vector<TextLineBox> lines;
  Size size;  // widest line, sum of line heights
  bool truncated = false;
  TextFont defaultFont;
};

class TextMeasure {
 public:
  // The process-wide switch to fixed metrics (off by default; reset between tests).
  static void setFixedMetrics(bool on);
  static bool fixedMetrics();

  // The font family that draws every font.
  static const char* fontFamily();

  static TextFrame layout(const StyledText& text, const TextFont& defaultFont, const TextLayoutOptions& options);
  static TextFrame layout(const std::string& text, const TextFont& font, const TextLayoutOptions& options);

  // One line per paragraph, no wrapping (the platform's sizeWithFont).
  static Size sizeWithFont(const std::string& text, const TextFont& font);
  // The bounding rectangle within a constraint (0 for a side: no limit), at
  // the origin (the platform's boundingRectWithSize with the line-fragment
  // origin). The height is not cut at the constraint unless truncating.
  static Rect boundingRect(const std::string& text, const TextFont& font, Size constraint,
                           TextWrap wrap = TextWrap::Word, bool truncateLastVisibleLine = false);
  static Rect boundingRect(const StyledText& text, const TextFont& defaultFont, Size constraint,
                           TextWrap wrap = TextWrap::Word, bool truncateLastVisibleLine = false);
  static int lineCount(const std::string& text, const TextFont& font, double width, TextWrap wrap = TextWrap::Word);
  // The factor (between minimumScale and 1) by which the font shrinks so the
  // text fits `width` on one line; minimumScale when even that is too wide.
  static double scaleToFitWidth(const std::string& text, const TextFont& font, double width, double minimumScale);
  // The text cut at its end with "…" to fit `width` on one line (the text
  // itself when it fits).
  static std::string truncatedTail(const std::string& text, const TextFont& font, double width);

  static double lineHeight(const TextFont& font);
  static double ascender(const TextFont& font);

  // UTF-16 length of a UTF-8 text.
  static size_t utf16Length(const std::string& text);
};

}  // namespace platform::ui
