/*
 * Lays out a label's text and works out where it sits in the bounds. The setters store a value and
 * mark the view for display; no layout is cached, so each query measures afresh. Measuring goes
 * through layoutFor, which takes the text from effectiveText. displayedText picks a font scale,
 * lays out at that scale, drops lines that overflow the height and then aligns the result.
 */
#include "platform/ui/Label.h"

#include <algorithm>

namespace platform::ui {

Label::Label(const Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
  setOpaque(false);
}

void Label::setText(const std::string& text) {
  text_ = text;
  attributedText_.reset();
  setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  attributedText_ = std::move(text);
  // The plain text follows the attributed string, so text() stays in step; passing nullopt empties
  // both.
  text_ = attributedText_ ? attributedText_->string() : std::string();
  setNeedsDisplay();
}

void Label::setFont(const Font& font) {
  font_ = font;
  setNeedsDisplay();
}
void Label::setTextColor(const Color& c) {
  textColor_ = c;
  setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment a) {
  alignment_ = a;
  setNeedsDisplay();
}
void Label::setNumberOfLines(int n) {
  numberOfLines_ = n < 0 ? 0 : n;
  setNeedsDisplay();
}
void Label::setLineBreakMode(LineBreakMode m) {
  lineBreakMode_ = m;
  setNeedsDisplay();
}
void Label::setAdjustsFontSizeToFitWidth(bool a) {
  adjustsFontSize_ = a;
  setNeedsDisplay();
}
void Label::setMinimumScaleFactor(double s) {
  minimumScaleFactor_ = std::clamp(s, 0.0, 1.0);
  setNeedsDisplay();
}

AttributedString Label::effectiveText() const {
  // Attributed text is returned untouched, so the label's own font and colour apply only to plain
  // text here.
  if (attributedText_) return *attributedText_;
  TextAttributes a;
  a.font = font_;
  a.foregroundColor = textColor_;
  return AttributedString(text_, a);
}

TextLayout Label::layoutFor(double maxWidth, int lines, double scale) const {
  TextLayoutRequest req;
  AttributedString t = effectiveText();
  if (scale != 1) {
    // Every run's font shrinks by the same factor.
    for (auto& run : t.runs()) {
      TextAttributes a = run.attributes;
      a.font = a.font.value_or(font_).withSize(a.font.value_or(font_).size * scale);
      t.setAttributes(a, run.location, run.length);
    }
  }
  req.text = t;
  req.defaultFont = font_.withSize(font_.size * scale);
  req.maxWidth = maxWidth;
  req.numberOfLines = lines;
  req.lineBreakMode = lineBreakMode_;
  return layoutText(req);
}

Rect Label::textRectForBounds(const Rect& b, int lines) const {
  TextLayout l = layoutFor(b.width(), lines, 1);
  // The height is capped before centring, so text taller than the bounds starts at their top edge.
  double h = std::min(l.size.height, b.height());
  return Rect(b.x(), b.y() + (b.height() - h) / 2, std::min(l.size.width, b.width()), h);
}

Label::DisplayedText Label::displayedText() const {
  DisplayedText out;
  Rect b = bounds();
  double scale = 1;
  if (adjustsFontSize_ && b.width() > 0) {
    // Shrink until the text fits the width (one line) or the height (several), down to the limit.
    TextLayout natural = layoutFor(numberOfLines_ == 1 ? 0 : b.width(), numberOfLines_ == 1 ? 1 : 0, 1);
    // The tiny tolerance keeps rounding error from making text that just fits count as too big.
    bool fits = numberOfLines_ == 1 ? natural.size.width <= b.width() + 1e-9 : natural.size.height <= b.height() + 1e-9;
    if (!fits) {
      if (numberOfLines_ == 1) {
        // Text 125 wide in bounds 100 wide gives 0.8; with a minimum factor of 0.9 it stays at 0.9
        // and the final layout handles the excess. The divisor cannot be zero, as the text is
        // wider than a positive width.
        scale = std::max(minimumScaleFactor_, b.width() / natural.size.width);
      } else {
        // Wrapping changes with the font size, so the scale is searched by halving. lo holds the
        // largest scale found to fit, or the lower limit if none did.
        double lo = std::max(minimumScaleFactor_, 0.01), hi = 1;
        for (int i = 0; i < 30; ++i) {
          double mid = (lo + hi) / 2;
          TextLayout l = layoutFor(b.width(), 0, mid);
          if (l.size.height <= b.height() + 1e-9) lo = mid;
          else hi = mid;
        }
        scale = lo;
      }
      scale = std::min(scale, 1.0);
    }
  }
  out.fontScale = scale;
  out.layout = layoutFor(b.width(), numberOfLines_, scale);
  // Lines that do not fit the height are not shown.
  double h = 0;
  size_t keep = 0;
  for (auto& line : out.layout.lines) {
    // The first line is kept even when it alone is too tall. With height 50 and lines of 20, two
    // lines stay and h ends at 40.
    if (keep > 0 && h + line.height > b.height() + 1e-9) break;
    h += line.height;
    ++keep;
  }
  if (keep < out.layout.lines.size()) {
    out.layout.lines.resize(keep);
    out.layout.truncated = true;
    out.layout.size.height = h;
  }
  double w = std::min(out.layout.size.width, b.width());
  double x = b.x();
  // Alignments other than Center and Right start at the left edge.
  if (alignment_ == TextAlignment::Center) x += (b.width() - w) / 2;
  else if (alignment_ == TextAlignment::Right) x += b.width() - w;
  out.rect = Rect(x, b.y() + (b.height() - out.layout.size.height) / 2, w, out.layout.size.height);
  return out;
}

void Label::drawRect(const Rect&) { drawTextInRect(displayedText().rect); }

Size Label::sizeThatFits(Size size) const {
  // One line is measured without a width limit; otherwise the given width wins over the preferred
  // one. Font shrinking is not considered.
  double maxWidth = numberOfLines_ == 1 ? 0 : (size.width > 0 ? size.width : preferredMaxLayoutWidth_);
  TextLayout l = layoutFor(maxWidth, numberOfLines_, 1);
  return l.size;
}

Size Label::intrinsicContentSize() const { return sizeThatFits(Size{preferredMaxLayoutWidth_, 0}); }

}  // namespace platform::ui
