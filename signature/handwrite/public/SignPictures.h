#pragma once
// Picture helpers shared by the component's screens: the aspect fit into a
// box (drawn at scale 1, upright), the upright redraw of a photo, the face
// check (which fails closed: a picture that cannot be drawn upright, or a
// detector that cannot run, shows no face) and JPEG encoding with the
// component's quality rule (a value above 1 is a percentage).
#include <memory>

#include "platform/foundation/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace sign_pictures {

// The fit: r = (w / W) / (h / H); r >= 1 gives W x (h W / w), else (w H / h) x H,
// in single precision. Null for a picture or box without area.
std::shared_ptr<platform::ui::Image> fit(const std::shared_ptr<platform::ui::Image>& image, platform::ui::Size box);
// The picture itself when upright, else redrawn upright at its size and scale.
std::shared_ptr<platform::ui::Image> upright(const std::shared_ptr<platform::ui::Image>& image);
bool hasFace(const std::shared_ptr<platform::ui::Image>& image);
// Empty when the picture cannot be encoded.
platform::Data jpeg(const std::shared_ptr<platform::ui::Image>& image, double quality);

}  // namespace sign_pictures
