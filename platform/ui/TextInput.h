/*
 * Declares the two text inputs, their delegates and the notification names they post. The field is
 * a Control and reports edits to action targets as well as to its delegate; the view is a
 * ScrollView and reports to its delegate and, for text changes, by notification. Both hold the
 * delegate weakly and keep their own editing flag, which gates typing. Most setters only store a
 * value, but the view's text, font and inset setters also measure its content again.
 */
#pragma once
// Text entry: a one-line text field and a scrolling text view. There is no
// keyboard: a test (or the driver) types through insertText, deleteBackward
// and returnKey, which ask the delegate as the keyboard would. Ranges count
// UTF-16 units, as on the platform.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad,
                          EmailAddress, DecimalPad, Twitter, WebSearch };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class AutocorrectionType { Default, No, Yes };

// Observers match on these strings, so they must stay equal to the platform's own names. The text
// notifications carry the field or view as their object.
inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
// Posted by both the field and the view, with a null object. On start they precede the delegate's
// did-begin call; on end they follow its did-end call.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

// A half-open range: {2, 3} covers units 2, 3 and 4, and a length of 0 is a caret. It may reach
// past the text; the editing methods clamp it when they apply it.
struct TextRange {
  size_t location = 0;
  size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

class TextField;

// Each method has a default, so a delegate overrides just what it needs. The questions return
// nullopt for no opinion, which the field reads as yes; an explicit false is what blocks. The
// field does not own its delegate, so something else must keep it alive.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // Asked while isEditing() is still false and the old text is in place.
  virtual std::optional<bool> textFieldShouldBeginEditing(TextField&) { return std::nullopt; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  // Skipped when the window has already taken first responder away, so cleanup belongs in
  // textFieldDidEndEditing, which runs either way.
  virtual std::optional<bool> textFieldShouldEndEditing(TextField&) { return std::nullopt; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // Asked before the change: range refers to the current text and is not clamped. An insertion has
  // length 0, a deletion an empty replacement.
  virtual std::optional<bool> shouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
    (void)range;
    (void)replacement;
    return std::nullopt;
  }
  // Asked by clearText; the clearing done by clearsOnBeginEditing does not ask.
  virtual std::optional<bool> textFieldShouldClear(TextField&) { return std::nullopt; }
  // Returning false holds back the did-end-on-exit event. Neither answer closes the session.
  virtual std::optional<bool> textFieldShouldReturn(TextField&) { return std::nullopt; }
};

// Keyboard settings shared by the text field and the text view.
struct TextInputTraits {
  KeyboardType keyboardType = KeyboardType::Default;
  ReturnKeyType returnKeyType = ReturnKeyType::Default;
  // Unlike the other enum settings, this does not start at its enum's first value: a
  // value-initialised AutocapitalizationType would be None.
  AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
  AutocorrectionType autocorrectionType = AutocorrectionType::Default;
  // Changes what the field's displayedText returns; text() still gives the plain text.
  bool secureTextEntry = false;
  bool enablesReturnKeyAutomatically = false;
};

// A one-line field whose text can be set by the program at any time but typed into only during an
// editing session. Its owner should hold it in a shared_ptr, since the editing methods take a
// shared reference to themselves before calling out.
class TextField : public Control {
 public:
  enum class BorderStyle { None, Line, Bezel, RoundedRect };
  enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

  explicit TextField(const Rect& frame = {});
  static std::shared_ptr<TextField> initWithFrame(const Rect& frame) { return std::make_shared<TextField>(frame); }

  const std::string& text() const { return text_; }
  // By the program: no delegate questions, no change events.
  void setText(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p) { placeholder_ = p; }
  const Font& font() const { return font_; }
  void setFont(const Font& f) { font_ = f; }
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  BorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(BorderStyle b) { borderStyle_ = b; }
  ViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(ViewMode m) { clearButtonMode_ = m; }
  // When set, each new session starts with empty text.
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool c) { clearsOnBeginEditing_ = c; }
  std::shared_ptr<View> leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> v);
  ViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(ViewMode m) { leftViewMode_ = m; }
  std::shared_ptr<View> rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> v);
  ViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(ViewMode m) { rightViewMode_ = m; }
  // Hands out the stored traits themselves, so a write through the reference takes effect without
  // a setter.
  TextInputTraits& traits() { return traits_; }
  bool isSecureTextEntry() const { return traits_.secureTextEntry; }
  void setSecureTextEntry(bool s) { traits_.secureTextEntry = s; }
  KeyboardType keyboardType() const { return traits_.keyboardType; }
  void setKeyboardType(KeyboardType k) { traits_.keyboardType = k; }
  ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
  void setReturnKeyType(ReturnKeyType r) { traits_.returnKeyType = r; }
  // The characters shown: bullets for secure entry.
  std::string displayedText() const;

  // Null once the delegate is gone. The returned pointer keeps it alive while the caller uses it,
  // so hold on to it for the length of a call.
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }
  bool isEditing() const { return editing_; }

  // ---- typing (the keyboard's side) ----
  // Replaces the selection (the end of the text) when the delegate agrees.
  bool insertText(const std::string& text);
  // Removes the last UTF-16 unit. False means no session, empty text or a refusal by the delegate.
  bool deleteBackward();
  // The common path of typing and deleting. False means that nothing was changed and no event was
  // sent.
  bool replaceRange(TextRange range, const std::string& replacement);
  bool clearText();
  // The return key: asks textFieldShouldReturn and sends editing-did-end-on-exit.
  void returnKey();

  // A disabled field cannot start editing, whether by touch or by call.
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void endTrackingWithTouch(const Touch* touch, const Event* event) override;

 private:
  std::string text_;
  std::string placeholder_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  BorderStyle borderStyle_ = BorderStyle::None;
  ViewMode clearButtonMode_ = ViewMode::Never;
  bool clearsOnBeginEditing_ = false;
  std::shared_ptr<View> leftView_;
  ViewMode leftViewMode_ = ViewMode::Never;
  std::shared_ptr<View> rightView_;
  ViewMode rightViewMode_ = ViewMode::Never;
  TextInputTraits traits_;
  std::weak_ptr<TextFieldDelegate> delegate_;
  // Kept apart from isFirstResponder(): when the window lets go first, the two differ, and
  // resignFirstResponder recognises a forced end by that.
  bool editing_ = false;
};

class TextView;

// Extends the scroll delegate so that one object can answer for both the text and the scrolling.
class TextViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<bool> textViewShouldBeginEditing(TextView&) { return std::nullopt; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual std::optional<bool> textViewShouldEndEditing(TextView&) { return std::nullopt; }
  virtual void textViewDidEndEditing(TextView&) {}
  // Same contract as the field's question: the text is still the old one, the range is unclamped,
  // and nullopt allows the change.
  virtual std::optional<bool> shouldChangeTextInRange(TextView&, TextRange range, const std::string& replacement) {
    (void)range;
    (void)replacement;
    return std::nullopt;
  }
  // Follows an edit made through replaceRange, with text, caret and content size already updated;
  // setText does not call it.
  virtual void textViewDidChange(TextView&) {}
  // Sent by setSelectedRange, even if the range stays the same.
  virtual void textViewDidChangeSelection(TextView&) {}
};

// Multi-line text that scrolls vertically. Unlike the field it has a selection, which typing
// replaces and deleting removes.
class TextView : public ScrollView {
 public:
  explicit TextView(const Rect& frame = {});
  static std::shared_ptr<TextView> initWithFrame(const Rect& frame) { return std::make_shared<TextView>(frame); }
  const std::string& text() const { return text_; }
  // Moves the caret to the end and measures again, without asking or telling the delegate.
  void setText(const std::string& text);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  bool isEditable() const { return editable_; }
  void setEditable(bool e) { editable_ = e; }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool s) { selectable_ = s; }
  EdgeInsets textContainerInset() const { return inset_; }
  void setTextContainerInset(EdgeInsets e);
  TextRange selectedRange() const { return selection_; }
  // Clamps the range to the text before storing it.
  void setSelectedRange(TextRange r);
  TextInputTraits& traits() { return traits_; }
  std::shared_ptr<TextViewDelegate> textDelegate() const { return textDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<TextViewDelegate> d);
  bool isEditing() const { return editing_; }

  bool insertText(const std::string& text);
  bool deleteBackward();
  bool replaceRange(TextRange range, const std::string& replacement);

  // Selectable text can take first responder even when it is not editable, though no editing
  // session opens then.
  bool canBecomeFirstResponder() const override { return editable_ || selectable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void layoutSubviews() override;

 private:
  // Has to run after every change to the text, font, inset or width, or the scrollable height no
  // longer fits the text.
  void updateContentSize();
  std::string text_;
  Font font_ = Font::systemFontOfSize(12);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool editable_ = true;
  bool selectable_ = true;
  EdgeInsets inset_{8, 0, 8, 0};
  // Stays within text_: whatever changes the text must also reset or clamp it.
  TextRange selection_;
  TextInputTraits traits_;
  std::weak_ptr<TextViewDelegate> textDelegate_;
  bool editing_ = false;
};

}  // namespace platform::ui
