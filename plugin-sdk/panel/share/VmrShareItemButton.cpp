/*
 * Builds a share button in one pass: the label's metrics are read from the screen, both icons are
 * requested from the bundle, and the label is placed under the icon area. The icon requests finish
 * on their own, so a button can be returned and shown before its images are there. Metrics are
 * read once at creation, and a later change of screen width does not move the label.
 */
#include "plugin-sdk/panel/share/VmrShareItemButton.h"

#include "platform/ui/Screen.h"
#include "plugin-sdk/core/tools/VmrTools.h"

using platform::ui::Rect;

VmrShareItemButton::VmrShareItemButton(const Rect& frame) : Button(platform::ui::ButtonType::Custom, frame) {}

VmrShareItemButton::LabelMetrics VmrShareItemButton::labelMetrics() {
  const double width = platform::ui::Screen::mainScreen().bounds().size.width;
  if (width > 735) return {26, 16};
  if (width == 320) return {20, 12};
  if (width == 375) return {23, 14};
  return {26, 16};
}

std::shared_ptr<VmrShareItemButton> VmrShareItemButton::initWithFrame(const Rect& frame, const std::string& withTitle,
                                                                      const std::string& withImage,
                                                                      const std::string& andDisableImage) {
  auto button = std::make_shared<VmrShareItemButton>(frame);
  const LabelMetrics metrics = labelMetrics();
  // The image callbacks hold the button weakly, so a pending load does not keep a discarded button
  // alive.
  std::weak_ptr<VmrShareItemButton> weak = button;
  const struct {
    const std::string& name;
    unsigned state;
  } icons[] = {{withImage, platform::ui::control_state::kNormal},
               {andDisableImage, platform::ui::control_state::kDisabled}};
  for (const auto& icon : icons) {
    // The state is copied into the callback because the array lives only until this function
    // returns, and the image may arrive after that.
    VmrTools::imageFromBundle(icon.name, [weak, state = icon.state](std::shared_ptr<platform::ui::Image> image) {
      if (auto strong = weak.lock(); strong && image) strong->setImage(image, state);
    });
  }
  // The bottom inset keeps the icon off the label: a 60 by 86 button with a label of 26 leaves 60
  // by 60 for the image.
  button->setImageEdgeInsets({0, 0, metrics.height, 0});
  const double width = frame.size.width;
  // On a 375 point screen the panel's buttons are 64 by 89, so the label runs from y = 64 to 87
  // and fits inside.
  button->nameLabel_ = platform::ui::Label::initWithFrame(Rect{0, width, width, metrics.height});
  button->nameLabel_->setText(withTitle);
  button->nameLabel_->setFont(platform::ui::Font::systemFontOfSize(metrics.fontSize));
  button->nameLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
  button->nameLabel_->setTextColor(platform::ui::Color::black());
  button->addSubview(button->nameLabel_);
  return button;
}
