#pragma once
// What the SDK core and its web container call of the panel: the shared
// loading view with its tap game, the personal-center user information, the
// carousel messages and the picture tools of the crop flow.
//
// The panel installs its implementation; until then the default acts as an
// empty system: nothing shows, nothing is requested, no call-back. Called on
// the main thread.
#include <memory>
#include <string>

namespace platform::ui {
class Image;
class View;
}  // namespace platform::ui

class VmrPanelSeam {
 public:
  VmrPanelSeam() = default;
  virtual ~VmrPanelSeam() = default;

  // The installed panel (the empty default when none is).
  static std::shared_ptr<VmrPanelSeam> shared();
  // nullptr puts the empty default back.
  static void install(std::shared_ptr<VmrPanelSeam> panel);

  // ---- the shared loading view (VmrLoadingGameView)
  virtual void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton) {
    (void)view, (void)haveCloseButton;
  }
  virtual void hideLoadingGameView() {}
  virtual void clearLoadingGameObjects() {}
  virtual void showNetworkTimeoutFloatView() {}

  // ---- data of the panel
  // The personal-center user information, when a ticket and secret are held
  // (VmrPersonalCenterGetRUQUserInfo requestUserInfo).
  virtual void requestUserInfo() {}
  // The carousel messages under their own throttle (VmrCarouseMsgManager loadData).
  virtual void loadCarouselMessages() {}

  // ---- the picture tools of the crop flow (VmrImageCropTools)
  // The same picture redrawn upright; the default gives it back unchanged.
  virtual std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image) {
    return image;
  }
  virtual void uploadImage(const std::shared_ptr<platform::ui::Image>& image) { (void)image; }
  virtual void commitErrorMessageToH5(const std::string& message) { (void)message; }
};
