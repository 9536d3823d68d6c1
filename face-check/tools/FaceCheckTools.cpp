/*
 * Formats the request time, looks for emoji, measures text and builds the two navigation-bar
 * items. The emoji test walks the text by ICU's character boundaries and hands each range to a
 * classifier that works on UTF-16 units. Both bar items start from the same plain button and then
 * differ in title, font and insets, with a separate layout for systems before 7. Nothing is kept
 * between calls.
 */
#include "face-check/tools/FaceCheckTools.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ui = platform::ui;

std::string FaceCheckTools::getTime() {
  return platform::date::format(platform::clock::wallNow(), "yyyyMMddHHmmss", "GMT");
}

namespace {

// Judges one character, given as the half-open range [start, end) of UTF-16 units. At most its
// first two units are read, so whatever follows them has no influence on the answer.
bool isEmojiSequence(const icu::UnicodeString& s, int32_t start, int32_t end) {
  const char16_t u = s.charAt(start);
  const int32_t length = end - start;
  if (u >= 0xD800 && u <= 0xDBFF) {
    // Keeps the read of the second unit inside this character.
    if (length < 2) return false;
    const char16_t l = s.charAt(start + 1);
    // Joins the surrogate pair: U+1F600 is D83D DE00, so 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600,
    // which lies in the range. U+20000 is D840 DC00 and comes out above it.
    const int32_t code = (u - 0xD800) * 0x400 + (l - 0xDC00) + 0x10000;
    return code >= 0x1D000 && code <= 0x1F77F;
  }
  // Decides every longer character that does not start with a high surrogate, such as "1" followed
  // by U+20E3. The tables below are therefore reached only by characters of a single unit.
  if (length >= 2) return s.charAt(start + 1) == 0x20E3;
  if ((u >= 0x2100 && u <= 0x27FF) || (u >= 0x2B05 && u <= 0x2B07) || (u >= 0x2934 && u <= 0x2935) ||
      (u >= 0x3297 && u <= 0x3299))
    return true;
  switch (u) {
    case 0x00A9: case 0x00AE: case 0x303D: case 0x3030: case 0x2B55: case 0x2B1C: case 0x2B1B: case 0x2B50:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool FaceCheckTools::stringContainsEmoji(const std::string& text) {
  const icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // If ICU cannot supply the iterator, the text counts as having no emoji.
  if (U_FAILURE(status) || !characters) return false;
  // The iterator keeps a reference to the string, so `s` must stay unchanged and outlive it.
  characters->setText(s);
  int32_t start = characters->first();
  // Each boundary ends one character and starts the next. Empty text gives DONE at once and so
  // false.
  for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; start = end, end = characters->next())
    if (isEmojiSequence(s, start, end)) return true;
  return false;
}

ui::Size FaceCheckTools::getTextSizeWithString(const std::optional<std::string>& text, const ui::Font& font, ui::Size size) {
  if (!text) return {};
  return ui::sizeWithFont(*text, font, size, ui::LineBreakMode::TruncatingTail);
}

namespace {

std::shared_ptr<ui::Button> barButton(const std::string& imageName, const void* target, ui::Control::Action action) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  // An empty name leaves the image unset, which gives a right item with a title alone.
  if (!imageName.empty()) button->setImage(ui::Image::imageNamed(imageName), ui::control_state::kNormal);
  button->addTarget(target, std::move(action), ui::control_event::kTouchUpInside);
  return button;
}

bool beforeSystem7() { return platform::DeviceProfile::current().systemVersionNumber() < 7; }

}  // namespace

std::shared_ptr<ui::BarButtonItem> FaceCheckTools::createRightBarButtonItem(const std::string& title, const void* target,
                                                                            ui::Control::Action action,
                                                                            const std::string& imageName) {
  auto button = barButton(imageName, target, std::move(action));
  button->setTitle(title, ui::control_state::kNormal);
  button->setAccessibilityLabel(title);
  button->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
  button->setTitleColor(ui::Color{55 / 255.0, 203 / 255.0, 253 / 255.0, 1}, ui::control_state::kNormal);
  button->setTitleColor(ui::Color::lightGray(), ui::control_state::kHighlighted);
  button->setTitleColor(ui::Color{1, 1, 1, 0.6}, ui::control_state::kDisabled);
  button->sizeToFit();
  if (beforeSystem7()) {
    // Must follow sizeToFit, because it widens the fitted frame by 10 points on each side: a
    // button 40 wide at x = 0 becomes 60 wide at x = -10, with the same centre.
    ui::Rect frame = button->frame();
    button->setFrame(ui::Rect(frame.origin.x - 10, frame.origin.y, frame.size.width + 20, frame.size.height));
  }
  return ui::BarButtonItem::initWithCustomView(button);
}

std::shared_ptr<ui::BarButtonItem> FaceCheckTools::createLeftBarButtonItem(const std::string& title, const void* target,
                                                                           ui::Control::Action action,
                                                                           const std::string& imageName) {
  (void)title;  // the back item shows no title
  auto button = barButton(imageName.empty() ? "hd_back" : imageName, target, std::move(action));
  // With the title dropped, this fixed label is what a screen reader has to announce.
  button->setAccessibilityLabel("返回");
  button->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
  button->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
  button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  button->setTitleColor(ui::Color::white(), ui::control_state::kNormal);
  button->setTitleColor(ui::Color::lightGray(), ui::control_state::kHighlighted);
  button->setTitleColor(ui::Color{1, 1, 1, 0.6}, ui::control_state::kDisabled);
  button->sizeToFit();
  if (beforeSystem7()) {
    button->setImageEdgeInsets(ui::EdgeInsets{});
  } else {
    // The negative left inset extends the image and title areas 10 points past the button's left
    // edge.
    button->setImageEdgeInsets(ui::EdgeInsets{0, -10, 0, 0});
    button->setTitleEdgeInsets(ui::EdgeInsets{0, -10, 0, 0});
  }
  return ui::BarButtonItem::initWithCustomView(button);
}
