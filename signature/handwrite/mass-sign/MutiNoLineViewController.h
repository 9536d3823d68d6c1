#pragma once
// The mass-signature screen without grid lines: one large blank pad on which
// the signer writes freely. Confirm cuts the drawn area out, fits it to the
// signer's size, stores it as "SignImage" (with the pad's point lines) and
// posts the result, after waiting up to 1.0 s for a location fix when the
// signer record asks for one. Nothing drawn: the alert "请输入签名信息",
// nothing stored, the screen stays.
//
// Notices: "removeView" {"viewType": "ViewSign", "cancelFlag"} once when
// confirm ends (or at cancel or dismiss); the result (`myMessage`, "SignImage" by
// default) with the picture "myimage". The screen stays alive until its
// result is posted. Main thread.
#include <memory>

#include "platform/device/LocationManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "signature/handwrite/mass-sign/MutiSignViewController.h"
#include "signature/handwrite/sign/PainterView.h"

class MutiNoLineViewController : public MutiSignViewController, public platform::device::LocationManagerDelegate {
 public:
  static constexpr double kLocationTimeout = 1.0;
  static std::shared_ptr<MutiNoLineViewController> create() { return std::make_shared<MutiNoLineViewController>(); }
  ~MutiNoLineViewController() override;

  void setShowSignScreen(const platform::ui::Rect& rect) { showSignRg_ = rect; }
  platform::ui::Rect getShowSignScreen() const { return showSignRg_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotate() const override;

  void save();
  void cancel();
  void noticeRemove();
  void showMessageCallBack();
  void onTimer();
  void notifyChange(const platform::Notification& notification);
  void saveScaleImage(const std::shared_ptr<platform::ui::Image>& image);
  std::shared_ptr<platform::ui::Image> getImageFromDB() const;
  void clear();
  void clearPoint();
  void dismiss();
  bool isDrawn();

  void didUpdateToLocation(platform::device::LocationManager& manager, const platform::device::Location& location,
                           const std::optional<platform::device::Location>& old) override;

  const std::shared_ptr<PainterView>& paintview() const { return paintview_; }
  const std::shared_ptr<platform::ui::Image>& viewImage() const { return viewImage_; }

 private:
  platform::ui::Rect frameRect(double minimum) const;
  void finish();

  std::shared_ptr<PainterView> paintview_;
  std::shared_ptr<platform::ui::Image> viewImage_;
  std::shared_ptr<platform::ui::View> backview_;
  std::shared_ptr<platform::ui::ImageView> backviewbackground_;
  platform::ui::Rect showSignRg_;
  bool cancelSave_ = false;
  bool removalPosted_ = false;
  int orientationpre_ = 0;
  std::shared_ptr<platform::device::LocationManager> locationManager_;
  std::shared_ptr<platform::Timer> myTimer_;
  bool locating_ = false;
  std::shared_ptr<MutiNoLineViewController> self_;  // alive until the result is posted
};
