#pragma once
// What the banner tells the panel's main scroll view: show the tile list
// under the banner, and the banner's phase is over (scrolling back on, its
// flag cleared). The scroll view implements it; the banner holds it weakly
// and reaches it also after the view was taken off the panel (the
// application went to the background while the banner showed).
class VmrBannerViewDelegate {
 public:
  virtual ~VmrBannerViewDelegate() = default;
  virtual void showPluginListView() {}
  virtual void allowScrollAfterBannerShowing() {}
  virtual void setIsBannerShowing(bool showing) { (void)showing; }
};
