/*
 * Lays out styled text into lines with widths, ascents and heights, and paints the finished frames
 * with pango and cairo. layoutLocked drives the work: resolve splits the text into characters,
 * measureParagraph positions them, breakParagraph forms lines, truncate shortens them and makeBox
 * turns them into result boxes. The pango context, the font metrics and a cache of frames are
 * shared by the process under one mutex, which the public methods take and the helpers expect to
 * be held. A process-wide flag switches measuring to simple arithmetic that needs neither pango,
 * the lock nor the cache.
 */
#include "platform/ui/graphics/TextMeasure.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/graphics/GraphicsContext.h"

namespace platform::ui {
namespace {

constexpr const char* kFamily = "Noto Sans CJK SC";
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026
// Slack for width and height comparisons, so that text which exactly fills its limit is not
// wrapped or cut because of floating-point rounding.
constexpr double kEpsilon = 1e-9;

// The flag is created on first use and not deleted, so the callback registered here, which puts it
// back to false, keeps a valid pointer.
std::atomic<bool>& fixedFlag() {
  static std::atomic<bool>* flag = [] {
    auto* f = new std::atomic<bool>(false);
    ProcessServices::add([f] { f->store(false); });
    return f;
  }();
  return *flag;
}

// ---- UTF-8

struct CodePoint {
  uint32_t value;
  size_t byte;     // offset in the text
  size_t bytes;    // length in UTF-8
  size_t unit;     // offset in UTF-16 units
  size_t units;    // 1 or 2
};

// Splits the text into code points with their byte and UTF-16 offsets. The entries cover the bytes
// without gaps: a byte that starts no complete sequence becomes U+FFFD with length 1, and decoding
// resumes at the next byte. For "a" followed by U+1F600 the second entry has byte 1, bytes 4, unit
// 1 and units 2.
std::vector<CodePoint> decodeUtf8(const std::string& s) {
  std::vector<CodePoint> out;
  out.reserve(s.size());
  size_t i = 0, unit = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t v = 0xFFFD;
    size_t len = 1;
    // The bound is tested before the read, so a sequence cut off by the end of the text falls
    // through to the one-byte replacement.
    auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    if (c < 0x80) {
      v = c;
    } else if ((c & 0xE0) == 0xC0 && cont(1)) {
      v = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
      len = 2;
      // An overlong form, a value that would fit in fewer bytes, is replaced by U+FFFD, but its
      // whole sequence is consumed.
      if (v < 0x80) v = 0xFFFD;
    } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      v = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      // Surrogate values are not characters in UTF-8 and are replaced as well.
      if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
    } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      v = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F);
      len = 4;
      if (v < 0x10000 || v > 0x10FFFF) v = 0xFFFD;
    }
    size_t units = v >= 0x10000 ? 2 : 1;
    out.push_back({v, i, len, unit, units});
    i += len;
    unit += units;
  }
  return out;
}

bool isNewline(uint32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
// These characters do not count towards the width at the end of a wrapped or truncated line, and
// no line is broken directly before one.
bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// ---- pango

struct Pango {
  // Guards the members below and the use of the context by layouts; it is not recursive, so a
  // helper running under it must not call a public method that locks.
  std::mutex mutex;
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  // Keyed by bold, italic and size. The family is left out because describe uses the same one for
  // all fonts.
  std::map<std::tuple<bool, bool, double>, std::pair<double, double>> metrics;  // ascent, descent
  // Frames laid out before, by layoutKey: a view measures its text and then
  // paints it, and a screen shown again lays out the same texts. The context
  // never changes, so a frame stays true; the table is emptied when full.
  std::unordered_map<std::string, TextFrame> frames;
};

constexpr size_t kMaxCachedFrames = 1024;

// Set up once, on first use, and kept for the life of the process. Initialisation of a local
// static is thread-safe, so callers may fetch the object before they lock its mutex.
Pango& pango() {
  static Pango* p = [] {
    auto* s = new Pango();
    s->map = pango_cairo_font_map_new();
    s->context = pango_font_map_create_context(s->map);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without metric hinting, advances keep their fractions instead of being rounded to whole
    // pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(s->context, options);
    cairo_font_options_destroy(options);
    // At 72 dots per inch one point equals one unit of the layout.
    pango_cairo_context_set_resolution(s->context, 72);
    pango_context_set_language(s->context, pango_language_from_string("zh-cn"));
    return s;
  }();
  return *p;
}

// Builds a description the caller must free. Only weight, slant and size come from the font; its
// family name is not consulted.
PangoFontDescription* describe(const TextFont& font) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, kFamily);
  pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  double size = std::isfinite(font.size) ? std::clamp(font.size, 0.0, 10000.0) : 0.0;
  // Sizes are in units of 1 / PANGO_SCALE, so 12 becomes 12288. The floor of one unit keeps a size
  // of 0 from reaching pango.
  pango_font_description_set_absolute_size(d, std::max(1.0, size * PANGO_SCALE));
  return d;
}

// Ascent and descent; the caller holds the lock in pango mode.
std::pair<double, double> fontMetrics(const TextFont& font, bool fixed) {
  // A NaN in the key would break the ordering of the metrics map, so non-finite sizes become 0.
  double size = std::isfinite(font.size) ? std::max(0.0, font.size) : 0.0;
  // Size 10 gives ascent 10 and descent 2, a line height of 12.
  if (fixed) return {size, size * 0.2};
  Pango& p = pango();
  auto key = std::make_tuple(font.bold, font.italic, size);
  auto it = p.metrics.find(key);
  if (it != p.metrics.end()) return it->second;
  PangoFontDescription* d = describe(font);
  PangoFontMetrics* m = pango_context_get_metrics(p.context, d, nullptr);
  std::pair<double, double> value{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                                  pango_font_metrics_get_descent(m) / double(PANGO_SCALE)};
  pango_font_metrics_unref(m);
  pango_font_description_free(d);
  p.metrics[key] = value;
  return value;
}

// ---- attributed characters

struct Glyph {
  // One entry stands for one code point, not for one shaped glyph; measureParagraph spreads a
  // cluster over its characters.
  CodePoint cp;
  int font = 0;  // index into Styled::fonts
  std::optional<Rgba> color;
  double x = 0;    // start within its paragraph
  double advance = 0;
  // A line may start at this character. It stays false for the first one of a paragraph.
  bool breakBefore = false;
  bool space = false;
};

struct Styled {
  // Kept whole because the byte offsets in the glyphs point into it.
  std::string text;
  std::vector<TextFont> fonts;  // [0] is the default
  std::vector<Glyph> glyphs;
};

// Equal fonts share one index, so later steps compare fonts as integers. A font equal to the
// default gets 0, which makeBox and measureParagraph take as needing no font of its own.
int fontIndex(std::vector<TextFont>& fonts, const TextFont& f) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == f) return static_cast<int>(i);
  fonts.push_back(f);
  return static_cast<int>(fonts.size() - 1);
}

Styled resolve(const StyledText& text, const TextFont& defaultFont) {
  Styled s;
  s.text = text.text;
  s.fonts.push_back(defaultFont);
  for (const CodePoint& cp : decodeUtf8(text.text)) {
    Glyph g;
    g.cp = cp;
    for (const TextRun& run : text.runs) {
      // Runs count UTF-16 units, and a character belongs to the run that holds its first unit.
      // Later runs win, separately for font and colour: with a bold run on units 0 to 4 and a red
      // one on 3 to 7, units 3 and 4 are bold and red.
      if (cp.unit >= run.location && cp.unit < run.location + run.length) {
        if (run.font) g.font = fontIndex(s.fonts, *run.font);
        if (run.color) g.color = run.color;
      }
    }
    g.space = isSpace(cp.value);
    s.glyphs.push_back(g);
  }
  return s;
}

// Measures one paragraph [begin, end) of glyphs: positions and break chances.
void measureParagraph(Styled& s, size_t begin, size_t end, bool fixed) {
  // An empty paragraph may sit at the end of the glyphs, where the reads of s.glyphs[begin] below
  // would be out of range.
  if (begin >= end) return;
  if (fixed) {
    double x = 0;
    for (size_t i = begin; i < end; ++i) {
      Glyph& g = s.glyphs[i];
      double size = std::max(0.0, s.fonts[static_cast<size_t>(g.font)].size);
      g.x = x;
      // ASCII is half the size wide, other characters the full size, and those of two UTF-16 units
      // twice that: at size 10 they take 5, 10 and 20.
      g.advance = size * (g.cp.value < 0x80 ? 0.5 : 1.0) * static_cast<double>(g.cp.units);
      x += g.advance;
      if (i > begin) {
        const Glyph& prev = s.glyphs[i - 1];
        // Breaks are allowed after a space and on either side of a character outside ASCII, but
        // not before a space. An ASCII word thus stays whole.
        g.breakBefore = !g.space && (prev.space || prev.cp.value >= 0x80 || g.cp.value >= 0x80);
      }
    }
    return;
  }
  Pango& p = pango();
  // Pango sees only this paragraph, so the byte offsets given to it and read from it are relative
  // to b0.
  const size_t b0 = s.glyphs[begin].cp.byte;
  const size_t b1 = s.glyphs[end - 1].cp.byte + s.glyphs[end - 1].cp.bytes;
  std::string para = s.text.substr(b0, b1 - b0);
  PangoLayout* layout = pango_layout_new(p.context);
  pango_layout_set_text(layout, para.data(), static_cast<int>(para.size()));
  PangoFontDescription* base = describe(s.fonts[0]);
  pango_layout_set_font_description(layout, base);
  pango_font_description_free(base);
  PangoAttrList* attrs = pango_attr_list_new();
  for (size_t i = begin; i < end;) {
    size_t j = i;
    while (j < end && s.glyphs[j].font == s.glyphs[i].font) ++j;
    // Font 0 is already the layout's base description and needs no attribute.
    if (s.glyphs[i].font != 0) {
      PangoFontDescription* d = describe(s.fonts[static_cast<size_t>(s.glyphs[i].font)]);
      PangoAttribute* a = pango_attr_font_desc_new(d);
      // The attribute holds its own copy of the description, so this one can go. The list takes
      // ownership of the attribute when it is inserted.
      pango_font_description_free(d);
      a->start_index = static_cast<guint>(s.glyphs[i].cp.byte - b0);
      a->end_index = static_cast<guint>(s.glyphs[j - 1].cp.byte + s.glyphs[j - 1].cp.bytes - b0);
      pango_attr_list_insert(attrs, a);
    }
    i = j;
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);

  // Cluster extents give each character its position.
  struct Cluster {
    int index;
    double x, width;
  };
  std::vector<Cluster> clusters;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoRectangle ink, logical;
    pango_layout_iter_get_cluster_extents(it, &ink, &logical);
    // The iterator also stops at the end of a line, where there is no run; that position is no
    // cluster.
    if (pango_layout_iter_get_run_readonly(it))
      clusters.push_back({pango_layout_iter_get_index(it), logical.x / double(PANGO_SCALE),
                          logical.width / double(PANGO_SCALE)});
  } while (pango_layout_iter_next_cluster(it));
  pango_layout_iter_free(it);
  // Pango walks clusters in visual order, which differs from byte order in right-to-left text; the
  // matching below needs byte order.
  std::sort(clusters.begin(), clusters.end(), [](const Cluster& a, const Cluster& b) { return a.index < b.index; });
  size_t c = 0;
  for (size_t i = begin; i < end;) {
    int byte = static_cast<int>(s.glyphs[i].cp.byte - b0);
    while (c + 1 < clusters.size() && clusters[c + 1].index <= byte) ++c;
    // A cluster reaches up to the start of the next one or the end of the paragraph. next is
    // greater than byte, so j moves past i: the loop advances and j - i is not 0.
    int next = c + 1 < clusters.size() ? clusters[c + 1].index : static_cast<int>(para.size());
    size_t j = i;
    while (j < end && static_cast<int>(s.glyphs[j].cp.byte - b0) < next) ++j;
    double x = clusters.empty() ? 0 : clusters[c].x, w = clusters.empty() ? 0 : clusters[c].width;
    for (size_t k = i; k < j; ++k) {
      // Characters of one cluster share its width evenly: two characters in a cluster at x = 10
      // with width 12 start at 10 and 16, each 6 wide.
      s.glyphs[k].x = x + w * double(k - i) / double(j - i);
      s.glyphs[k].advance = w / double(j - i);
    }
    i = j;
  }
  int count = 0;
  // There is one entry per character plus one for the end, so the offset from begin is the index.
  // The array belongs to the layout and must be read before the layout is released.
  const PangoLogAttr* logAttrs = pango_layout_get_log_attrs_readonly(layout, &count);
  for (size_t i = begin + 1; i < end; ++i) {
    size_t at = i - begin;
    if (static_cast<int>(at) < count) s.glyphs[i].breakBefore = logAttrs[at].is_line_break && !s.glyphs[i].space;
  }
  g_object_unref(layout);
}

// ---- lines

struct Line {
  Line(size_t b, size_t e, size_t source) : begin(b), end(e), sourceEnd(source) {}
  size_t begin, end;     // glyphs
  size_t sourceEnd;      // UTF-16 end of the source range (newline included)
  std::string prefix;    // "…" before (head truncation)
  size_t middleCut = 0;  // glyphs [middleCut, middleResume) replaced by "…"
  size_t middleResume = 0;
  bool ellipsisEnd = false;
  bool truncated = false;
  // Index into Styled::fonts, taken from a character next to the cut so that the ellipsis matches
  // its surroundings.
  int ellipsisFont = 0;
  std::optional<Rgba> ellipsisColor;
  // A clipped line keeps all its characters; layoutLocked only reports its width as the limit.
  bool clipped = false;
  bool wrapped = false;  // ends where the text was wrapped (its trailing spaces hang)
};

double spanWidth(const Styled& s, size_t begin, size_t end) {
  // Trailing white space does not count.
  while (end > begin && s.glyphs[end - 1].space) --end;
  if (end <= begin) return 0;
  // Positions count from the start of the paragraph, so both ends must lie in the same one. At
  // fixed size 10, "ab" with two trailing spaces gives 10 here and 20 in fullWidth.
  return s.glyphs[end - 1].x + s.glyphs[end - 1].advance - s.glyphs[begin].x;
}

// The width with trailing white space, for a line that ends its paragraph.
double fullWidth(const Styled& s, size_t begin, size_t end) {
  if (end <= begin) return 0;
  return s.glyphs[end - 1].x + s.glyphs[end - 1].advance - s.glyphs[begin].x;
}

double ellipsisWidth(const Styled& s, int font, bool fixed) {
  const TextFont& f = s.fonts[static_cast<size_t>(font)];
  if (fixed) return std::max(0.0, f.size);
  Pango& p = pango();
  PangoLayout* layout = pango_layout_new(p.context);
  PangoFontDescription* d = describe(f);
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
  pango_layout_set_text(layout, kEllipsis, -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width / double(PANGO_SCALE);
}

void breakParagraph(const Styled& s, size_t begin, size_t end, size_t sourceEnd, const TextLayoutOptions& o,
                    std::vector<Line>& lines) {
  // A width of 0 or less means no limit.
  const double limit = o.maxWidth > 0 ? o.maxWidth : std::numeric_limits<double>::infinity();
  // An empty paragraph still yields a line, which gives blank lines their height.
  if (begin == end) {
    lines.emplace_back(begin, end, sourceEnd);
    return;
  }
  const bool wraps = o.wrap == TextWrap::Word || o.wrap == TextWrap::Char;
  if (!wraps || !std::isfinite(limit)) {
    lines.emplace_back(begin, end, sourceEnd);
    return;
  }
  size_t i = begin;
  while (i < end) {
    size_t j = i, lastBreak = 0;
    bool haveBreak = false;
    for (; j < end; ++j) {
      const Glyph& g = s.glyphs[j];
      // Noted before the width test, so the character that overflows can itself start the next
      // line. With j > i a line takes at least one character, however small the limit, and the
      // outer loop advances.
      if (j > i && g.breakBefore) lastBreak = j, haveBreak = true;
      // Spaces do not overflow; they hang past the limit. At fixed size 10 and limit 25, "ab cde"
      // overflows at "e", which ends at 30, and is cut at "c" into "ab " and "cde".
      if (j > i && !g.space && g.x + g.advance - s.glyphs[i].x > limit + kEpsilon) break;
    }
    if (j >= end) {
      lines.emplace_back(i, end, sourceEnd);
      break;
    }
    // A word with no break chance on the line is cut where it overflows, as in Char mode.
    size_t cut = (o.wrap == TextWrap::Word && haveBreak && lastBreak > i) ? lastBreak : j;
    // The range ends where the next line begins, so the source ranges of wrapped lines join
    // without a gap.
    lines.emplace_back(i, cut, s.glyphs[cut].cp.unit);
    lines.back().wrapped = true;
    i = cut;
  }
}

// Fits [begin, end) into the limit with "…" at the tail, head or middle.
void truncate(const Styled& s, Line& line, TextWrap mode, double limit, bool fixed, bool force) {
  double full = spanWidth(s, line.begin, line.end);
  // force is for a line after which text was dropped: it gets the ellipsis even if it fits.
  if (!force && full <= limit + kEpsilon) return;
  line.truncated = true;
  size_t b = line.begin, e = line.end;
  if (mode == TextWrap::TruncateHead && !force) {
    line.ellipsisFont = b < e ? s.glyphs[b].font : 0;
    line.ellipsisColor = b < e ? s.glyphs[b].color : std::nullopt;
    double room = limit - ellipsisWidth(s, line.ellipsisFont, fixed);
    // Characters are dropped from the front until the rest fits beside the ellipsis. If nothing
    // fits, k reaches e and the ellipsis stands alone.
    size_t k = b;
    while (k < e && spanWidth(s, k, e) > room + kEpsilon) ++k;
    line.begin = k;
    line.prefix = kEllipsis;
    return;
  }
  line.ellipsisFont = e > b ? s.glyphs[e - 1].font : 0;
  line.ellipsisColor = e > b ? s.glyphs[e - 1].color : std::nullopt;
  double room = limit - ellipsisWidth(s, line.ellipsisFont, fixed);
  if (mode == TextWrap::TruncateMiddle && !force) {
    // The front part gets up to half the room, and the back part all that remains. At fixed size
    // 10 and limit 40, ten ASCII letters "abcdefghij" leave 30 beside the ellipsis: "abc" takes
    // 15, "hij" the other 15, and the result is "abc…hij".
    size_t k = b;
    while (k < e && spanWidth(s, b, k + 1) <= room / 2 + kEpsilon) ++k;
    double left = room - spanWidth(s, b, k);
    size_t m = e;
    while (m > k && s.glyphs[e - 1].x + s.glyphs[e - 1].advance - s.glyphs[m - 1].x <= left + kEpsilon) --m;
    line.middleCut = k;
    line.middleResume = m;
    return;
  }
  // Shortens from the end, then drops spaces before the ellipsis. At fixed size 10 and limit 25,
  // "ab cdef" has room for 15; "ab " fits and becomes "ab…".
  size_t k = e;
  while (k > b && spanWidth(s, b, k) > room + kEpsilon) --k;
  while (k > b && s.glyphs[k - 1].space) --k;
  line.end = k;
  line.ellipsisEnd = true;
}

void appendRun(std::vector<TextRun>& runs, size_t at, size_t units, const TextFont* font, std::optional<Rgba> color) {
  if (!runs.empty()) {
    TextRun& last = runs.back();
    // A null font stands for the default and matches only a run without a font. Touching runs with
    // the same font and colour are merged.
    bool sameFont = font ? (last.font && *last.font == *font) : !last.font;
    if (last.location + last.length == at && sameFont && last.color == color) {
      last.length += units;
      return;
    }
  }
  TextRun run;
  run.location = at;
  run.length = units;
  if (font) run.font = *font;
  run.color = color;
  runs.push_back(run);
}

TextLineBox makeBox(const Styled& s, const Line& line, size_t sourceBegin, bool fixed) {
  TextLineBox box;
  box.location = sourceBegin;
  box.length = line.sourceEnd - sourceBegin;
  box.truncated = line.truncated;
  // Runs in a box count UTF-16 units of the box's own text, not of the source, since an ellipsis
  // shifts the positions.
  size_t units = 0;
  auto addEllipsis = [&] {
    box.text += kEllipsis;
    const TextFont* f = line.ellipsisFont ? &s.fonts[static_cast<size_t>(line.ellipsisFont)] : nullptr;
    appendRun(box.runs, units, 1, f, line.ellipsisColor);
    units += 1;
  };
  auto addGlyph = [&](const Glyph& g) {
    if (isNewline(g.cp.value)) return;
    box.text.append(s.text, g.cp.byte, g.cp.bytes);
    const TextFont* f = g.font ? &s.fonts[static_cast<size_t>(g.font)] : nullptr;
    appendRun(box.runs, units, g.cp.units, f, g.color);
    units += g.cp.units;
  };
  if (!line.prefix.empty()) addEllipsis();
  double width = 0;
  std::vector<int> fonts;
  // Only a middle cut sets these apart; both are 0 in other lines.
  if (line.middleResume > line.middleCut) {
    for (size_t i = line.begin; i < line.middleCut; ++i) addGlyph(s.glyphs[i]);
    addEllipsis();
    for (size_t i = line.middleResume; i < line.end; ++i) addGlyph(s.glyphs[i]);
    width = spanWidth(s, line.begin, line.middleCut) + ellipsisWidth(s, line.ellipsisFont, fixed) +
            (line.end > line.middleResume ? spanWidth(s, line.middleResume, line.end) : 0);
  } else {
    for (size_t i = line.begin; i < line.end; ++i) addGlyph(s.glyphs[i]);
    // Trailing spaces count only on an uncut line that ends its paragraph: at fixed size 10, "ab "
    // is 15 wide there but 10 where it was wrapped.
    width = line.wrapped || line.truncated ? spanWidth(s, line.begin, line.end) : fullWidth(s, line.begin, line.end);
    if (line.ellipsisEnd) addEllipsis();
    if (line.ellipsisEnd || !line.prefix.empty()) width += ellipsisWidth(s, line.ellipsisFont, fixed);
  }
  for (size_t i = line.begin; i < line.end; ++i) fonts.push_back(s.glyphs[i].font);
  if (line.truncated) fonts.push_back(line.ellipsisFont);
  if (fonts.empty()) {
    // An empty line takes the font of the character after it, else the default.
    fonts.push_back(line.begin < s.glyphs.size() ? s.glyphs[line.begin].font : 0);
  }
  std::sort(fonts.begin(), fonts.end());
  fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
  // Ascent and descent are maximised separately so that mixed fonts share a baseline. Fixed sizes
  // 10 and 20 give ascent 20, descent 4 and height 24.
  double ascent = 0, descent = 0;
  for (int f : fonts) {
    auto [a, d] = fontMetrics(s.fonts[static_cast<size_t>(f)], fixed);
    ascent = std::max(ascent, a);
    descent = std::max(descent, d);
  }
  box.width = width;
  box.ascent = ascent;
  box.height = ascent + descent;
  return box;
}

TextFrame layoutLocked(const StyledText& text, const TextFont& defaultFont, const TextLayoutOptions& o, bool fixed) {
  TextFrame frame;
  frame.defaultFont = defaultFont;
  // Empty text gives a frame with no lines and size 0.
  if (text.text.empty()) return frame;
  Styled s = resolve(text, defaultFont);
  const double limit = o.maxWidth > 0 ? o.maxWidth : std::numeric_limits<double>::infinity();

  // Paragraphs end at line breaks; "\r\n" is one break.
  std::vector<Line> lines;
  std::vector<size_t> lineSourceBegin;
  size_t start = 0;
  const size_t n = s.glyphs.size();
  while (start <= n) {
    size_t end = start;
    while (end < n && !isNewline(s.glyphs[end].cp.value)) ++end;
    size_t next = end;
    if (end < n) {
      next = end + 1;
      if (s.glyphs[end].cp.value == '\r' && next < n && s.glyphs[next].cp.value == '\n') ++next;
    }
    // The source range takes in the line break, in UTF-16 units. In "a\r\nb" the first paragraph
    // ends at 3, where the second begins.
    size_t sourceEnd = next < n ? s.glyphs[next].cp.unit
                                : (n ? s.glyphs[n - 1].cp.unit + s.glyphs[n - 1].cp.units : 0);
    measureParagraph(s, start, end, fixed);
    // Marks the paragraph's first line, whose source starts at the paragraph; the wrapped lines
    // after it start at their own first character.
    size_t before = lines.size();
    breakParagraph(s, start, end, sourceEnd, o, lines);
    for (size_t i = before; i < lines.size(); ++i)
      lineSourceBegin.push_back(i == before ? (start < n ? s.glyphs[start].cp.unit : sourceEnd)
                                            : s.glyphs[lines[i].begin].cp.unit);
    if (end >= n) break;
    start = next;
    if (start >= n) break;  // a final line break adds no line
  }

  // Truncating modes and clipping keep a paragraph on one line.
  const bool truncating = o.wrap == TextWrap::TruncateHead || o.wrap == TextWrap::TruncateTail ||
                          o.wrap == TextWrap::TruncateMiddle;
  // Without a width limit nothing is cut here, even in a truncating mode.
  if (std::isfinite(limit)) {
    for (Line& line : lines) {
      if (truncating) truncate(s, line, o.wrap, limit, fixed, false);
      else if (o.wrap == TextWrap::Clip && spanWidth(s, line.begin, line.end) > limit + kEpsilon) line.clipped = true;
    }
  }

  // Boxes are built for all lines first, because the height limit below needs their heights.
  std::vector<TextLineBox> boxes;
  for (size_t i = 0; i < lines.size(); ++i) boxes.push_back(makeBox(s, lines[i], lineSourceBegin[i], fixed));

  // Lines beyond the limits are dropped; the last kept one may show "…".
  size_t keep = boxes.size();
  if (o.maxLines > 0) keep = std::min(keep, static_cast<size_t>(o.maxLines));
  if (o.maxHeight > 0) {
    double h = 0;
    size_t fit = 0;
    while (fit < keep && h + boxes[fit].height <= o.maxHeight + kEpsilon) h += boxes[fit++].height;
    // One line is kept even if it is taller than maxHeight. With lines of 12 and a limit of 30,
    // two fit, as a third would reach 36.
    keep = std::max<size_t>(1, fit);
  }
  if (keep < boxes.size()) {
    frame.truncated = true;
    boxes.resize(keep);
    lines.erase(lines.begin() + static_cast<long>(keep), lines.end());
    if (o.truncateLastLine || truncating) {
      Line& last = lines.back();
      // Clears the marks of an earlier head or middle truncation, so the line ends up with a
      // single ellipsis, at its tail.
      last.prefix.clear();
      last.middleCut = last.middleResume = 0;
      last.ellipsisEnd = false;
      // If only the height or line count is limited, limit is infinite: no characters are dropped
      // for width and the ellipsis is appended.
      truncate(s, last, TextWrap::TruncateTail, limit, fixed, true);
      size_t sourceBegin = boxes.back().location;
      boxes.back() = makeBox(s, last, sourceBegin, fixed);
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (lines[i].clipped) boxes[i].width = limit;
    if (boxes[i].truncated) frame.truncated = true;
    // The frame is as wide as its widest line and as high as all kept lines together.
    frame.size.width = std::max(frame.size.width, boxes[i].width);
    frame.size.height += boxes[i].height;
  }
  frame.lines = std::move(boxes);
  return frame;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Everything a pango layout depends on, as bytes.
std::string layoutKey(const StyledText& text, const TextFont& font, const TextLayoutOptions& o) {
  std::string key;
  auto put = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  auto putFont = [&](const TextFont& f) {
    // Lengths go in front of strings, so that two different splits of the same characters cannot
    // give the same key. Members are added one by one, which keeps struct padding out.
    put(f.size), put(f.bold), put(f.italic), put(f.family.size());
    key += f.family;
  };
  put(text.text.size());
  key += text.text;
  putFont(font);
  put(o.maxWidth), put(o.maxHeight), put(o.maxLines), put(o.wrap), put(o.truncateLastLine);
  for (const TextRun& run : text.runs) {
    // The flags tell whether a font or colour follows, so a run without one cannot be mistaken for
    // another run's bytes.
    put(run.location), put(run.length), put(run.font.has_value()), put(run.color.has_value());
    if (run.font) putFont(*run.font);
    if (run.color) put(run.color->r), put(run.color->g), put(run.color->b), put(run.color->a);
  }
  return key;
}

}  // namespace

// Reads weight and slant from the part after the last dash, or from the whole name if there is
// none. "Helvetica-BoldOblique" becomes family "Helvetica", bold and italic; an empty name becomes
// "System".
TextFont TextFont::named(const std::string& name, double size) {
  TextFont f;
  f.size = size;
  f.family = name.empty() ? "System" : name;
  std::string style;
  auto dash = name.rfind('-');
  if (dash != std::string::npos) style = name.substr(dash + 1);
  else style = name;
  // A weight word counts only at the end of the style or directly before "Italic" or "Oblique", so
  // "BoldCondensed" does not match.
  for (const char* bold : {"Bold", "Semibold", "SemiBold", "Medium", "Heavy", "Black", "BoldMT"})
    if (endsWith(style, bold) || style.find(std::string(bold) + "Italic") != std::string::npos ||
        style.find(std::string(bold) + "Oblique") != std::string::npos)
      f.bold = true;
  if (style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos) f.italic = true;
  if (dash != std::string::npos) f.family = name.substr(0, dash);
  return f;
}

void TextMeasure::setFixedMetrics(bool on) { fixedFlag().store(on); }
bool TextMeasure::fixedMetrics() { return fixedFlag().load(); }
const char* TextMeasure::fontFamily() { return kFamily; }

TextFrame TextMeasure::layout(const StyledText& text, const TextFont& defaultFont, const TextLayoutOptions& options) {
  // The flag is read once and passed down, so a change from another thread cannot mix two kinds of
  // metrics in one frame.
  bool fixed = fixedMetrics();
  if (fixed) return layoutLocked(text, defaultFont, options, true);
  std::string key = layoutKey(text, defaultFont, options);
  Pango& p = pango();
  std::lock_guard<std::mutex> lock(p.mutex);
  // The frame is returned by value: once the lock is released, another call may empty the table.
  if (auto it = p.frames.find(key); it != p.frames.end()) return it->second;
  TextFrame frame = layoutLocked(text, defaultFont, options, false);
  if (p.frames.size() >= kMaxCachedFrames) p.frames.clear();
  p.frames.emplace(std::move(key), frame);
  return frame;
}

TextFrame TextMeasure::layout(const std::string& text, const TextFont& font, const TextLayoutOptions& options) {
  return layout(StyledText{text, {}}, font, options);
}

Size TextMeasure::sizeWithFont(const std::string& text, const TextFont& font) {
  return layout(text, font, TextLayoutOptions{}).size;
}

Rect TextMeasure::boundingRect(const StyledText& text, const TextFont& defaultFont, Size constraint, TextWrap wrap,
                               bool truncateLastVisibleLine) {
  TextLayoutOptions o;
  o.maxWidth = constraint.width;
  o.wrap = wrap;
  // The constraint's height matters only in this case; otherwise the rectangle may be taller than
  // the constraint.
  if (truncateLastVisibleLine) {
    o.maxHeight = constraint.height;
    o.truncateLastLine = true;
  }
  TextFrame frame = layout(text, defaultFont, o);
  return Rect(0, 0, frame.size.width, frame.size.height);
}

Rect TextMeasure::boundingRect(const std::string& text, const TextFont& font, Size constraint, TextWrap wrap,
                               bool truncateLastVisibleLine) {
  return boundingRect(StyledText{text, {}}, font, constraint, wrap, truncateLastVisibleLine);
}

int TextMeasure::lineCount(const std::string& text, const TextFont& font, double width, TextWrap wrap) {
  TextLayoutOptions o;
  o.maxWidth = width;
  o.wrap = wrap;
  // Empty text counts 0 lines.
  return static_cast<int>(layout(text, font, o).lines.size());
}

double TextMeasure::scaleToFitWidth(const std::string& text, const TextFont& font, double width, double minimumScale) {
  minimumScale = std::clamp(std::isfinite(minimumScale) ? minimumScale : 0.0, 0.0, 1.0);
  double natural = sizeWithFont(text, font).width;
  if (natural <= width + kEpsilon) return 1;
  // Comes after the fit test, so text of no width still gets 1 at width 0. NaN lands here as well.
  if (!(width > 0)) return minimumScale;
  double scale = width / natural;
  // Glyph widths are not exactly proportional to the size: step down until it fits.
  for (int i = 0; i < 20 && scale > minimumScale; ++i) {
    if (sizeWithFont(text, font.withSize(font.size * scale)).width <= width + 1e-6) break;
    scale *= 0.99;
  }
  return std::max(scale, minimumScale);
}

// Text with several lines keeps the first and gets the ellipsis even if that line fits, because
// the rest is dropped. A width of 0 or less sets no limit.
std::string TextMeasure::truncatedTail(const std::string& text, const TextFont& font, double width) {
  TextLayoutOptions o;
  o.maxWidth = width;
  o.wrap = TextWrap::TruncateTail;
  o.maxLines = 1;
  TextFrame frame = layout(text, font, o);
  return frame.lines.empty() ? std::string() : frame.lines.front().text;
}

double TextMeasure::lineHeight(const TextFont& font) {
  bool fixed = fixedMetrics();
  if (fixed) {
    auto [a, d] = fontMetrics(font, true);
    return a + d;
  }
  // fontMetrics reads and fills the shared metrics map, so the lock must be held around it.
  std::lock_guard<std::mutex> lock(pango().mutex);
  auto [a, d] = fontMetrics(font, false);
  return a + d;
}

double TextMeasure::ascender(const TextFont& font) {
  bool fixed = fixedMetrics();
  if (fixed) return fontMetrics(font, true).first;
  std::lock_guard<std::mutex> lock(pango().mutex);
  return fontMetrics(font, false).first;
}

size_t TextMeasure::utf16Length(const std::string& text) {
  size_t units = 0;
  // A malformed byte counts as one unit, in step with the offsets layout uses for runs.
  for (const CodePoint& cp : decodeUtf8(text)) units += cp.units;
  return units;
}

void drawTextFrame(cairo_t* cr, const TextFrame& frame, const Rect& rect, TextAlign align, Rgba color) {
  // Painting shapes text with pango even when the frame was measured with fixed metrics, so the
  // lock is taken here in both modes.
  Pango& p = pango();
  std::lock_guard<std::mutex> lock(p.mutex);
  double y = rect.y();
  for (const TextLineBox& line : frame.lines) {
    double x = rect.x();
    // Alignment uses the width stored in the frame, not one measured anew. A line wider than the
    // rectangle starts left of it when centred or right-aligned.
    if (align == TextAlign::Center) x += (rect.width() - line.width) / 2;
    else if (align == TextAlign::Right) x += rect.width() - line.width;
    if (!line.text.empty()) {
      PangoLayout* layout = pango_layout_new(p.context);
      pango_layout_set_text(layout, line.text.data(), static_cast<int>(line.text.size()));
      PangoFontDescription* base = describe(frame.defaultFont);
      pango_layout_set_font_description(layout, base);
      pango_font_description_free(base);
      // Runs count UTF-16 units; pango wants byte offsets.
      std::vector<CodePoint> cps = decodeUtf8(line.text);
      auto byteAt = [&](size_t unit) {
        // Takes the first character at or after the unit; a unit past the last character gives the
        // end of the text, which closes a final run.
        for (const CodePoint& cp : cps)
          if (cp.unit >= unit) return cp.byte;
        return line.text.size();
      };
      PangoAttrList* attrs = pango_attr_list_new();
      for (const TextRun& run : line.runs) {
        guint b0 = static_cast<guint>(byteAt(run.location)), b1 = static_cast<guint>(byteAt(run.location + run.length));
        if (run.font) {
          PangoFontDescription* d = describe(*run.font);
          PangoAttribute* a = pango_attr_font_desc_new(d);
          pango_font_description_free(d);
          a->start_index = b0;
          a->end_index = b1;
          pango_attr_list_insert(attrs, a);
        }
        if (run.color) {
          auto c16 = [](double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
          PangoAttribute* fg = pango_attr_foreground_new(c16(run.color->r), c16(run.color->g), c16(run.color->b));
          fg->start_index = b0;
          fg->end_index = b1;
          pango_attr_list_insert(attrs, fg);
          // This attribute replaces the alpha of the cairo source for its range, so the frame-wide
          // alpha is multiplied in: 0.5 of 0.5 is stored as 16384.
          PangoAttribute* alpha = pango_attr_foreground_alpha_new(c16(run.color->a * color.a));
          alpha->start_index = b0;
          alpha->end_index = b1;
          pango_attr_list_insert(attrs, alpha);
        }
      }
      pango_layout_set_attributes(layout, attrs);
      pango_attr_list_unref(attrs);
      double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
      cairo_save(cr);
      cairo_set_source_rgba(cr, color.r, color.g, color.b, std::clamp(color.a, 0.0, 1.0));
      // Pango draws from the top of its layout, so the start is shifted to put the baseline at y +
      // ascent: with ascent 20 and a pango baseline of 18 it moves down by 2.
      cairo_move_to(cr, x, y + line.ascent - baseline);
      pango_cairo_show_layout(cr, layout);
      cairo_restore(cr);
      g_object_unref(layout);
    }
    // Runs for empty lines too, which keeps blank lines visible as space.
    y += line.height;
  }
}

}  // namespace platform::ui
