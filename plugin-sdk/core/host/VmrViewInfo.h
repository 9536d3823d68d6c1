#pragma once
// The host's settings for the SDK's panel, given to the panel's creation.
// A new record takes its frame from the main screen as it is then.
#include <cstdint>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

struct VmrViewInfo {
  // The frame of the SDK's root view in the host page: origin 0,0, the screen's
  // width (414 when the screen is wider than 735 points) and height (736 when
  // the screen is lower than 480 points).
  platform::ui::Rect viewframe = defaultViewFrame();
  bool isFromTop = false;  // the panel is laid out from the top of the host page
  platform::ui::Color pluginViewStatusBarColor = platform::ui::Color::black();
  bool isFullScreenMask = false;  // the tile wall's mask covers the whole screen
  std::int32_t pluginCenterStyleForInit = 1;

  static platform::ui::Rect defaultViewFrame();
};
