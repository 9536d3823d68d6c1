/*
 * Runs the editing sessions of a one-line field and a scrolling text view. A session opens in
 * becomeFirstResponder and closes in resignFirstResponder; editing_ marks it, and edits are
 * refused outside it. Typing and deleting funnel into replaceRange, which asks the delegate,
 * splices the text in UTF-16 units and then reports the change. Text set by the program skips the
 * delegate's questions. The view also keeps a selection and a content height, both of which have
 * to follow the text.
 */
#include "platform/ui/TextInput.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {
// Replaces the UTF-16 range of a text; the range is clamped to it.
std::string replaced(const std::string& text, TextRange r, const std::string& with) {
  // Both ends are clamped separately: "hello" with {3, 10} and "p" gives loc 3, end 5 and "help".
  // A location past the end turns the call into an append.
  size_t len = text::utf16Length(text);
  size_t loc = std::min(r.location, len);
  size_t end = std::min(len, loc + r.length);
  return text::utf16SubstringTo(text, loc) + with + text::utf16SubstringFrom(text, end);
}
}  // namespace

// ---- text field ----

TextField::TextField(const Rect& frame) : Control(frame) {
  setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

void TextField::setText(const std::string& text) { text_ = text; }

void TextField::setLeftView(std::shared_ptr<View> v) {
  // The old view leaves the hierarchy before its pointer is overwritten; passing null just removes
  // it.
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(v);
  if (leftView_) addSubview(leftView_);
}

void TextField::setRightView(std::shared_ptr<View> v) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(v);
  if (rightView_) addSubview(rightView_);
}

std::string TextField::displayedText() const {
  // One bullet per UTF-16 unit, so a character stored as a surrogate pair shows as two.
  if (!traits_.secureTextEntry) return text_;
  std::string out;
  for (size_t i = 0; i < text::utf16Length(text_); ++i) out += "\u2022";
  return out;
}

bool TextField::becomeFirstResponder() {
  // A second call while editing succeeds without new questions, events or notifications.
  if (editing_) return true;
  // Holds a reference for the whole call, since a delegate or action target may drop the last
  // other one.
  auto self = sharedAs<TextField>();
  if (!canBecomeFirstResponder() || !window()) return false;
  // No answer counts as yes. The question comes before the base class takes first responder, so a
  // refusal leaves nothing to undo.
  if (auto d = delegate())
    if (!d->textFieldShouldBeginEditing(*this).value_or(true)) return false;
  if (!Control::becomeFirstResponder()) return false;
  // Set ahead of the callbacks, so that a delegate told of the start can already edit through
  // replaceRange.
  editing_ = true;
  // Emptied directly: textFieldShouldClear is not asked and no change event goes out.
  if (clearsOnBeginEditing_) text_.clear();
  NotificationCenter::defaultCenter().post(kKeyboardWillShowNotification, nullptr);
  NotificationCenter::defaultCenter().post(kKeyboardDidShowNotification, nullptr);
  if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(control_event::kEditingDidBegin);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, this);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!editing_) return Control::resignFirstResponder();
  auto self = sharedAs<TextField>();
  // A forced end cannot be vetoed, so the delegate is not asked, but it still hears that editing
  // ended.
  bool forced = !isFirstResponder();  // the window already let go (endEditing with force)
  if (!forced)
    if (auto d = delegate())
      if (!d->textFieldShouldEndEditing(*this).value_or(true)) return false;
  Control::resignFirstResponder();
  // Cleared before the callbacks: isEditing() is false inside them, and a nested resign takes the
  // early path above instead of ending the session twice.
  editing_ = false;
  if (auto d = delegate()) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(control_event::kEditingDidEnd);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, this);
  NotificationCenter::defaultCenter().post(kKeyboardWillHideNotification, nullptr);
  NotificationCenter::defaultCenter().post(kKeyboardDidHideNotification, nullptr);
  return true;
}

bool TextField::replaceRange(TextRange range, const std::string& replacement) {
  if (!editing_) return false;
  auto self = sharedAs<TextField>();
  // The delegate gets the range as passed, not yet clamped, while text() still holds the old text.
  if (auto d = delegate())
    if (!d->shouldChangeCharactersInRange(*this, range, replacement).value_or(true)) return false;
  // Reads text_ after the delegate has answered, so a setText made during the question is what
  // gets spliced.
  text_ = replaced(text_, range, replacement);
  sendActionsForControlEvents(control_event::kEditingChanged);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
  return true;
}

bool TextField::insertText(const std::string& text) {
  // The field keeps no caret: for "ab" the range is {2, 0}, an append.
  return replaceRange(TextRange{text::utf16Length(text_), 0}, text);
}

bool TextField::deleteBackward() {
  size_t len = text::utf16Length(text_);
  // Nothing to delete, so the delegate is not asked; the test also keeps len - 1 from wrapping
  // around.
  if (len == 0) return false;
  return replaceRange(TextRange{len - 1, 1}, "");
}

bool TextField::clearText() {
  if (!editing_) return false;
  auto self = sharedAs<TextField>();
  // Asks its own question rather than shouldChangeCharactersInRange, yet reports the same change
  // as replaceRange, even if the text was already empty.
  if (auto d = delegate())
    if (!d->textFieldShouldClear(*this).value_or(true)) return false;
  text_.clear();
  sendActionsForControlEvents(control_event::kEditingChanged);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
  return true;
}

void TextField::returnKey() {
  if (!editing_) return;
  auto self = sharedAs<TextField>();
  if (auto d = delegate())
    if (!d->textFieldShouldReturn(*this).value_or(true)) return;
  // The session stays open here; a delegate or target that wants it closed calls
  // resignFirstResponder.
  sendActionsForControlEvents(control_event::kEditingDidEndOnExit);
}

void TextField::endTrackingWithTouch(const Touch* touch, const Event* event) {
  // Editing starts when the finger lifts inside the field; a null touch or a release outside does
  // nothing.
  if (touch && pointInside(touch->locationInView(this), event)) becomeFirstResponder();
}

// ---- text view ----

TextView::TextView(const Rect& frame) : ScrollView(frame) {
  setBackgroundColor(Color::white());
  setAlwaysBounceVertical(false);
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> d) {
  textDelegate_ = d;
  // The base class takes a pointer to its own delegate type, so d is locked and converted; an
  // expired d gives it an empty one.
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TextView::setText(const std::string& text) {
  text_ = text;
  // Puts the caret at the end, as the old selection may lie outside the new text.
  selection_ = TextRange{text::utf16Length(text_), 0};
  updateContentSize();
}

void TextView::setFont(const Font& f) {
  font_ = f;
  updateContentSize();
}

void TextView::setTextContainerInset(EdgeInsets e) {
  inset_ = e;
  updateContentSize();
}

void TextView::setSelectedRange(TextRange r) {
  size_t len = text::utf16Length(text_);
  // Location first, because the room for length depends on it: with 5 units, {3, 10} becomes {3,
  // 2} and {9, 1} becomes {5, 0}.
  r.location = std::min(r.location, len);
  r.length = std::min(r.length, len - r.location);
  selection_ = r;
  if (auto d = textDelegate()) d->textViewDidChangeSelection(*this);
}

void TextView::updateContentSize() {
  // With no side insets, a width of 320 wraps the text at 310.
  double w = bounds().width() - inset_.left - inset_.right - 10;
  // Empty text is measured as a space, so the content keeps the height of a line. The lower bound
  // keeps the wrapping width positive in a view narrower than its insets.
  Size s = sizeWithFont(text_.empty() ? " " : text_, font_, Size{std::max(1.0, w), 0});
  setContentSize(Size{bounds().width(), s.height + inset_.top + inset_.bottom});
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // The content width records the width last wrapped at. Only a change of width measures again,
  // and the next pass finds the two equal.
  if (contentSize().width != bounds().width()) updateContentSize();
}

bool TextView::becomeFirstResponder() {
  if (editing_) return true;
  auto self = sharedAs<TextView>();
  // A read-only view can take first responder, but opens no session: editing_ stays false and no
  // keyboard notifications are posted.
  if (!editable_) return ScrollView::becomeFirstResponder();
  if (!window()) return false;
  if (auto d = textDelegate())
    if (!d->textViewShouldBeginEditing(*this).value_or(true)) return false;
  if (!ScrollView::becomeFirstResponder()) return false;
  editing_ = true;
  NotificationCenter::defaultCenter().post(kKeyboardWillShowNotification, nullptr);
  NotificationCenter::defaultCenter().post(kKeyboardDidShowNotification, nullptr);
  if (auto d = textDelegate()) d->textViewDidBeginEditing(*this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (!editing_) return ScrollView::resignFirstResponder();
  auto self = sharedAs<TextView>();
  // As in the field, losing first responder while still editing means the delegate can no longer
  // refuse.
  bool forced = !isFirstResponder();
  if (!forced)
    if (auto d = textDelegate())
      if (!d->textViewShouldEndEditing(*this).value_or(true)) return false;
  ScrollView::resignFirstResponder();
  editing_ = false;
  if (auto d = textDelegate()) d->textViewDidEndEditing(*this);
  NotificationCenter::defaultCenter().post(kKeyboardWillHideNotification, nullptr);
  NotificationCenter::defaultCenter().post(kKeyboardDidHideNotification, nullptr);
  return true;
}

bool TextView::replaceRange(TextRange range, const std::string& replacement) {
  if (!editing_) return false;
  auto self = sharedAs<TextView>();
  if (auto d = textDelegate())
    if (!d->shouldChangeTextInRange(*this, range, replacement).value_or(true)) return false;
  text_ = replaced(text_, range, replacement);
  // The caret goes behind the new text: "hello" with {1, 3} and "ipp" becomes "hippo", caret 1 + 3
  // = 4.
  selection_ = TextRange{std::min(range.location, text::utf16Length(text_)) + text::utf16Length(replacement), 0};
  // Needed when the location was past the end: {9, 0} and "de" on "abc" gives 5 + 2 = 7, cut back
  // to 5.
  selection_.location = std::min(selection_.location, text::utf16Length(text_));
  // Done before the callbacks, so they see a content size that fits the new text.
  updateContentSize();
  if (auto d = textDelegate()) d->textViewDidChange(*this);
  NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, this);
  return true;
}

bool TextView::insertText(const std::string& text) { return replaceRange(selection_, text); }

bool TextView::deleteBackward() {
  if (selection_.length > 0) return replaceRange(selection_, "");
  // At the start there is nothing to delete, and location - 1 would wrap around.
  if (selection_.location == 0) return false;
  return replaceRange(TextRange{selection_.location - 1, 1}, "");
}

void TextView::touchesEnded(const TouchSet& touches, const Event* event) {
  // Harmless on repeated taps, as an open session returns early; a view that is only selectable
  // takes the read-only path.
  if (editable_ || selectable_) becomeFirstResponder();
  ScrollView::touchesEnded(touches, event);
}

}  // namespace platform::ui
