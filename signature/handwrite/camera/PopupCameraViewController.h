#pragma once
// The photo preview over the evidence camera screen: the photo just taken,
// with "重拍" (take again) and "使用" (use). Using it fits the photo into the
// camera information's size, encodes it as JPEG once and writes the
// evidence into the session store (a hash record for the owning signature
// and/or the photo entry, both from the same bytes), then closes through the
// facade and delivers the fitted photo.
//
// Notices (the preview is their sender): "removeView" {"viewType":
// "ViewPre", "ViewHandleMode": "CameraAgain" | "CameraUsed"}; the option
// record's message ("SignImage" by default) with the picture "myimage".
// A use that cannot go through (no photo from the camera screen, or one
// that cannot be fitted or encoded) stores and delivers nothing: the
// preview closes as for "重拍", with "photoFailed": "true" in its notice,
// and the camera screen stays for another shot. Main thread.
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Bars.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/public/Config.h"

class PopupCameraViewController : public platform::ui::ViewController {
 public:
  static constexpr double kToolbarHeight = 55;

  static std::shared_ptr<PopupCameraViewController> create();
  ~PopupCameraViewController() override;

  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }
  void setScreen(const platform::ui::Rect& rect) { screen_ = rect; }
  platform::ui::Rect getScreen() const { return screen_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void cameraUse();
  void cameraAgain();
  void orientationChanged(const platform::Notification& notification);

  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<platform::ui::Toolbar>& toolbar() const { return toolbar_; }

 private:
  PopupCameraViewController() = default;
  std::shared_ptr<platform::ui::Image> photo() const;
  void fail(const std::string& reason);
  platform::ui::Rect fittedFrame(platform::ui::Size photo, const platform::ui::Rect& frame, const platform::ui::Rect& screen) const;

  std::shared_ptr<Config> myConfig_;
  platform::ui::Rect screen_;
  std::shared_ptr<platform::ui::ImageView> imageView_;
  std::shared_ptr<platform::ui::Toolbar> toolbar_;
  int lastOrientation_ = 8;
};
