#include "plugin-sdk/core/host/VmrMainBgView.h"

std::shared_ptr<VmrMainBgView> VmrMainBgView::initWithFrame(const platform::ui::Rect& frame) {
  auto view = std::make_shared<VmrMainBgView>(frame);
  view->setBackgroundColor(platform::ui::Color::clear());
  return view;
}
