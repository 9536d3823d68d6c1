#pragma once
// The parts the personal-centre views are built of: a picture view and a
// label (white system font) on a clear background that take touches, and a
// tap on the whole view that calls one of its methods while it lives. Main
// thread.
#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class VmrPersonalCenterParts {
 public:
  static std::shared_ptr<platform::ui::ImageView> imageView(const platform::ui::Rect& frame);
  static std::shared_ptr<platform::ui::Label> label(const platform::ui::Rect& frame, double fontSize,
                                                    platform::ui::TextAlignment alignment);

  template <class V>
  static std::shared_ptr<platform::ui::TapGestureRecognizer> addTap(const std::shared_ptr<V>& view,
                                                                    void (V::*action)()) {
    std::weak_ptr<V> weak = view;
    auto tap = platform::ui::TapGestureRecognizer::initWithTarget(view.get(),
                                                                  [weak, action](platform::ui::GestureRecognizer&) {
                                                                    if (auto self = weak.lock()) ((*self).*action)();
                                                                  });
    view->addGestureRecognizer(tap);
    return tap;
  }
};
