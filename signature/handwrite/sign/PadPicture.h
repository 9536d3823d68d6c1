#pragma once
// The picture of what a pad shows, cut to an area of it: the pad's ink is
// brought up to date, the pad is rendered at scale 1 and the area (in the
// pad's points) is copied into a bitmap of the area's size. Main thread only.
// Null when the pad cannot be rendered or the area has no bitmap.
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "signature/handwrite/sign/PainterView.h"

namespace pad_picture {

std::shared_ptr<platform::ui::BitmapImage> cut(const std::shared_ptr<PainterView>& pad, const platform::ui::Rect& area);

}  // namespace pad_picture
