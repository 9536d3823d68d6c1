/*
 * Makes the frame in two steps: the constructor only places it, and the factory gives it its look,
 * so a view built directly gets neither the border nor the clear background set here.
 */
#include "plugin-sdk/panel/crop/VmrCropRectView.h"

VmrCropRectView::VmrCropRectView(const platform::ui::Rect& frame) : View(frame) {}

std::shared_ptr<VmrCropRectView> VmrCropRectView::initWithFrame(const platform::ui::Rect& frame) {
  auto view = std::make_shared<VmrCropRectView>(frame);
  view->setBackgroundColor(platform::ui::Color::clear());
  view->layer().setBorderWidth(kBorderWidth);
  view->layer().setBorderColor(platform::ui::Color::white());
  return view;
}

std::shared_ptr<platform::ui::View> VmrCropRectView::hitTest(platform::ui::Point point,
                                                             const platform::ui::Event* event) {
  (void)point, (void)event;
  return nullptr;
}
