#pragma once
// A label: text (plain or attributed) drawn in one or more lines.
#include <optional>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Label : public View {
 public:
  explicit Label(const Rect& frame = {});
  static std::shared_ptr<Label> initWithFrame(const Rect& frame) { return std::make_shared<Label>(frame); }
  static std::shared_ptr<Label> create() { return std::make_shared<Label>(); }

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  // Set: the label shows it (its string becomes the text); a plain setText clears it.
  const std::optional<AttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<AttributedString> text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& c);
  std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = c; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { highlighted_ = h; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a);
  // 0: as many lines as needed.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int n);
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode m);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool a);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double s);
  // The older form of the limit, in points.
  void setMinimumFontSize(double size) { setMinimumScaleFactor(font_.size > 0 ? size / font_.size : 0); }
  std::optional<Color> shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size s) { shadowOffset_ = s; }
  double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
  void setPreferredMaxLayoutWidth(double w) { preferredMaxLayoutWidth_ = w; }

  // What is shown in the current bounds: the lines, the font scale applied by
  // adjustsFontSizeToFitWidth and where the text sits.
  struct DisplayedText {
    TextLayout layout;
    double fontScale = 1;
    Rect rect;
  };
  DisplayedText displayedText() const;
  // The text actually in effect (the attributed text's string, or the text).
  AttributedString effectiveText() const;

  virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
  virtual void drawTextInRect(const Rect& rect) { (void)rect; }
  void drawRect(const Rect& rect) override;
  Size sizeThatFits(Size size) const override;
  Size intrinsicContentSize() const;

 private:
  TextLayout layoutFor(double maxWidth, int lines, double scale) const;
  std::string text_;
  std::optional<AttributedString> attributedText_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::black();
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  bool enabled_ = true;
  TextAlignment alignment_ = TextAlignment::Natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
  bool adjustsFontSize_ = false;
  double minimumScaleFactor_ = 0;
  std::optional<Color> shadowColor_;
  Size shadowOffset_{0, -1};
  double preferredMaxLayoutWidth_ = 0;
};

}  // namespace platform::ui
