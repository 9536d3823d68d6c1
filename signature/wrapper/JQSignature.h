#pragma once
// The electronic signature's face towards the host. The host creates one,
// fills a ParametersModel, sets itself as the delegate, shows the controller
// and starts one session; the session runs the photo, recording and
// signature steps in the order the settings give, has the component facade
// build the evidence package, and reports exactly once through the delegate
// (held weakly): success with the signature, photo and recording and the
// result string, or a status code with its message. Notices that arrive
// after the report change nothing. The controller then dismisses itself.
//
// Step order, with S = isSignFirst "N", A = isAudio not "N", P = isPhoto not
// "N", F = isFirst "N": S starts with the signature; otherwise recording if
// A and (F or not P), photo if P, else the signature; after the photo the
// next step waits 0.5 s when a recording follows or preceded it.
// Main thread; portrait only.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/facade/WexoInterfaceView.h"
#include "signature/wrapper/ParametersModel.h"
#include "signature/wrapper/SignEntranceDelegate.h"
#include "signature/wrapper/StepDelegates.h"

class JQSignature : public platform::ui::ViewController,
                    public SignViewDelegate,
                    public PhotoViewDelegate,
                    public RecordViewDelegate {
 public:
  static constexpr const char* kSDKVersion = "1.0.3";
  static constexpr const char* kDebugPrefix = "ESIGN_VERSION_1.0|";
  enum class Step { Signature, Photo, Record, Result };

  static std::shared_ptr<JQSignature> create() { return std::make_shared<JQSignature>(); }

  std::shared_ptr<SignEntranceDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SignEntranceDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<platform::ui::ViewController> comeview() const { return comeview_.lock(); }
  void setComeview(std::weak_ptr<platform::ui::ViewController> v) { comeview_ = std::move(v); }

  void signHandleWithSerialNumber(const std::string& serialNumber, const std::string& clientIdno,
                                  const std::string& clientName, const std::string& pdfKey,
                                  std::shared_ptr<ParametersModel> others, int signType);
  // The host supplies the photo and the recording; only the signature step is shown.
  void signHandleWithSerialNumber(const std::string& serialNumber, const std::string& clientIdno,
                                  const std::string& clientName, const std::string& pdfKey,
                                  std::shared_ptr<ParametersModel> others, const std::optional<platform::Data>& imageData,
                                  const std::optional<platform::Data>& recordData);
  // {"CAVersion", "SDKVersion"}.
  platform::Json getVersion();

  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }
  unsigned supportedInterfaceOrientations() const override;

  void presentSignView();
  void presentPhotoView();
  void presentRecordView();
  void returnData();
  void dismissSelf();

  void signViewCallBackWithSignImage(const std::shared_ptr<platform::ui::Image>& image) override;
  void signViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) override;
  void photoViewCallBackWithPhotoData(const std::shared_ptr<platform::ui::Image>& photo) override;
  void photoViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) override;
  void recordViewCallBackWithRcordData(const platform::Data& record) override;
  void recordViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) override;

  // ---- the session (for hosts and tests)
  const std::shared_ptr<WexoInterfaceView>& facade() const { return facade_; }
  const std::shared_ptr<ParametersModel>& parameters() const { return parameters_; }
  bool evidenceMode() const { return evidenceMode_; }
  bool hasReported() const { return reported_; }
  // The first step of the main start operation and what follows each step.
  Step firstStep() const;
  Step stepAfterSignature() const;
  Step stepAfterPhoto() const;
  Step stepAfterRecord() const;

 private:
  struct Conditions {
    bool S, A, P, F;
  };
  Conditions conditions() const;
  void start(const std::string& serialNumber, const std::string& clientIdno, const std::string& clientName,
             const std::string& pdfKey, std::shared_ptr<ParametersModel> others, const char* kind);
  void schedule(Step step, double delay);
  void run(Step step);
  void fail(const std::string& code, const std::optional<std::string>& message, double dismissDelay);

  std::weak_ptr<SignEntranceDelegate> delegate_;
  std::weak_ptr<platform::ui::ViewController> comeview_;
  std::string manageNum_, idNumber_, clientName_, pdfKey_;
  std::shared_ptr<ParametersModel> parameters_;
  std::shared_ptr<WexoInterfaceView> facade_;
  double screenWidth_ = 0, screenHeight_ = 0;
  std::string kind_;
  bool evidenceMode_ = false;
  std::shared_ptr<platform::ui::Image> signImage_;
  std::optional<platform::Data> signData_, photoData_, recordData_;
  bool reported_ = false;
  unsigned session_ = 0;  // a new start abandons what the last one scheduled
};
