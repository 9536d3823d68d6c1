/*
 * Declares a control that keeps its per-state values in maps and its visible parts in views that
 * are created on demand. Changing a value, the control state or the tint leads to updateContent,
 * which refreshes those views. Geometry is separate: the virtual rectangle methods compute the
 * frames, and layoutSubviews applies them. Subclasses can therefore move the parts without
 * touching the content logic.
 */
#pragma once
// Buttons: a title, an image and a background image per state, placed in the
// content rectangle by the content, title and image edge insets.
#include <map>
#include <optional>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {

// RoundedRect has the same value as System, so the two cannot be told apart after construction.
// The types other than Custom take their default title colour from the tint.
enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd, RoundedRect = System };

class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = {});
  static std::shared_ptr<Button> buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }
  static std::shared_ptr<Button> initWithFrame(const Rect& frame) {
    return std::make_shared<Button>(ButtonType::Custom, frame);
  }
  ButtonType buttonType() const { return type_; }

  // Per state; a state without its own value shows the normal state's.
  void setTitle(std::optional<std::string> title, unsigned state);
  // Empty when neither the state nor its fallbacks have a title. For a state that includes
  // selected, the plain selected value is tried before the normal one.
  std::optional<std::string> titleForState(unsigned state) const;
  // Shown in place of the plain title whenever one is found for the current state, fallbacks
  // included.
  void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
  std::optional<AttributedString> attributedTitleForState(unsigned state) const;
  void setTitleColor(std::optional<Color> color, unsigned state);
  // Gives a colour even when none was set, derived from the button type and the tint.
  Color titleColorForState(unsigned state) const;
  void setTitleShadowColor(std::optional<Color> color, unsigned state);
  void setImage(std::shared_ptr<Image> image, unsigned state);
  std::shared_ptr<Image> imageForState(unsigned state) const;
  void setBackgroundImage(std::shared_ptr<Image> image, unsigned state);
  std::shared_ptr<Image> backgroundImageForState(unsigned state) const;

  std::optional<std::string> currentTitle() const { return titleForState(state()); }
  Color currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
  std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

  // Creates the label on the first call and adds it as a subview, so the result is not null and
  // asking for it changes the view tree. imageView works the same way.
  std::shared_ptr<Label> titleLabel();
  std::shared_ptr<ImageView> imageView();
  // The background image's view (created with the first background image).
  std::shared_ptr<ImageView> backgroundImageView() const { return backgroundView_; }

  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(EdgeInsets e);
  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(EdgeInsets e);
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(EdgeInsets e);
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool a) { adjustsImageWhenHighlighted_ = a; }
  bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool a) { adjustsImageWhenDisabled_ = a; }
  bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
  void setShowsTouchWhenHighlighted(bool s) { showsTouchWhenHighlighted_ = s; }

  // Layout hooks: the bounds go to the first two, and the content rectangle that results is passed
  // to the title and image ones. An override takes effect at the next layout pass.
  virtual Rect backgroundRectForBounds(const Rect& bounds) const;
  virtual Rect contentRectForBounds(const Rect& bounds) const;
  virtual Rect titleRectForContentRect(const Rect& contentRect) const;
  virtual Rect imageRectForContentRect(const Rect& contentRect) const;

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;
  // Default title colours are computed from the tint and then stored in the label, so a new tint
  // has to be pushed there again.
  void tintColorDidChange() override { updateContent(); }

 protected:
  void stateDidChange() override;

 private:
  void updateContent();
  // Returns a pointer into the given map, or null when no fallback matches. It is valid until that
  // entry is erased.
  template <class T>
  static const T* lookup(const std::map<unsigned, T>& m, unsigned state);
  Size titleSize() const;
  Size imageSize(const Rect& region) const;

  ButtonType type_;
  // Keys are exact combinations of control_state bits, with 0 for normal. Fallback happens when
  // reading, so a missing key means the state has no value of its own.
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, AttributedString> attributedTitles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, Color> titleShadowColors_;
  std::map<unsigned, std::shared_ptr<Image>> images_;
  std::map<unsigned, std::shared_ptr<Image>> backgroundImages_;
  // Null until a title is first set for the shown state or titleLabel is called; afterwards the
  // label is kept and hidden when not needed.
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<ImageView> backgroundView_;
  // Shrinks the content rectangle. The title and image insets below are then applied inside it,
  // each to its own part.
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
  bool adjustsImageWhenHighlighted_ = true;
  bool adjustsImageWhenDisabled_ = true;
  bool showsTouchWhenHighlighted_ = false;
};

}  // namespace platform::ui
