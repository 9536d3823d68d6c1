#pragma once
// The photo step of a signing session: it opens the component's evidence
// camera (number 50, or 60 in evidence mode as evidence of signature 20)
// over the whole screen and hands the used photo ("myPhotoPicture") to the
// session; "cancelPicture" is the user's cancel, and a preview that closes
// with "photoFailed" reports "SIGN_STATUS-0002". It takes these notices only
// from the screens of its own session's facade, so that two sessions at once
// do not end each other's steps. Portrait only. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"
#include "signature/handwrite/facade/WexoInterfaceView.h"
#include "signature/wrapper/StepDelegates.h"

class PhotoTakeViewController : public platform::ui::ViewController, public OnSignListenerDelegate {
 public:
  static constexpr int kPhotoId = 50;
  static constexpr int kEvidencePhotoId = 60;
  static std::shared_ptr<PhotoTakeViewController> create() { return std::make_shared<PhotoTakeViewController>(); }
  ~PhotoTakeViewController() override;

  std::shared_ptr<WexoInterfaceView> mypackage;
  std::string clientName, idNumber, manageNum;
  float clientImageQuality = 100;
  platform::ui::Size photoSize;
  std::weak_ptr<PhotoViewDelegate> delegate;
  bool IsEvidence = false;
  std::string CameraTipString;

  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }
  unsigned supportedInterfaceOrientations() const override;

  void onConfirm() override {}
  void onCancel() override {}
  void onDismiss() override {}

 private:
  void openCamera();
  bool ownNotice(const platform::Notification& notification) const;
  void finish();
  double screenWidth_ = 0, screenHeight_ = 0;
  bool done_ = false;
};
