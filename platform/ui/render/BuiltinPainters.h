#pragma once
// What the platform's own view classes draw beyond their layers: labels,
// text inputs, the small controls, bars, alerts and sheets. Used by the
// renderer after the registered painters.
#include "platform/ui/View.h"
#include "platform/ui/graphics/GraphicsContext.h"

namespace platform::ui::render {

// Draws `view` in its bounds coordinates; false when its class draws nothing.
bool paintBuiltinView(const View& view, GraphicsContext& context);

}  // namespace platform::ui::render
