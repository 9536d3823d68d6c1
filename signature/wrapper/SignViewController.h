#pragma once
// The signature step of a signing session: it opens the component's dialog
// bare (the step draws its own confirm, clear and cancel buttons, the logo
// and the tip text) for signature 20, and on confirm hands the captured
// signature to the session; with `isPreView` "Y" a check screen comes first.
// It listens for "cancelSign" (a cancel from outside) and ignores
// "myPicture" (the dialog's own notice). Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/facade/WexoInterfaceView.h"
#include "signature/wrapper/StepDelegates.h"

class SignViewController : public platform::ui::ViewController, public OnSignListenerDelegate {
 public:
  static constexpr int kSignatureId = 20;
  static std::shared_ptr<SignViewController> create() { return std::make_shared<SignViewController>(); }
  ~SignViewController() override;

  std::shared_ptr<WexoInterfaceView> wexoview;
  std::string clientName, idNumber, manageNum, pdfKey;
  int signScale = 1;
  platform::ui::Size signImageSize;
  std::optional<std::string> Position, AlertTitle, isPreView;
  std::vector<std::string> BigTitleArr;
  std::weak_ptr<SignViewDelegate> delegate;

  void viewDidLoad() override;
  void startDialog();
  void confirmSign();
  void clearSign();
  void cancelSign();
  // The check screen's two buttons (tag 100 confirms).
  void checkScreenButton(long tag);

  void onConfirm() override {}
  void onCancel() override {}
  void onDismiss() override {}

  const std::shared_ptr<platform::ui::Button>& saveSignBTN() const { return saveSignBTN_; }
  const std::shared_ptr<platform::ui::Button>& cancelSignBTN() const { return cancelSignBTN_; }
  const std::shared_ptr<platform::ui::Button>& clearSignBTN() const { return clearSignBTN_; }
  const std::shared_ptr<platform::ui::Label>& TipLable() const { return TipLable_; }
  const std::shared_ptr<platform::ui::View>& FootView() const { return FootView_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }

 private:
  signerInformation signer();
  void submit();
  void finish();
  void fail(const std::string& code, const std::optional<std::string>& message);

  std::shared_ptr<platform::ui::Button> saveSignBTN_, cancelSignBTN_, clearSignBTN_;
  std::shared_ptr<platform::ui::ImageView> logoimageView_;
  std::shared_ptr<platform::ui::Label> TipLable_, HeadLable_;
  std::shared_ptr<platform::ui::View> FootView_;
  std::shared_ptr<platform::ui::View> signatureView_;
  double screenWidth_ = 0, screenHeight_ = 0;
  std::optional<std::string> errorMessage_;
  bool done_ = false;
};
