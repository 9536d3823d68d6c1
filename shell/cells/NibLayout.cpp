/*
 * Creates and styles the outlets of the cell builders, with place as the common last step that
 * sets the frame and resizing and adds the view to its parent.
 */
#include "shell/cells/NibLayout.h"

namespace nib {

namespace autoresizing = platform::ui::autoresizing;

void place(platform::ui::View& parent, const std::shared_ptr<platform::ui::View>& view,
           const platform::ui::Rect& frame, Resizing resizing) {
  // Frames are in the parent's coordinates at its design width, so builders size the cell first.
  // When a row grows from 320 to 375, a kWide view gains the 55 points in width and a kRight view
  // shifts by them.
  view->setFrame(frame);
  switch (resizing) {
    case kFixed: break;
    case kWide: view->setAutoresizingMask(autoresizing::kFlexibleWidth); break;
    case kRight: view->setAutoresizingMask(autoresizing::kFlexibleLeftMargin); break;
  }
  parent.addSubview(view);
}

std::shared_ptr<platform::ui::ImageView> imageView(platform::ui::View& parent, const platform::ui::Rect& frame,
                                                   Resizing resizing) {
  auto view = platform::ui::ImageView::initWithFrame(frame);
  view->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
  place(parent, view, frame, resizing);
  return view;
}

std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent, const platform::ui::Rect& frame,
                                           const platform::ui::Font& font, const platform::ui::Color& color,
                                           Resizing resizing) {
  auto view = platform::ui::Label::initWithFrame(frame);
  view->setFont(font);
  view->setTextColor(color);
  // Lets the row's own background show behind the text.
  view->setBackgroundColor(platform::ui::Color::clear());
  place(parent, view, frame, resizing);
  return view;
}

}  // namespace nib
