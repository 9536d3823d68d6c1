/*
 * Resolves what a button shows for its current control state and lays it out. The content setters
 * change a per-state map and call updateContent, which looks up the values for state() and pushes
 * them into a label and image views created on first need. It then asks for layout, where
 * layoutSubviews derives the content rectangle and places background, image and title. Image and
 * title are measured as one row, so both rectangle methods must arrive at the same total width.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace platform::ui {

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {
  setOpaque(false);
  if (type == ButtonType::DetailDisclosure || type == ButtonType::InfoLight || type == ButtonType::InfoDark ||
      type == ButtonType::ContactAdd) {
    // A caller's own size wins; the 22 by 22 default applies just when the frame came with a zero
    // size.
    if (frame.size == Size{}) setFrame(Rect(frame.origin, Size{22, 22}));
  }
}

// Tries the exact state bits, then selected alone, then normal. With values for normal (0) and
// selected (4), state 5 (highlighted and selected) misses on 5 and returns the value for 4, while
// state 1 returns the one for 0. The pointer refers into the map, so callers copy the value before
// the map can change.
template <class T>
const T* Button::lookup(const std::map<unsigned, T>& m, unsigned state) {
  auto it = m.find(state);
  if (it != m.end()) return &it->second;
  // Highlighted while selected falls back to selected, then to normal.
  if (state & control_state::kSelected) {
    it = m.find(control_state::kSelected);
    if (it != m.end()) return &it->second;
  }
  it = m.find(control_state::kNormal);
  return it != m.end() ? &it->second : nullptr;
}

// No value erases the entry, so the state falls back again. An empty string is stored as a value
// of its own and masks the normal title.
void Button::setTitle(std::optional<std::string> title, unsigned state) {
  if (title) titles_[state] = *title;
  else titles_.erase(state);
  updateContent();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
  if (auto* t = lookup(titles_, state)) return *t;
  return std::nullopt;
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
  if (title) attributedTitles_[state] = *title;
  else attributedTitles_.erase(state);
  updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
  if (auto* t = lookup(attributedTitles_, state)) return *t;
  return std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  if (color) titleColors_[state] = *color;
  else titleColors_.erase(state);
  updateContent();
}

// An exact entry wins for every button type. Without one, types other than Custom use a fixed grey
// when disabled and a fifth of the normal colour's alpha when highlighted, before the usual
// fallback is tried. So a colour set just for normal does not show on a disabled System button.
Color Button::titleColorForState(unsigned state) const {
  auto it = titleColors_.find(state);
  if (it != titleColors_.end()) return it->second;
  bool system = type_ != ButtonType::Custom;
  if (system) {
    if (state & control_state::kDisabled) return Color::colorWithWhite(0.56, 1);
    if (state & control_state::kHighlighted) {
      if (auto* c = lookup(titleColors_, control_state::kNormal)) return c->withAlpha(c->a * 0.2);
      return tintColor().withAlpha(0.2);
    }
  }
  if (auto* c = lookup(titleColors_, state)) return *c;
  // With no colour stored for the state or its fallbacks, Custom buttons use white and the others
  // follow the tint.
  return system ? tintColor() : Color::white();
}

void Button::setTitleShadowColor(std::optional<Color> color, unsigned state) {
  if (color) titleShadowColors_[state] = *color;
  else titleShadowColors_.erase(state);
  updateContent();
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
  if (image) images_[state] = std::move(image);
  else images_.erase(state);
  updateContent();
}

std::shared_ptr<Image> Button::imageForState(unsigned state) const {
  if (auto* i = lookup(images_, state)) return *i;
  return nullptr;
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
  if (image) backgroundImages_[state] = std::move(image);
  else backgroundImages_.erase(state);
  updateContent();
}

std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const {
  if (auto* i = lookup(backgroundImages_, state)) return *i;
  return nullptr;
}

std::shared_ptr<Label> Button::titleLabel() {
  if (!titleLabel_) {
    // The member is set before updateContent runs below. That call then finds the label and does
    // not come back here, which would otherwise recurse.
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFontOfSize(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
    updateContent();
  }
  return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::Center);
    // Index 1 keeps the image above the background view, which sits at index 0.
    insertSubview(imageView_, backgroundView_ ? 1 : 0);
    updateContent();
  }
  return imageView_;
}

void Button::setContentEdgeInsets(EdgeInsets e) {
  contentInsets_ = e;
  setNeedsLayout();
}
void Button::setTitleEdgeInsets(EdgeInsets e) {
  titleInsets_ = e;
  setNeedsLayout();
}
void Button::setImageEdgeInsets(EdgeInsets e) {
  imageInsets_ = e;
  setNeedsLayout();
}

void Button::stateDidChange() {
  updateContent();
  Control::stateDidChange();
}

void Button::updateContent() {
  unsigned s = state();
  auto attributed = attributedTitleForState(s);
  auto title = titleForState(s);
  // An existing label is updated even without a title, since it must be cleared and hidden when
  // the state loses its text.
  if (attributed || title || titleLabel_) {
    auto label = titleLabel_ ? titleLabel_ : titleLabel();
    // An attributed title takes precedence over a plain one, even when the plain one was set for
    // this exact state and the attributed one came from a fallback.
    if (attributed) label->setAttributedText(*attributed);
    else label->setText(title.value_or(""));
    label->setTextColor(titleColorForState(s));
    label->setHidden(!attributed && !title);
  }
  auto image = imageForState(s);
  if (image || imageView_) {
    auto iv = imageView_ ? imageView_ : imageView();
    iv->setImage(image);
    iv->setHidden(!image);
  }
  auto bg = backgroundImageForState(s);
  if (bg && !backgroundView_) {
    backgroundView_ = std::make_shared<ImageView>();
    // The background may arrive after the label and image, so it is put at the bottom explicitly.
    insertSubview(backgroundView_, 0);
  }
  if (backgroundView_) {
    backgroundView_->setImage(bg);
    backgroundView_->setHidden(!bg);
  }
  setNeedsLayout();
}

Rect Button::backgroundRectForBounds(const Rect& b) const { return b; }
Rect Button::contentRectForBounds(const Rect& b) const { return b.inset(contentInsets_); }

// A missing, hidden or empty label takes no room, which lets the image be aligned on its own.
Size Button::titleSize() const {
  if (!titleLabel_ || titleLabel_->isHidden() || titleLabel_->text().empty()) return {};
  return titleLabel_->sizeThatFits(Size{});
}

// The image is cut down to the region in each direction separately, so its proportions may change.
// A region made negative by large insets counts as zero.
Size Button::imageSize(const Rect& region) const {
  auto img = imageForState(state());
  if (!img) return {};
  Size s = img->size();
  return {std::min(s.width, std::max(0.0, region.width())), std::min(s.height, std::max(0.0, region.height()))};
}

namespace {
// Here total is the width of image plus title, and offset is where the part starts within that
// row. In a region 100 wide at x 0, with an image of 20 and a title of 40, centring starts the row
// at (100 - 60) / 2 = 20. The image (offset 0) lands at 20 and the title (offset 20) at 40.
double placeX(ContentHorizontalAlignment a, const Rect& region, double total, double offset) {
  switch (a) {
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill: return region.x() + offset;
    case ContentHorizontalAlignment::Right: return region.x() + region.width() - total + offset;
    case ContentHorizontalAlignment::Center: break;
  }
  return region.x() + (region.width() - total) / 2 + offset;
}
double placeY(ContentVerticalAlignment a, const Rect& region, double h) {
  switch (a) {
    case ContentVerticalAlignment::Top:
    case ContentVerticalAlignment::Fill: return region.y();
    case ContentVerticalAlignment::Bottom: return region.y() + region.height() - h;
    case ContentVerticalAlignment::Center: break;
  }
  return region.y() + (region.height() - h) / 2;
}
}  // namespace

Rect Button::imageRectForContentRect(const Rect& cr) const {
  Rect region = cr.inset(imageInsets_);
  Size is = imageSize(region);
  // Without an image the frame collapses to a point at the centre of the region.
  if (is.width == 0 && is.height == 0) return Rect(region.midX(), region.midY(), 0, 0);
  Size ts = titleSize();
  double total = is.width + ts.width;
  double x = placeX(contentHorizontalAlignment(), region, total, 0);
  double h = contentVerticalAlignment() == ContentVerticalAlignment::Fill ? region.height() : is.height;
  // Horizontal fill stretches the image just when there is no title to share the row.
  double w = contentHorizontalAlignment() == ContentHorizontalAlignment::Fill && ts.width == 0 ? region.width() : is.width;
  return Rect(x, placeY(contentVerticalAlignment(), region, h), w, h);
}

Rect Button::titleRectForContentRect(const Rect& cr) const {
  Rect region = cr.inset(titleInsets_);
  Size ts = titleSize();
  if (ts.width == 0 && ts.height == 0) return Rect(region.midX(), region.midY(), 0, 0);
  // The image is measured in its own inset region, as in imageRectForContentRect; using the
  // title's region could give another total and make the two overlap or drift apart.
  Size is = imageSize(cr.inset(imageInsets_));
  double total = is.width + ts.width;
  // The title is aligned in its own region, so insets shift it independently of the image. When
  // centred, a left title inset of 10 moves it by 5, because the region also gets 10 narrower.
  double x = placeX(contentHorizontalAlignment(), region, total, is.width);
  if (contentHorizontalAlignment() == ContentHorizontalAlignment::Right) x = region.x() + region.width() - ts.width;
  // The title ends at the region's right edge. In a region 50 wide, an image of 20 and a centred
  // title of 40 put x at -5 + 20 = 15, leaving 35 for the title.
  double w = std::max(0.0, std::min(ts.width, region.x() + region.width() - x));
  if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill) w = std::max(0.0, region.x() + region.width() - x);
  double h = contentVerticalAlignment() == ContentVerticalAlignment::Fill ? region.height() : std::min(ts.height, std::max(0.0, region.height()));
  return Rect(x, placeY(contentVerticalAlignment(), region, h), w, h);
}

void Button::layoutSubviews() {
  Rect b = bounds();
  Rect cr = contentRectForBounds(b);
  if (backgroundView_) backgroundView_->setFrame(backgroundRectForBounds(b));
  if (imageView_) imageView_->setFrame(imageRectForContentRect(cr));
  if (titleLabel_) titleLabel_->setFrame(titleRectForContentRect(cr));
}

// Ignores the offered size. Title and image insets are not counted, and the image enters at its
// full size. A 40 by 18 title beside a 20 by 20 image, with content insets of 10 left and right,
// gives 80 by 20; a System button raises that height to 30.
Size Button::sizeThatFits(Size) const {
  Size ts = titleSize();
  auto img = imageForState(state());
  Size is = img ? img->size() : Size{};
  Size s{ts.width + is.width + contentInsets_.left + contentInsets_.right,
         std::max(ts.height, is.height) + contentInsets_.top + contentInsets_.bottom};
  if (auto bg = backgroundImageForState(state())) {
    s.width = std::max(s.width, bg->size().width);
    s.height = std::max(s.height, bg->size().height);
  }
  if (type_ == ButtonType::System && s.height < 30 && ts.height > 0) s.height = 30;
  return s;
}

}  // namespace platform::ui
