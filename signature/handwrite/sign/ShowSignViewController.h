#pragma once
// The signature dialog: one signer writes one signature for one signing
// context on the handwriting pad, shown on a background picture with a logo,
// a title, a hint and confirm / clear / cancel buttons, or bare when the host
// draws its own frame and buttons (`isViewMyself`). Confirm cuts the drawn
// area out of the pad, fits it to the signer's size, stores the pictures,
// the point text and, when the signer record asks, a location record in the
// session store under the context key, and announces them:
//   the callback name ("SignImage" by default)  {"myimage": picture}
//   `callbackKey`                                {"myCameraImage": last photo}
//   "removeView"  {"viewType": "ViewSign", "cancelFlag": "true" | "false"}
// (pictures travel in the notice's objects, see SignNotice). While the
// signer writes, the dialog can photograph the signer with the front camera
// and check each photo for a face (ShowSignViewControllerPhotos.cpp).
//
// Main thread. Photo timers run on the main run loop and each still arrives
// on the main queue. A pending location step or a confirm waiting for its
// photo keeps the dialog alive until its last notice, although the facade
// lets it go at the removal notice. During one confirm the removal notice is
// posted once, however the location step ends. A cancel while a confirm
// waits for its photo ends that confirm: nothing is stored or announced, the
// removal notice says "cancelFlag" "false", and stills asked for before the
// cancel are dropped when they arrive.
#include <memory>
#include <optional>
#include <string>

#include "platform/device/LocationManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "signature/handwrite/sign/PainterView.h"
#include "signature/handwrite/sign/ShowSignUpperViewController.h"
#include "signature/handwrite/sign/sign-camera/SignCamera.h"

class ShowSignViewController : public ShowSignUpperViewController, public platform::device::LocationManagerDelegate {
 public:
  static constexpr const char* kLogComponent = "signature";
  static constexpr const char* kDefaultMessage = "SignImage";
  static constexpr const char* kDefaultFaceMessage = "未检测到人脸，请重新拍摄";
  static constexpr double kLocationTimeout = 1.0;
  // A photo is read at the earliest this long after it was asked for.
  static constexpr double kStillDelay = 0.5;

  static std::shared_ptr<ShowSignViewController> create() { return std::make_shared<ShowSignViewController>(); }
  ~ShowSignViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotate() const override { return true; }

  // YES when nothing was drawn (the alert was shown), NO when the signature was taken.
  bool save() override;
  void cancel() override;
  void clear() override;
  void dismiss() override;
  bool isDrawn() override;

  void notifyChange(const platform::Notification& notification);
  void saveSign();
  void showMessageCallBack();
  void noticeRemove();
  void saveGeo(double latitude, double longitude);
  void onTimer();
  void saveImage(const std::shared_ptr<platform::ui::Image>& image);
  void saveImage(const std::shared_ptr<platform::ui::Image>& image, float width, float height);
  void saveOrignalImage(const std::shared_ptr<platform::ui::Image>& image);
  std::shared_ptr<platform::ui::Image> getImageFromDB() const;
  // Aspect fit into a box, drawn at scale 1.
  static std::shared_ptr<platform::ui::Image> scaleImage(const std::shared_ptr<platform::ui::Image>& image,
                                                         platform::ui::Size size);

  // ---- photos while signing (ShowSignViewControllerPhotos.cpp)
  void onStartTakePicture();
  void onTakePicture();
  void getImage(const std::shared_ptr<platform::ui::Image>& still);
  bool judgeface(const std::shared_ptr<platform::ui::Image>& image) const;
  static std::shared_ptr<platform::ui::Image> normalizedImage(const std::shared_ptr<platform::ui::Image>& image);
  static void verifySignID(const std::string& contextKey);

  // ---- location
  void didUpdateToLocation(platform::device::LocationManager& manager, const platform::device::Location& newLocation,
                           const std::optional<platform::device::Location>& oldLocation) override;

  // ---- the dialog's parts (for its host and tests)
  const std::shared_ptr<PainterView>& paintview() const { return paintview_; }
  const std::shared_ptr<platform::ui::View>& backview() const { return backview_; }
  const std::shared_ptr<platform::ui::ImageView>& backviewbackground() const { return backviewbackground_; }
  const std::shared_ptr<platform::ui::Button>& savebutton() const { return savebutton_; }
  const std::shared_ptr<platform::ui::Button>& cancelButton() const { return cancelButton_; }
  const std::shared_ptr<platform::ui::Button>& clearButton() const { return clearButton_; }
  const std::shared_ptr<platform::ui::ImageView>& signLogo() const { return signLogo_; }
  const std::shared_ptr<platform::ui::Label>& alertlabel() const { return alertlabel_; }
  const std::shared_ptr<platform::ui::Label>& topTitlelabel() const { return topTitlelabel_; }
  const std::shared_ptr<platform::ui::View>& cameraView() const { return cameraView_; }
  const std::shared_ptr<SignCamera>& CameraImageObjc() const { return camera_; }
  platform::ui::Rect aRect() const { return aRect_; }
  bool cancelSave() const { return cancelSave_; }
  int numberFlag() const { return numberFlag_; }
  bool isConfirm() const { return isConfirm_; }
  bool isStart() const { return isStart_; }
  bool isPhotoTimerRunning() const { return myDuringTimer_ != nullptr; }

 private:
  struct Panel {
    int w = 0, h = 0;    // the screen rectangle's size
    double W = 0, H = 0;  // the panel
    double mx = 0, my = 0;
    double y0 = 0, bw = 0, bh = 0;
  };
  platform::ui::Rect screenRect(bool rotating) const;
  Panel panelFor(const platform::ui::Rect& r, int orientation) const;
  void layOut(const Panel& p);
  void stopPhotoTimers();
  void finish();
  void keepAlive(bool keep);
  std::string contextKey() const { return std::to_string(myId_); }

  std::shared_ptr<PainterView> paintview_;
  std::shared_ptr<platform::ui::ImageView> backviewbackground_;
  std::shared_ptr<platform::ui::View> backview_;
  std::shared_ptr<platform::ui::Button> savebutton_, cancelButton_, clearButton_;
  std::shared_ptr<platform::ui::ImageView> signLogo_;
  std::shared_ptr<platform::ui::Label> alertlabel_, topTitlelabel_;
  std::shared_ptr<platform::ui::View> cameraView_;
  std::shared_ptr<SignCamera> camera_;
  int orientationpre_ = 0;
  double scaleLogo_ = 1;
  platform::ui::Rect aRect_;
  std::shared_ptr<platform::device::LocationManager> locationManager_;
  std::shared_ptr<platform::Timer> myTimer_, myStartTimer_, myDuringTimer_;
  bool cancelSave_ = false;
  bool isConfirm_ = false;
  bool isStart_ = false;
  int numberFlag_ = 0;
  bool locating_ = false;
  bool removalPosted_ = false;
  unsigned photoRound_ = 0;  // counts cancels; a still keeps the round it was asked in
  std::shared_ptr<ShowSignViewController> self_;  // alive while a step is pending
};
