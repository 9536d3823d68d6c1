/*
 * Stores text attributes per UTF-16 unit and measures text by breaking it into lines. A caller
 * fills a TextLayoutRequest, directly or through sizeWithFont and sizeOfAttributedString, and
 * layoutText passes it to the installed measurer or, if there is none, to fixedMetricsLayout. That
 * built-in layout turns the text into units with an advance and a height, splits it at newlines,
 * wraps each paragraph, and then cuts or truncates the lines to the requested count and width. The
 * installed measurer is the one piece of state shared across threads and is guarded by a mutex.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"

namespace platform::ui {

// The family keeps the name exactly as given, and the style flags come from a case-insensitive
// search in it. "Helvetica-BoldOblique" sets both bold and italic; "Arial" sets neither.
Font Font::fontWithName(const std::string& name, double size) {
  Font f;
  f.family = name;
  f.size = size;
  auto lower = text::toLowerAscii(name);
  // The word counts anywhere in the name, not just as a suffix, so "Arial-BoldMT" is bold as well.
  if (text::hasSuffix(lower, "-bold") || text::contains(lower, "bold")) f.bold = true;
  if (text::contains(lower, "italic") || text::contains(lower, "oblique")) f.italic = true;
  return f;
}

// Lays out a single letter without a width limit, so the layout has one line and its total height
// is the line height. Under the fixed metrics a 17-point font gives 17 * 1.2 = 20.4.
double Font::lineHeight() const {
  TextLayoutRequest req;
  req.text = AttributedString("A");
  req.defaultFont = *this;
  auto layout = layoutText(req);
  return layout.size.height;
}

// ---- AttributedString ----

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
  // perUnit_ holds one entry per UTF-16 unit, not per byte or character: "é" takes one entry and
  // an emoji outside the basic plane takes two. The range methods rely on length_ matching the
  // size of perUnit_.
  length_ = text::utf16Length(text_);
  perUnit_.assign(length_, attributes);
}

void AttributedString::setAttributes(const TextAttributes& attributes, size_t location, size_t length) {
  size_t end = std::min(length_, location + length);
  // The start is clamped too, so a range that begins past the end changes nothing.
  for (size_t i = std::min(location, length_); i < end; ++i) perUnit_[i] = attributes;
}

// Merging can only add: a false underline or strikethrough and a kern of 0 count as "not given"
// and leave the old value. To switch one of them off, replace the whole entry with setAttributes.
void AttributedString::addAttributes(const TextAttributes& a, size_t location, size_t length) {
  size_t end = std::min(length_, location + length);
  for (size_t i = std::min(location, length_); i < end; ++i) {
    auto& t = perUnit_[i];
    if (a.font) t.font = a.font;
    if (a.foregroundColor) t.foregroundColor = a.foregroundColor;
    if (a.backgroundColor) t.backgroundColor = a.backgroundColor;
    if (a.underline) t.underline = true;
    if (a.strikethrough) t.strikethrough = true;
    if (a.kern != 0) t.kern = a.kern;
  }
}

void AttributedString::addFont(const Font& font, size_t location, size_t length) {
  TextAttributes a;
  a.font = font;
  addAttributes(a, location, length);
}

void AttributedString::addForegroundColor(const Color& color, size_t location, size_t length) {
  TextAttributes a;
  a.foregroundColor = color;
  addAttributes(a, location, length);
}

TextAttributes AttributedString::attributesAtIndex(size_t index) const {
  // An index past the end yields unset attributes, which makes callers such as fixedMetricsLayout
  // fall back to their default font.
  if (index >= perUnit_.size()) return {};
  return perUnit_[index];
}

void AttributedString::append(const AttributedString& other) {
  text_ += other.text_;
  length_ += other.length_;
  perUnit_.insert(perUnit_.end(), other.perUnit_.begin(), other.perUnit_.end());
}

// Grows the last run while the attributes stay equal and starts a new one when they differ. "abcd"
// with a font on units 1 and 2 gives the ranges {0, 1}, {1, 2} and {3, 1}; an empty text gives no
// runs.
std::vector<AttributedString::Run> AttributedString::runs() const {
  std::vector<Run> out;
  for (size_t i = 0; i < perUnit_.size(); ++i) {
    if (!out.empty() && out.back().attributes == perUnit_[i]) {
      ++out.back().length;
    } else {
      out.push_back({i, 1, perUnit_[i]});
    }
  }
  return out;
}

// ---- measuring ----

namespace {
struct MeasurerState {
  std::mutex mutex;
  TextMeasurer measurer;
};
// The state is created once, on first use, and is never deleted, so it stays valid even for calls
// made during static destruction.
MeasurerState& measurerState() {
  static MeasurerState* s = [] {
    auto* st = new MeasurerState();
    // The registered callback drops the installed measurer under the lock; from then on layoutText
    // uses the fixed metrics again.
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->measurer = nullptr;
    });
    return st;
  }();
  return *s;
}

struct Unit {
  char16_t c;
  double advance;
  double height;
};

bool isBreakableSpace(char16_t c) { return c == u' ' || c == u'\t'; }
// Every non-ASCII unit counts as wide, accented letters included. A line may break on either side
// of one, which lets text written without spaces wrap.
bool isWide(char16_t c) { return c >= 0x80; }

struct Measured {
  std::u16string text;
  std::vector<Unit> units;
};

// Line-end characters take no room, not even kerning. With a 10-point font and kern 1, "a"
// advances 6 and a non-ASCII unit advances 11.
double unitAdvance(char16_t c, const Font& f, double kern) {
  if (c == u'\n' || c == u'\r') return 0;
  return (c < 0x80 ? f.size * 0.5 : f.size) + kern;
}

// A range made up of spaces alone therefore measures 0.
double widthOf(const std::vector<Unit>& units, size_t begin, size_t end) {
  // Trailing spaces do not count.
  while (end > begin && isBreakableSpace(units[end - 1].c)) --end;
  double w = 0;
  for (size_t i = begin; i < end; ++i) w += units[i].advance;
  return w;
}

// The tallest unit sets the line height. An empty range has no units, so a blank line takes the
// fallback height.
double heightOf(const std::vector<Unit>& units, size_t begin, size_t end, double fallback) {
  double h = 0;
  for (size_t i = begin; i < end; ++i) h = std::max(h, units[i].height);
  return h > 0 ? h : fallback;
}

// Wraps the units [begin, end) of one paragraph; returns the line starts.
std::vector<std::pair<size_t, size_t>> wrapParagraph(const std::vector<Unit>& units, size_t begin, size_t end,
                                                     double maxWidth, LineBreakMode mode) {
  std::vector<std::pair<size_t, size_t>> lines;
  // An empty paragraph still produces one empty line, so blank lines keep their height in the
  // layout.
  if (begin == end) {
    lines.push_back({begin, end});
    return lines;
  }
  if (maxWidth <= 0) {
    lines.push_back({begin, end});
    return lines;
  }
  size_t start = begin;
  while (start < end) {
    double w = 0;
    size_t i = start;
    size_t lastBreak = start;  // a break opportunity: the line may end before this index
    while (i < end) {
      double nw = w + units[i].advance;
      // A space never starts a new line, it may hang over the edge. The test i > start lets every
      // line take at least one unit, so the outer loop moves on even when a single unit is wider
      // than the limit. The 1e-9 absorbs rounding in the summed advances.
      if (nw > maxWidth + 1e-9 && !isBreakableSpace(units[i].c) && i > start) break;
      w = nw;
      ++i;
      if (i < end) {
        bool opportunity = isBreakableSpace(units[i - 1].c) || isWide(units[i - 1].c) || isWide(units[i].c);
        if (mode == LineBreakMode::CharWrapping || opportunity) lastBreak = i;
      }
    }
    size_t lineEnd = i;
    // Goes back to the last break opportunity; a word with none is split where it overflows.
    // "hello world" at 10 points in a width of 40 overflows at index 8, inside "world", and falls
    // back to index 6, so the lines are "hello " and "world".
    if (i < end && mode != LineBreakMode::CharWrapping && lastBreak > start) lineEnd = lastBreak;
    lines.push_back({start, lineEnd});
    start = lineEnd;
    // Spaces at a wrap are swallowed.
    while (start < end && lines.size() > 0 && isBreakableSpace(units[start].c) && start != begin) ++start;
  }
  return lines;
}

std::string textOf(const std::u16string& s, size_t b, size_t e) { return text::utf16ToUtf8(s.substr(b, e - b)); }
}  // namespace

TextLayout fixedMetricsLayout(const TextLayoutRequest& req) {
  TextLayout out;
  std::u16string s = text::utf8ToUtf16Lossy(req.text.string());
  std::vector<Unit> units;
  units.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    auto attrs = req.text.attributesAtIndex(i);
    Font f = attrs.font ? *attrs.font : req.defaultFont;
    units.push_back({s[i], unitAdvance(s[i], f, attrs.kern), f.size * 1.2});
  }
  const double fallbackHeight = req.defaultFont.size * 1.2;
  // An empty text has no lines and a zero size, unlike a blank line within a text.
  if (s.empty()) return out;

  // Paragraphs and their wrapped lines.
  std::vector<std::pair<size_t, size_t>> lines;
  std::vector<size_t> paragraphEnds;  // end of the paragraph each line belongs to
  size_t p = 0;
  // The bound includes s.size() so that a trailing newline opens one more, empty line: "a\n" lays
  // out as two lines.
  while (p <= s.size()) {
    size_t q = p;
    while (q < s.size() && s[q] != u'\n') ++q;
    size_t contentEnd = q;
    // Drops the carriage return of a "\r\n" pair from the line's text.
    if (contentEnd > p && s[contentEnd - 1] == u'\r') --contentEnd;
    // A single line that will be clipped or truncated keeps its paragraph whole. Wrapping it first
    // would end it at a word break instead of at the edge.
    bool clipOnly = req.maxWidth > 0 && req.numberOfLines == 1 &&
                    (req.lineBreakMode == LineBreakMode::Clipping ||
                     req.lineBreakMode == LineBreakMode::TruncatingTail ||
                     req.lineBreakMode == LineBreakMode::TruncatingHead ||
                     req.lineBreakMode == LineBreakMode::TruncatingMiddle);
    auto wrapped = clipOnly ? std::vector<std::pair<size_t, size_t>>{{p, contentEnd}}
                            : wrapParagraph(units, p, contentEnd, req.maxWidth, req.lineBreakMode);
    for (auto& l : wrapped) {
      lines.push_back(l);
      paragraphEnds.push_back(contentEnd);
    }
    if (q >= s.size()) break;
    p = q + 1;
  }

  size_t limit = lines.size();
  bool cut = false;
  // cut records that whole lines are dropped, which calls for an ellipsis even if the last visible
  // line fits its width.
  if (req.numberOfLines > 0 && lines.size() > static_cast<size_t>(req.numberOfLines)) {
    limit = static_cast<size_t>(req.numberOfLines);
    cut = true;
  }
  for (size_t li = 0; li < limit; ++li) {
    auto [b, e] = lines[li];
    TextLine line;
    line.location = b;
    bool last = li + 1 == limit;
    bool overflow = req.maxWidth > 0 && widthOf(units, b, e) > req.maxWidth + 1e-9;
    bool truncMode = req.lineBreakMode == LineBreakMode::TruncatingTail ||
                     req.lineBreakMode == LineBreakMode::TruncatingHead ||
                     req.lineBreakMode == LineBreakMode::TruncatingMiddle;
    if (last && (cut || overflow) && truncMode && req.maxWidth > 0) {
      // The rest of the text goes on this line, cut with an ellipsis.
      size_t restEnd = cut ? paragraphEnds[li] : e;
      Font ef = req.text.attributesAtIndex(b).font.value_or(req.defaultFont);
      // The ellipsis is a non-ASCII character, so by these metrics it is as wide as the font size.
      double ellipsis = ef.size;
      double room = req.maxWidth - ellipsis;
      std::u16string shown;
      double w = 0;
      if (req.lineBreakMode == LineBreakMode::TruncatingHead) {
        size_t k = restEnd;
        while (k > b && w + units[k - 1].advance <= room + 1e-9) w += units[--k].advance;
        shown = u"\u2026" + s.substr(k, restEnd - k);
      } else if (req.lineBreakMode == LineBreakMode::TruncatingMiddle) {
        // Takes units from the front and the back in turn until the next one does not fit.
        // "abcdefghij" at 10 points in a width of 40 leaves room for 30, six units of 5, and gives
        // "abc…hij".
        size_t i = b, k = restEnd;
        bool front = true;
        while (i < k) {
          double a = front ? units[i].advance : units[k - 1].advance;
          if (w + a > room + 1e-9) break;
          w += a;
          if (front) ++i;
          else --k;
          front = !front;
        }
        shown = s.substr(b, i - b) + u"\u2026" + s.substr(k, restEnd - k);
      } else {
        // Fills the room from the front, then removes spaces before the ellipsis and takes their
        // advance back out of the width. "hello world" at 10 points in a width of 40 becomes
        // "hello…", 35 wide.
        size_t k = b;
        while (k < restEnd && w + units[k].advance <= room + 1e-9) w += units[k++].advance;
        while (k > b && isBreakableSpace(units[k - 1].c)) w -= units[--k].advance;
        shown = s.substr(b, k - b) + u"\u2026";
      }
      bool needsEllipsis = cut || widthOf(units, b, restEnd) > req.maxWidth + 1e-9;
      if (!needsEllipsis) {
        line.text = textOf(s, b, restEnd);
        line.width = widthOf(units, b, restEnd);
      } else {
        line.text = text::utf16ToUtf8(shown);
        line.width = w + ellipsis;
        line.truncated = true;
        out.truncated = true;
      }
      // The range covers the source text this line stands for, including the units hidden by the
      // ellipsis, so it can be longer than the shown text.
      line.length = restEnd - b;
      line.height = heightOf(units, b, restEnd, fallbackHeight);
    } else if (overflow && (req.lineBreakMode == LineBreakMode::Clipping || truncMode)) {
      // Clipped at the edge (a single word wider than the line, or clipping mode).
      size_t k = b;
      double w = 0;
      while (k < e && w + units[k].advance <= req.maxWidth + 1e-9) w += units[k++].advance;
      // A clipped line keeps its full text and range; only the reported width is held to the
      // limit.
      line.text = textOf(s, b, e);
      line.length = e - b;
      line.width = req.maxWidth;
      line.height = heightOf(units, b, e, fallbackHeight);
      if (cut && last) out.truncated = true;
    } else {
      line.text = textOf(s, b, e);
      line.length = e - b;
      // A single unit wider than the limit still gets its own line, so the width is capped here.
      // 1e300 stands for "no limit".
      line.width = std::min(widthOf(units, b, e), req.maxWidth > 0 ? req.maxWidth : 1e300);
      line.height = heightOf(units, b, e, fallbackHeight);
      if (cut && last) out.truncated = true;
    }
    out.size.width = std::max(out.size.width, line.width);
    out.size.height += line.height;
    out.lines.push_back(std::move(line));
  }
  return out;
}

void setTextMeasurer(TextMeasurer measurer) {
  auto& st = measurerState();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.measurer = std::move(measurer);
}

// The measurer is copied under the lock and called after its release. It may therefore call
// layoutText or setTextMeasurer itself without deadlocking on the non-recursive mutex, and
// replacing it from another thread does not destroy the copy in use.
TextLayout layoutText(const TextLayoutRequest& request) {
  TextMeasurer m;
  {
    auto& st = measurerState();
    std::lock_guard<std::mutex> lock(st.mutex);
    m = st.measurer;
  }
  return m ? m(request) : fixedMetricsLayout(request);
}

Size sizeWithFont(const std::string& text, const Font& font, Size constraint, LineBreakMode mode) {
  TextLayoutRequest req;
  req.text = AttributedString(text);
  req.defaultFont = font;
  req.maxWidth = constraint.width;
  req.lineBreakMode = mode;
  auto layout = layoutText(req);
  Size s = layout.size;
  // Three lines of 20.4 under a height of 50 give 40.8, and the width is taken again from the two
  // lines kept. If not even the first line fits, the result is {0, 0}.
  if (constraint.height > 0 && s.height > constraint.height) {
    // Whole lines that fit.
    double h = 0;
    double w = 0;
    for (const auto& l : layout.lines) {
      if (h + l.height > constraint.height + 1e-9) break;
      h += l.height;
      w = std::max(w, l.width);
    }
    s = {w, h};
  }
  return s;
}

Size sizeOfAttributedString(const AttributedString& text, Size constraint, const Font& fallback) {
  TextLayoutRequest req;
  req.text = text;
  req.defaultFont = fallback;
  req.maxWidth = constraint.width;
  auto layout = layoutText(req);
  Size s = layout.size;
  // Here the height is simply clamped, so it may end within a line, and the width still covers all
  // lines, unlike in sizeWithFont.
  if (constraint.height > 0 && s.height > constraint.height) s.height = constraint.height;
  return s;
}

}  // namespace platform::ui
