#pragma once
// The panel's main scroll view, as far as the plug-in center needs it until
// the panel is built: a paged view of two pages, each the visible width V
// (the screen's width, 414 on screens wider than 735 points), the left
// screen's page first and the tile page (the tile list at x = V, full
// height) second; it opens on the tile page. It is the superview of the
// shared sub-plug-in menu, which it closes on every scroll, and it tells the
// animation manager of its scrolling. No left screen, breathe bar or banner
// yet: the left page is empty.
//
// Made with initWithFrame, which also makes the tile list; the SDK's root
// view holds it and VmrGlobalVar keeps it (weakly) as the main scroll view.
// Main thread only.
#include <memory>

#include "plugin-sdk/panel/scroll/VmrScrollView.h"

class VmrPluginListView;

class VmrMainScrollView : public VmrScrollView {
 public:
  static std::shared_ptr<VmrMainScrollView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMainScrollView(const platform::ui::Rect& frame) : VmrScrollView(frame) {}

  // The visible width V.
  static double visibleWidth();

  const std::shared_ptr<VmrPluginListView>& pluginListView() const { return pluginListView_; }
  // The left screen shows (the offset is at or left of its page).
  bool isShowLeftView() const;
  // The tile page shows (the offset is at least V).
  bool isMainScrollOnMainScreen() const;
  bool isBannerShowing() const { return false; }
  // The tile list's background mask off, then its first screen.
  void scrollToVelmoraHomePage();

 private:
  class Delegate;

  std::shared_ptr<VmrPluginListView> pluginListView_;
  std::shared_ptr<Delegate> delegate_;
};
