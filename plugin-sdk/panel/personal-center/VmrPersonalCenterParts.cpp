/*
 * Gives the personal-centre views their picture views and labels with one common look.
 */
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterParts.h"

std::shared_ptr<platform::ui::ImageView> VmrPersonalCenterParts::imageView(const platform::ui::Rect& frame) {
  auto view = platform::ui::ImageView::initWithFrame(frame);
  view->setUserInteractionEnabled(true);
  view->setBackgroundColor(platform::ui::Color::clear());
  return view;
}

std::shared_ptr<platform::ui::Label> VmrPersonalCenterParts::label(const platform::ui::Rect& frame, double fontSize,
                                                                   platform::ui::TextAlignment alignment) {
  // The views pass the font size as the frame's height too, which makes a label exactly one font
  // size tall; the text alignment is the only styling that differs between them.
  auto label = platform::ui::Label::initWithFrame(frame);
  label->setUserInteractionEnabled(true);
  label->setBackgroundColor(platform::ui::Color::clear());
  label->setTextColor(platform::ui::Color::white());
  label->setFont(platform::ui::Font::systemFontOfSize(fontSize));
  label->setTextAlignment(alignment);
  return label;
}
