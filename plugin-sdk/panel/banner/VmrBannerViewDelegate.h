#pragma once
// What the banner tells the panel's main scroll view: show the tile list
// under the banner, and the banner's phase is over (its flag cleared). The
// scroll view implements it; the banner holds it weakly.
class VmrBannerViewDelegate {
 public:
  virtual ~VmrBannerViewDelegate() = default;
  virtual void showPluginListView() {}
  virtual void setIsBannerShowing(bool showing) { (void)showing; }
};
