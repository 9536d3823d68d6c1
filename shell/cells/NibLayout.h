#pragma once
// Helpers of the nib builders: outlets placed in a cell's content view at
// their frames of the 320-point design, with the autoresizing a nib gives
// them (fixed, stretched with the row, or kept at the right edge).
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace nib {

inline constexpr double kDesignWidth = 320;

enum Resizing { kFixed, kWide, kRight };

std::shared_ptr<platform::ui::ImageView> imageView(platform::ui::View& parent, const platform::ui::Rect& frame,
                                                   Resizing resizing);
std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent, const platform::ui::Rect& frame,
                                           const platform::ui::Font& font, const platform::ui::Color& color,
                                           Resizing resizing);
// Places any view.
void place(platform::ui::View& parent, const std::shared_ptr<platform::ui::View>& view,
           const platform::ui::Rect& frame, Resizing resizing);

}  // namespace nib
