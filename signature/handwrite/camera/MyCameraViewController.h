#pragma once
// The evidence camera screen: the front camera full screen under a
// translucent toolbar ("返回", "切换" and, one second after the camera is
// ready, the shoot button), an optional reminder text over the picture and
// an optional face check of the photo. A photo that passes is left in the
// session store ("preCameraDB": the picker's result, "preCameraInfoDB": the
// option record) and "PreView" asks the facade for the photo preview.
//
// Notices (the screen is their sender): "PreView" {"viewType":
// "ViewCamera", "width", "height"}; "cancelPicture" at "返回"; "removeView"
// {"viewType": "ViewCamera"} when the screen closes.
//
// The camera is built when the screen has appeared. Phones keep their
// layout; tablets and other devices follow device rotations (on system 8.0
// to 8.2 the picture stays as it started and is turned back by the angle
// between the start orientation and the new one). Main thread; the shoot
// button's timers run on the main run loop.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Label.h"
#include "signature/handwrite/camera/MyCameraUpperViewController.h"

class MyCameraViewController : public MyCameraUpperViewController, public platform::media::ImagePickerControllerDelegate {
 public:
  static constexpr double kShootButtonDelay = 1.0;
  static constexpr double kToolbarHeight = 55;

  static std::shared_ptr<MyCameraViewController> create();
  ~MyCameraViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  bool shouldAutorotate() const override { return false; }
  unsigned supportedInterfaceOrientations() const override { return 0; }

  void showShootButton();
  void hideShootButton();
  void switchCamera();
  void takePicture();
  void cancel();
  void orientationChanged(const platform::Notification& notification);

  void didFinishPickingMediaWithInfo(platform::media::ImagePickerController& picker,
                                     const platform::media::PickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::media::ImagePickerController& picker) override;

  // ---- what the screen shows
  const std::shared_ptr<platform::media::ImagePickerController>& picker() const { return picker_; }
  const std::shared_ptr<platform::ui::Toolbar>& toolbar() const { return toolbar_; }
  const std::shared_ptr<platform::ui::Label>& remindLabel() const { return remindLabel_; }
  // The index the shoot button takes in the toolbar: 2 with the cancel button, else 1.
  std::size_t shootIndex() const { return cancelButton_ ? 2 : 1; }
  // How far the picker's view is turned, in degrees (clockwise on screen).
  double pickerTurnDegrees() const { return pickerTurn_; }
  double toolbarTurnDegrees() const { return toolbarTurn_; }
  int startOrientation() const { return orientationpre_; }

 private:
  MyCameraViewController() = default;
  void buildCamera();
  void turn(double pickerDegrees, double toolbarDegrees);
  void layOutTabletRotation(int orientation);

  std::shared_ptr<platform::media::ImagePickerController> picker_;
  std::shared_ptr<platform::ui::Toolbar> toolbar_;
  std::shared_ptr<platform::ui::Label> remindLabel_;
  std::shared_ptr<platform::Timer> shootTimer_;
  platform::ui::Rect screenRect_;
  int orientationpre_ = 0;
  int lastOrientation_ = 0;
  int majorVersion_ = 0;
  int minorVersion_ = 0;
  bool startedFaceUp_ = false;
  double pickerTurn_ = 0;
  double toolbarTurn_ = 0;
};
