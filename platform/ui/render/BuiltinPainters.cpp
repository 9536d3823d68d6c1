/*
 * Paints the built-in controls, bars, alerts and sheets into a GraphicsContext. paintBuiltinView
 * tries the known view types in a fixed order, hands the view to the painter of the first match
 * and returns true; a view that nothing matches gives false. Painters only read the view and draw
 * within its own coordinates, sharing small helpers for text, hairlines and centred images. Alert
 * views, action sheets and alert controllers are first reduced to one AlertContent, so they share
 * the same drawing code. Colours, line widths and a label's shadow are not restored when a painter
 * returns.
 */
#include "platform/ui/render/BuiltinPainters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace platform::ui::render {
namespace {

const Color kSeparator = Color::colorWithWhite(0.78);
// Used for bars that have no image, no background colour, no tint and no black style.
const Color kBarBackground = Color::rgb255(247, 247, 247);
const Color kPlaceholder = Color::colorWithWhite(0.7);

TextAlign alignFor(TextAlignment a) {
  switch (a) {
    case TextAlignment::Center: return TextAlign::Center;
    case TextAlignment::Right: return TextAlign::Right;
    // Every other alignment value is drawn from the left.
    default: return TextAlign::Left;
  }
}

// Text laid out in a rectangle, centred vertically.
void drawTextIn(GraphicsContext& ctx, const std::string& text, const Rect& rect, const TextFont& font, const Color& color,
                TextAlign align = TextAlign::Left, int maxLines = 1, TextWrap wrap = TextWrap::TruncateTail,
                bool centreVertically = true) {
  // Callers subtract margins without checking the result, so a width of zero or less ends here
  // instead of reaching the layout.
  if (text.empty() || rect.width() <= 0) return;
  TextLayoutOptions o;
  o.maxWidth = rect.width();
  o.maxLines = maxLines;
  o.wrap = wrap;
  o.truncateLastLine = true;
  TextFrame frame = TextMeasure::layout(text, font, o);
  // Text taller than the rectangle gives a negative offset and sticks out equally above and below.
  // In a row of 44, text 20 high starts 12 down.
  double y = centreVertically ? rect.y() + (rect.height() - frame.size.height) / 2 : rect.y();
  ctx.drawText(frame, Rect(rect.x(), y, rect.width(), frame.size.height), align, rgbaFor(color));
}

void hairline(GraphicsContext& ctx, double x0, double y0, double x1, double y1, const Color& color) {
  ctx.setStrokeColor(rgbaFor(color));
  // One device pixel: 0.5 at scale 2. The lower limit of 1 keeps a scale below 1 from thickening
  // the line and a scale of 0 from dividing by zero.
  ctx.setLineWidth(1.0 / std::max(1.0, ctx.scale()));
  ctx.beginPath();
  ctx.moveTo(x0, y0);
  ctx.addLineTo(x1, y1);
  ctx.strokePath();
}

void drawImageCentred(GraphicsContext& ctx, const std::shared_ptr<Image>& image, Point centre,
                      std::optional<Color> tint = std::nullopt) {
  if (!image) return;
  // An image may have no bitmap to draw, and then nothing is painted.
  auto bitmap = bitmapFor(*image);
  if (!bitmap) return;
  Size s = image->size();
  // The image keeps its own size and is not fitted to the control.
  Rect r(centre.x - s.width / 2, centre.y - s.height / 2, s.width, s.height);
  if (tint) {
    ctx.saveGState();
    // With a tint the bitmap serves only as a mask and its own colours are lost: the fill shows
    // where the mask lets it through. The saved state is needed because the clip would otherwise
    // cut off everything drawn later.
    ctx.clipToMask(r, *bitmap);
    ctx.setFillColor(rgbaFor(*tint));
    ctx.fillRect(r);
    ctx.restoreGState();
  } else {
    ctx.drawImage(*bitmap, r);
  }
}

// ---- labels

void paintLabel(const Label& label, GraphicsContext& ctx) {
  if (label.text().empty()) return;
  const Rect b = label.bounds();
  const double scale = label.displayedText().fontScale;
  AttributedString text = label.effectiveText();
  // True only when a highlighted colour exists, which is what allows the colour to be dereferenced
  // further down.
  const bool highlighted = label.isHighlighted() && label.highlightedTextColor();
  for (auto& run : text.runs()) {
    TextAttributes a = run.attributes;
    bool changed = false;
    if (scale != 1) {
      // A run without a font takes the label's font before scaling, so text of mixed fonts shrinks
      // by one common factor.
      Font f = a.font.value_or(label.font());
      a.font = f.withSize(f.size * scale);
      changed = true;
    }
    if (highlighted) {
      // The highlighted colour replaces the colours of single runs too, not just the label's
      // default colour.
      a.foregroundColor = *label.highlightedTextColor();
      changed = true;
    }
    if (changed) text.setAttributes(a, run.location, run.length);
  }
  TextLayoutRequest req;
  req.text = text;
  // Text without a font of its own falls back to this one, so it needs the same scale as the runs.
  req.defaultFont = label.font().withSize(label.font().size * scale);
  req.maxWidth = b.width();
  req.numberOfLines = label.numberOfLines();
  req.lineBreakMode = label.lineBreakMode();
  TextFrame frame = layoutFrame(req);
  // Lines below the bounds are not shown; the last one shown may end with "…".
  double h = 0;
  size_t keep = 0;
  for (const auto& line : frame.lines) {
    // The first line is kept even when it is taller than the label, so a low label still shows
    // something. The tiny allowance keeps rounding from dropping a line that fits exactly. With
    // three lines of 20 in a height of 50, the third would reach 60, so two are kept.
    if (keep > 0 && h + line.height > b.height() + 1e-9) break;
    h += line.height;
    ++keep;
  }
  if (keep < frame.lines.size()) {
    // The text is laid out again with the smaller limit, because simply dropping lines would leave
    // the last one without its ellipsis and the frame with the old height. keep is at least 1
    // here.
    req.numberOfLines = static_cast<int>(keep);
    frame = layoutFrame(req);
  }
  // The block is placed by its widest line. The alignment is passed to drawText as well, so that
  // shorter lines are aligned within the block.
  double w = std::min(frame.size.width, b.width());
  double x = b.x();
  if (label.textAlignment() == TextAlignment::Center) x += (b.width() - w) / 2;
  else if (label.textAlignment() == TextAlignment::Right) x += b.width() - w;
  // The height is that of the second layout if there was one, so the visible lines are centred,
  // not the full text.
  Rect rect(x, b.y() + (b.height() - frame.size.height) / 2, w, frame.size.height);
  Color color = highlighted ? *label.highlightedTextColor() : label.textColor();
  // Disabled text keeps 44 percent of its own alpha, so a translucent colour becomes fainter
  // still.
  if (!label.isEnabled()) color = color.withAlpha(color.a * 0.44);
  if (auto shadow = label.shadowColor(); shadow && shadow->a > 0) ctx.setShadow(label.shadowOffset(), 0, rgbaFor(*shadow));
  ctx.drawText(frame, rect, alignFor(label.textAlignment()), rgbaFor(color));
}

// ---- text inputs

void paintTextField(const TextField& field, GraphicsContext& ctx) {
  const Rect b = field.bounds();
  switch (field.borderStyle()) {
    case TextField::BorderStyle::RoundedRect:
      // A field with a background colour of its own is not filled, since white would cover it.
      if (!field.backgroundColor()) {
        ctx.setFillColor(Rgba::white());
        ctx.beginPath();
        ctx.addRoundedRect(b, 5);
        ctx.fillPath();
      }
      ctx.setStrokeColor(rgbaFor(Color::colorWithWhite(0.8)));
      ctx.setLineWidth(0.5);
      ctx.beginPath();
      // A stroke lies half on each side of its path. Insetting by 0.25, half the width of 0.5,
      // keeps the whole line inside the bounds; the square border below does the same with 1 and
      // 0.5.
      ctx.addRoundedRect(b.insetBy(0.25, 0.25), 5);
      ctx.strokePath();
      break;
    case TextField::BorderStyle::Line:
    case TextField::BorderStyle::Bezel:
      ctx.setStrokeColor(rgbaFor(field.borderStyle() == TextField::BorderStyle::Line ? Color::black()
                                                                                   : Color::colorWithWhite(0.6)));
      ctx.setLineWidth(1);
      ctx.strokeRect(b.insetBy(0.5, 0.5));
      break;
    case TextField::BorderStyle::None: break;
  }
  double left = 7, right = 7;
  // A side view takes space only while it is visible and really a child of this field. The text
  // then starts 2 past its edge instead of at the usual 7. On the right, a view starting at 170 in
  // a field 200 wide gives a margin of 32.
  if (auto v = field.leftView(); v && !v->isHidden() && v->superview().get() == &field) left = v->frame().maxX() + 2;
  if (auto v = field.rightView(); v && !v->isHidden() && v->superview().get() == &field)
    right = b.maxX() - v->frame().minX() + 2;
  Rect area(b.x() + left, b.y(), b.width() - left - right, b.height());
  std::string shown = field.displayedText();
  // The placeholder stands in when the displayed text is empty, in its own grey but with the
  // field's font and alignment.
  bool placeholder = shown.empty();
  if (placeholder) shown = field.placeholder();
  drawTextIn(ctx, shown, area, textFontFor(field.font()), placeholder ? kPlaceholder : field.textColor(),
             alignFor(field.textAlignment()), 1, TextWrap::Clip);
}

void paintTextView(const TextView& view, GraphicsContext& ctx) {
  EdgeInsets in = view.textContainerInset();
  // Besides the insets there are 5 points of padding on each side: 10 come off the width here and
  // the drawing below starts 5 further in.
  double width = view.bounds().width() - in.left - in.right - 10;
  if (view.text().empty() || width <= 0) return;
  TextLayoutOptions o;
  o.maxWidth = width;
  TextFrame frame = TextMeasure::layout(view.text(), textFontFor(view.font()), o);
  // The position comes from the insets alone, not from the origin of the bounds, so the text keeps
  // its place in the view's coordinates when that origin moves.
  ctx.drawText(frame, Rect(in.left + 5, in.top, width, frame.size.height), alignFor(view.textAlignment()),
               rgbaFor(view.textColor()));
}

// ---- small controls

void paintActivityIndicator(const ActivityIndicatorView& v, GraphicsContext& ctx) {
  const Rect b = v.bounds();
  // An explicit colour wins; otherwise the style decides between gray and white.
  Color color = v.color().value_or(v.activityIndicatorViewStyle() == ActivityIndicatorView::Style::Gray
                                        ? Color::gray()
                                        : Color::white());
  const double outer = std::min(b.width(), b.height()) / 2;
  if (outer <= 0) return;
  const double inner = outer * 0.5;
  const int spokes = 12;
  // Turns once a second on the run loop's clock.
  const int lead = v.isAnimating() ? static_cast<int>(std::floor(RunLoop::main().now() * spokes)) % spokes : 0;
  ctx.setLineWidth(std::max(1.5, outer * 0.17));
  ctx.setLineCap(GraphicsContext::LineCap::Round);
  for (int i = 0; i < spokes; ++i) {
    // The number of steps this spoke lies behind the leading one. The second addition and
    // remainder make negative results positive: a quarter of a second in, lead is 3, so spoke 5
    // gives -2 and then 10.
    int age = ((lead - i) % spokes + spokes) % spokes;
    // The leading spoke is fully opaque and the oldest, at age 11, keeps a quarter of the alpha.
    double alpha = 1.0 - 0.75 * age / (spokes - 1);
    // The quarter turn taken off puts spoke 0 at the top. Since y grows downwards, rising angles
    // run clockwise.
    double angle = 2 * kPi * i / spokes - kPi / 2;
    double c = std::cos(angle), s = std::sin(angle);
    ctx.setStrokeColor(rgbaFor(color.withAlpha(color.a * alpha)));
    ctx.beginPath();
    ctx.moveTo(b.midX() + c * inner, b.midY() + s * inner);
    ctx.addLineTo(b.midX() + c * (outer - 1), b.midY() + s * (outer - 1));
    ctx.strokePath();
  }
}

void paintSwitch(const Switch& sw, GraphicsContext& ctx) {
  // The switch has one fixed size and is drawn from the corner of its bounds, whatever size the
  // view was given.
  const Rect b(0, 0, 51, 31);
  Rect track = b.offsetBy(sw.bounds().x(), sw.bounds().y());
  const double r = track.height() / 2;
  if (sw.isOn()) {
    ctx.setFillColor(rgbaFor(sw.onTintColor().value_or(Color::rgb255(76, 217, 100))));
    ctx.beginPath();
    ctx.addRoundedRect(track, r);
    ctx.fillPath();
  } else {
    ctx.setFillColor(Rgba::white());
    ctx.setStrokeColor(rgbaFor(Color::colorWithWhite(0.9)));
    ctx.setLineWidth(1.5);
    ctx.beginPath();
    // The inset is half the line width, and the radius shrinks by the same amount so that the ends
    // stay true half circles.
    ctx.addRoundedRect(track.insetBy(0.75, 0.75), r - 0.75);
    ctx.fillAndStrokePath();
  }
  const double d = track.height() - 4;
  // The thumb is 31 - 4 = 27 across and keeps 2 points from the track, at the right end when on
  // and at the left when off.
  Rect thumb(sw.isOn() ? track.maxX() - 2 - d : track.x() + 2, track.y() + 2, d, d);
  ctx.saveGState();
  ctx.setShadow(Size{0, 2}, 3, Rgba::black(0.25));
  ctx.setFillColor(rgbaFor(sw.thumbTintColor().value_or(Color::white())));
  ctx.fillEllipseInRect(thumb);
  // Restoring here removes the shadow before the veil of a disabled switch is drawn.
  ctx.restoreGState();
  if (!sw.isEnabled()) {
    // Half-transparent white over the finished switch fades the track and the thumb together,
    // whatever their colours are.
    ctx.setFillColor(Rgba::white(0.5));
    ctx.beginPath();
    ctx.addRoundedRect(track, r);
    ctx.fillPath();
  }
}

void paintSlider(const Slider& s, GraphicsContext& ctx) {
  const Rect b = s.bounds();
  const double thumb = 28;
  double span = s.maximumValue() - s.minimumValue();
  // An empty or reversed range puts the thumb at the start and avoids a division by zero. A value
  // outside the range is held at the nearer end.
  double f = span > 0 ? std::clamp((s.value() - s.minimumValue()) / span, 0.0, 1.0) : 0;
  // These are the limits for the thumb's centre, half a thumb in from each end so that it stays
  // inside. In a slider 128 wide they are 14 and 114, and a quarter of the range puts the centre
  // at 39.
  double x0 = b.x() + thumb / 2, x1 = b.maxX() - thumb / 2;
  // In a slider narrower than the thumb x1 falls below x0. The limit of 0 then keeps the thumb
  // still instead of moving it backwards.
  double cx = x0 + f * std::max(0.0, x1 - x0), cy = b.midY();
  // The two tracks meet at the thumb's centre, where the thumb drawn afterwards hides the joint.
  Rect minTrack(b.x(), cy - 1, cx - b.x(), 2), maxTrack(cx, cy - 1, b.maxX() - cx, 2);
  ctx.setFillColor(rgbaFor(s.minimumTrackTintColor().value_or(s.tintColor())));
  ctx.beginPath();
  ctx.addRoundedRect(minTrack, 1);
  ctx.fillPath();
  ctx.setFillColor(rgbaFor(s.maximumTrackTintColor().value_or(Color::rgb255(183, 183, 183))));
  ctx.beginPath();
  ctx.addRoundedRect(maxTrack, 1);
  ctx.fillPath();
  if (auto image = s.currentThumbImage()) {
    // A custom thumb is drawn in its own size and colours and gets no shadow.
    drawImageCentred(ctx, image, Point{cx, cy});
    return;
  }
  ctx.saveGState();
  ctx.setShadow(Size{0, 2}, 3, Rgba::black(0.25));
  ctx.setFillColor(Rgba::white());
  ctx.fillEllipseInRect(Rect(cx - thumb / 2, cy - thumb / 2, thumb, thumb));
  ctx.restoreGState();
}

void paintPageControl(const PageControl& pc, GraphicsContext& ctx) {
  long pages = pc.numberOfPages();
  if (pages <= 0 || (pages == 1 && pc.hidesForSinglePage())) return;
  const Rect b = pc.bounds();
  const double dot = 7, gap = 9;
  // There is one gap fewer than there are dots: three pages take 21 + 18 = 39, and half of that is
  // the distance of the first dot from the middle.
  double total = pages * dot + (pages - 1) * gap;
  double x = b.midX() - total / 2;
  for (long i = 0; i < pages; ++i, x += dot + gap) {
    bool current = i == pc.displayedPage();
    Color c = current ? pc.currentPageIndicatorTintColor().value_or(Color::white())
                      : pc.pageIndicatorTintColor().value_or(Color::colorWithWhite(1, 0.2));
    ctx.setFillColor(rgbaFor(c));
    ctx.fillEllipseInRect(Rect(x, b.midY() - dot / 2, dot, dot));
  }
}

void paintSegmentedControl(const SegmentedControl& sc, GraphicsContext& ctx) {
  const Rect b = sc.bounds();
  const Color tint = sc.tintColor();
  const size_t n = sc.numberOfSegments();
  for (size_t i = 0; i < n; ++i) {
    Rect r = sc.rectForSegment(i);
    bool selected = static_cast<long>(i) == sc.selectedSegmentIndex();
    if (selected) {
      ctx.saveGState();
      // The clip follows the whole control, not the segment, so a selected first or last segment
      // gets rounded outer corners while inner edges stay straight.
      ctx.clipToRoundedRect(b, 4);
      ctx.setFillColor(rgbaFor(tint));
      ctx.fillRect(r);
      ctx.restoreGState();
    }
    // The selected segment is filled with the tint, so its content turns white to stay visible.
    Color fg = selected ? Color::white() : tint;
    if (!sc.isEnabledForSegmentAtIndex(i)) fg = fg.withAlpha(0.4);
    // An image takes the place of the title and is drawn as a mask in the foreground colour, so
    // its own colours do not show.
    if (auto image = sc.imageForSegmentAtIndex(i)) drawImageCentred(ctx, image, r.center(), fg);
    else drawTextIn(ctx, sc.titleForSegmentAtIndex(i), r.insetBy(4, 0), TextFont::system(13), fg, TextAlign::Center);
    // Each segment after the first draws the divider on its left edge, so there is none at the
    // outer ends.
    if (i > 0) hairline(ctx, r.x(), b.y(), r.x(), b.maxY(), tint);
  }
  ctx.setStrokeColor(rgbaFor(tint));
  ctx.setLineWidth(1);
  ctx.beginPath();
  // The outline comes last so that no segment's fill covers it.
  ctx.addRoundedRect(b.insetBy(0.5, 0.5), 4);
  ctx.strokePath();
}

// ---- bars

void paintBarBackground(const View& bar, GraphicsContext& ctx, std::optional<Color> tint, bool black,
                        const std::shared_ptr<Image>& image, bool lineAtTop) {
  const Rect b = bar.bounds();
  // The sources rank in order: an image, the view's own background colour, the tint, the black
  // style, the default. An image without a bitmap paints nothing and does not fall through to a
  // colour. A background colour is left as it is, since filling here would cover it.
  if (image) {
    if (auto bitmap = bitmapFor(*image)) ctx.drawImage(*bitmap, b);
  } else if (!bar.backgroundColor()) {
    Color c = tint.value_or(black ? Color::colorWithWhite(0.1, 0.95) : kBarBackground);
    ctx.setFillColor(rgbaFor(c));
    ctx.fillRect(b);
  }
  // The line marks the edge that faces the content: the bottom of a navigation bar, the top of a
  // toolbar or tab bar.
  double y = lineAtTop ? b.y() : b.maxY();
  hairline(ctx, b.x(), y, b.maxX(), y, Color::colorWithWhite(0, 0.3));
}

void paintTabBarButton(const TabBarButton& button, GraphicsContext& ctx) {
  auto item = button.item();
  if (!item) return;
  const Rect b = button.bounds();
  Color color = Color::colorWithWhite(0.57);
  if (button.isSelected()) {
    color = button.tintColor();
    // The bar's own selected colour goes before the button's tint. Outside a TabBar the cast gives
    // null and the tint stays.
    if (auto bar = std::dynamic_pointer_cast<TabBar>(button.superview()))
      color = bar->selectedImageTintColor().value_or(color);
  }
  auto image = button.isSelected() && item->selectedImage() ? item->selectedImage() : item->image();
  // Such an image keeps its own colours and passes no tint; any other becomes a shape in the
  // button's colour.
  bool original = image && image->renderingMode() == Image::RenderingMode::AlwaysOriginal;
  if (image) drawImageCentred(ctx, image, Point{b.midX(), b.y() + 4 + image->size().height / 2},
                              original ? std::nullopt : std::optional<Color>(color));
  Point adjust = item->titlePositionAdjustment();
  // The title box is 14 high and ends 2 above the bottom, moved by the item's adjustment.
  drawTextIn(ctx, item->title(), Rect(b.x() + adjust.x, b.maxY() - 16 + adjust.y, b.width(), 14),
             TextFont::system(10), color, TextAlign::Center);
  if (const auto& badge = item->badgeValue()) {
    TextFont f = TextFont::system(13);
    // Short text gives a width of 18, equal to the height, which the radius of 9 turns into a
    // circle. Longer text keeps 5 on each side: 20 wide makes a badge of 30.
    double w = std::max(18.0, TextMeasure::sizeWithFont(*badge, f).width + 10);
    Rect r(b.midX() + 6, b.y() + 2, w, 18);
    ctx.setFillColor(rgbaFor(Color::rgb255(255, 59, 48)));
    ctx.beginPath();
    ctx.addRoundedRect(r, 9);
    ctx.fillPath();
    drawTextIn(ctx, *badge, r, f, Color::white(), TextAlign::Center);
  }
}

// ---- alerts and sheets

struct AlertContent {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  // Both are indexes into buttons. -1 matches none, as the drawing loops count from 0.
  long cancel = -1;
  long destructive = -1;
};

// The platform's alert box, centred on a point.
void drawAlertBox(GraphicsContext& ctx, const AlertContent& a, Point centre, double minHeight) {
  // The text width leaves 16 on each side of the box, the same 16 that the drawing below starts
  // from.
  const double width = 270, textWidth = 238;
  TextLayoutOptions o;
  o.maxWidth = textWidth;
  TextFrame title = TextMeasure::layout(a.title, TextFont::boldSystem(17), o);
  TextFrame message = TextMeasure::layout(a.message, TextFont::system(13), o);
  // Exactly two buttons share a row; one alone, or three and more, take a full row each.
  const bool sideBySide = a.buttons.size() == 2;
  const double rows = a.buttons.empty() ? 0 : sideBySide ? 1 : static_cast<double>(a.buttons.size());
  // For a title 21 high and a message 16 high this is 20 + 21 + 4 + 16 + 20 = 81, and a row of
  // buttons brings the box to 125.
  double textHeight = 20 + title.size.height + (a.message.empty() ? 0 : 4 + message.size.height) + 20;
  double height = std::max(minHeight, textHeight + 44 * rows);
  Rect box(centre.x - width / 2, centre.y - height / 2, width, height);
  ctx.setFillColor(rgbaFor(Color::colorWithWhite(0.97)));
  ctx.beginPath();
  ctx.addRoundedRect(box, 13);
  ctx.fillPath();
  double y = box.y() + 20;
  ctx.drawText(title, Rect(box.x() + 16, y, textWidth, title.size.height), TextAlign::Center, Rgba::black());
  y += title.size.height + 4;
  if (!a.message.empty())
    ctx.drawText(message, Rect(box.x() + 16, y, textWidth, message.size.height), TextAlign::Center, Rgba::black());
  // Buttons are placed from the bottom up, so any height added by minHeight opens between the text
  // and the buttons.
  double top = box.maxY() - 44 * rows;
  for (size_t i = 0; i < a.buttons.size(); ++i) {
    Rect r = sideBySide ? Rect(box.x() + width / 2 * i, top, width / 2, 44) : Rect(box.x(), top + 44.0 * i, width, 44);
    hairline(ctx, box.x(), r.y(), box.maxX(), r.y(), kSeparator);
    // Only a shared row needs a vertical line, drawn once at the left edge of the second button.
    if (sideBySide && i == 1) hairline(ctx, r.x(), r.y(), r.x(), r.maxY(), kSeparator);
    bool cancel = static_cast<long>(i) == a.cancel;
    Color c = static_cast<long>(i) == a.destructive ? Color::rgb255(255, 59, 48) : Color::systemBlue();
    // Weight and colour are chosen separately: bold marks the cancel button, red the destructive
    // one.
    drawTextIn(ctx, a.buttons[i], r.insetBy(8, 0), cancel ? TextFont::boldSystem(17) : TextFont::system(17), c,
               TextAlign::Center);
  }
}

// The platform's action sheet: rows from the bottom of a rectangle.
void drawSheet(GraphicsContext& ctx, const AlertContent& a, const Rect& area) {
  const double row = 44;
  const bool hasTitle = !a.title.empty() || !a.message.empty();
  // Title and message share a single row, so a sheet with a title and three buttons is 4 * 44 =
  // 176 high.
  double height = row * (static_cast<double>(a.buttons.size()) + (hasTitle ? 1 : 0));
  Rect sheet(area.x(), area.maxY() - height, area.width(), height);
  ctx.setFillColor(rgbaFor(Color::colorWithWhite(0.97)));
  ctx.fillRect(sheet);
  double y = sheet.y();
  if (hasTitle) {
    // The line break is added only when both parts exist; otherwise it would waste one of the two
    // lines allowed.
    std::string text = a.title.empty() ? a.message : a.message.empty() ? a.title : a.title + "\n" + a.message;
    drawTextIn(ctx, text, Rect(sheet.x() + 16, y, sheet.width() - 32, row), TextFont::system(13),
               Color::colorWithWhite(0.56), TextAlign::Center, 2);
    y += row;
  }
  for (size_t i = 0; i < a.buttons.size(); ++i, y += row) {
    hairline(ctx, sheet.x(), y, sheet.maxX(), y, kSeparator);
    bool cancel = static_cast<long>(i) == a.cancel;
    Color c = static_cast<long>(i) == a.destructive ? Color::rgb255(255, 59, 48) : Color::systemBlue();
    drawTextIn(ctx, a.buttons[i], Rect(sheet.x() + 8, y, sheet.width() - 16, row),
               cancel ? TextFont::boldSystem(20) : TextFont::system(20), c, TextAlign::Center);
  }
}

bool paintAlertControllerView(const View& view, GraphicsContext& ctx) {
  // The view is recognised by its controller rather than by its own type, which is why this check
  // stands apart from tryPaint.
  auto controller = std::dynamic_pointer_cast<AlertController>(view.viewController());
  if (!controller) return false;
  const Rect b = view.bounds();
  // The dimming covers the whole view and must come before the box or sheet that lies on it.
  ctx.setFillColor(Rgba::black(0.4));
  ctx.fillRect(b);
  AlertContent a;
  a.title = controller->title();
  a.message = controller->message();
  for (size_t i = 0; i < controller->actions().size(); ++i) {
    const auto& action = controller->actions()[i];
    a.buttons.push_back(action->title());
    // If several actions have the same style, the last one's index is kept.
    if (action->style() == AlertAction::Style::Cancel) a.cancel = static_cast<long>(i);
    if (action->style() == AlertAction::Style::Destructive) a.destructive = static_cast<long>(i);
  }
  // The minimum height of 0 lets the box take just the height of its content.
  if (controller->preferredStyle() == AlertController::Style::Alert) drawAlertBox(ctx, a, b.center(), 0);
  else drawSheet(ctx, a, b);
  return true;
}

template <class T, class F>
bool tryPaint(const View& view, GraphicsContext& ctx, F paint) {
  // The cast also accepts derived classes, so a subclass of a built-in control gets that control's
  // painting.
  const T* v = dynamic_cast<const T*>(&view);
  if (!v) return false;
  paint(*v, ctx);
  // True means that the type was recognised, even if the painter had nothing to draw, as for an
  // empty label.
  return true;
}

}  // namespace

// The first match ends the search, so if one type derives from another in the list, the more
// specific one has to be tried first.
bool paintBuiltinView(const View& view, GraphicsContext& ctx) {
  if (tryPaint<Label>(view, ctx, paintLabel)) return true;
  if (tryPaint<TextField>(view, ctx, paintTextField)) return true;
  if (tryPaint<TextView>(view, ctx, paintTextView)) return true;
  if (tryPaint<ActivityIndicatorView>(view, ctx, paintActivityIndicator)) return true;
  if (tryPaint<Switch>(view, ctx, paintSwitch)) return true;
  if (tryPaint<Slider>(view, ctx, paintSlider)) return true;
  if (tryPaint<PageControl>(view, ctx, paintPageControl)) return true;
  if (tryPaint<SegmentedControl>(view, ctx, paintSegmentedControl)) return true;
  if (tryPaint<TabBarButton>(view, ctx, paintTabBarButton)) return true;
  if (tryPaint<NavigationBar>(view, ctx, [](const NavigationBar& bar, GraphicsContext& c) {
        paintBarBackground(bar, c, bar.barTintColor(), bar.barStyle() == NavigationBar::BarStyle::Black,
                           bar.backgroundImage(), false);
      }))
    return true;
  // A toolbar passes no image, so its look comes from colours alone.
  if (tryPaint<Toolbar>(view, ctx, [](const Toolbar& bar, GraphicsContext& c) {
        paintBarBackground(bar, c, bar.barTintColor(), bar.barStyle() == Toolbar::BarStyle::Black, nullptr, true);
      }))
    return true;
  if (tryPaint<TabBar>(view, ctx, [](const TabBar& bar, GraphicsContext& c) {
        paintBarBackground(bar, c, bar.barTintColor(), false, bar.backgroundImage(), true);
      }))
    return true;
  if (tryPaint<AlertView>(view, ctx, [](const AlertView& alert, GraphicsContext& c) {
        // The final -1 says that an alert view has no destructive button. Its own height is the
        // minimum for the box.
        AlertContent a{alert.title(), alert.message(), {}, alert.cancelButtonIndex(), -1};
        for (long i = 0; i < alert.numberOfButtons(); ++i) a.buttons.push_back(alert.buttonTitleAtIndex(i));
        drawAlertBox(c, a, alert.bounds().center(), alert.bounds().height());
      }))
    return true;
  if (tryPaint<ActionSheet>(view, ctx, [](const ActionSheet& sheet, GraphicsContext& c) {
        // An action sheet has no message, so the empty string leaves the title alone in the top
        // row.
        AlertContent a{sheet.title(), "", {}, sheet.cancelButtonIndex(), sheet.destructiveButtonIndex()};
        for (long i = 0; i < sheet.numberOfButtons(); ++i) a.buttons.push_back(sheet.buttonTitleAtIndex(i));
        drawSheet(c, a, sheet.bounds());
      }))
    return true;
  // Reached only when no type matched, and its false tells the caller that nothing was painted.
  return paintAlertControllerView(view, ctx);
}

}  // namespace platform::ui::render
