/*
 * Runs a signing session as a chain of presented steps that share one facade. A start method
 * resets the state, schedule posts a step to the main run loop, run presents its controller, and
 * that controller's callback stores the data and schedules the follower. The last step packages
 * what the facade holds and reports to the delegate. session_ and reported_ guard the chain: a
 * posted step does nothing once a newer start has run or an outcome has been reported.
 */
#include "signature/wrapper/JQSignature.h"

#include <cmath>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignPictures.h"
#include "signature/wrapper/EncodeClass.h"
#include "signature/wrapper/PhotoTakeViewController.h"
#include "signature/wrapper/RcordForTarvikViewController.h"
#include "signature/wrapper/SignStatus.h"
#include "signature/wrapper/SignViewController.h"

namespace ui = platform::ui;

void JQSignature::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::white());
  const ui::Rect b = ui::Screen::mainScreen().bounds();
  screenWidth_ = b.width();
  screenHeight_ = b.height();
}

unsigned JQSignature::supportedInterfaceOrientations() const { return ui::orientation_mask::kPortrait; }

platform::Json JQSignature::getVersion() {
  if (!facade_) facade_ = WexoInterfaceView::create();
  return platform::Json{{"CAVersion", facade_->getAPIVersion()}, {"SDKVersion", kSDKVersion}};
}

// ---- the order of the steps

JQSignature::Conditions JQSignature::conditions() const {
  // Settings are read afresh on each call, and an empty model stands in before the first start.
  // Unset values leave S and F false but A and P true, which gives photo, recording, signature,
  // result.
  const ParametersModel empty;
  const ParametersModel& p = parameters_ ? *parameters_ : empty;
  return Conditions{p.isSignFirst.value_or("") == "N", p.isAudio.value_or("") != "N", p.isPhoto.value_or("") != "N",
                    p.isFirst.value_or("") == "N"};
}

JQSignature::Step JQSignature::firstStep() const {
  const auto [S, A, P, F] = conditions();
  if (S || (!A && !P)) return Step::Signature;
  if (A && P) return F ? Step::Record : Step::Photo;
  return P ? Step::Photo : Step::Record;
}

JQSignature::Step JQSignature::stepAfterSignature() const {
  const auto [S, A, P, F] = conditions();
  // Kind "2" shows no step but the signature, and without S the other steps have already run, so
  // only the report remains. With S, A, P and F all true the order is signature, recording, photo,
  // result.
  if (kind_ != "1" || !S) return Step::Result;
  if (A && P) return F ? Step::Record : Step::Photo;
  if (!A && !P) return Step::Result;
  return P ? Step::Photo : Step::Record;
}

JQSignature::Step JQSignature::stepAfterPhoto() const {
  const auto [S, A, P, F] = conditions();
  (void)P;
  // F puts the recording ahead of the photo, so with F or without A nothing is left to record.
  // What remains is the signature, or the report if S had it done first.
  if (!A || F) return S ? Step::Result : Step::Signature;
  return Step::Record;
}

JQSignature::Step JQSignature::stepAfterRecord() const {
  const auto [S, A, P, F] = conditions();
  (void)A;
  // The photo is still due only when F put the recording first; without F it was taken earlier or
  // not wanted.
  if (P && F) return Step::Photo;
  return S ? Step::Result : Step::Signature;
}

// ---- starting

void JQSignature::start(const std::string& serialNumber, const std::string& clientIdno, const std::string& clientName,
                        const std::string& pdfKey, std::shared_ptr<ParametersModel> others, const char* kind) {
  // Steps posted by the previous session carry the old number and drop out, so clearing reported_
  // does not revive them.
  ++session_;
  reported_ = false;
  signImage_.reset();
  signData_.reset();
  photoData_.reset();
  recordData_.reset();
  parameters_ = others ? std::move(others) : ParametersModel::create();
  // viewDidLoad may not have run yet, and the steps fall back on this size where the settings give
  // none.
  if (screenWidth_ == 0) {
    const ui::Rect b = ui::Screen::mainScreen().bounds();
    screenWidth_ = b.width();
    screenHeight_ = b.height();
  }
  kind_ = kind;
  facade_ = WexoInterfaceView::create();
  facade_->reset();
  manageNum_ = serialNumber;
  idNumber_ = clientIdno;
  clientName_ = clientName;
  pdfKey_ = pdfKey;
}

void JQSignature::signHandleWithSerialNumber(const std::string& serialNumber, const std::string& clientIdno,
                                             const std::string& clientName, const std::string& pdfKey,
                                             std::shared_ptr<ParametersModel> others, int signType) {
  start(serialNumber, clientIdno, clientName, pdfKey, std::move(others), "1");
  if (signType == 0) {
    evidenceMode_ = true;
    // Turns S off, so the signature follows any photo or recording. The write lands in the host's
    // own model when it passed one.
    parameters_->isSignFirst = "Y";
  } else if (signType == 1) {
    evidenceMode_ = false;
  }
  schedule(firstStep(), 0);
}

void JQSignature::signHandleWithSerialNumber(const std::string& serialNumber, const std::string& clientIdno,
                                             const std::string& clientName, const std::string& pdfKey,
                                             std::shared_ptr<ParametersModel> others,
                                             const std::optional<platform::Data>& imageData,
                                             const std::optional<platform::Data>& recordData) {
  // start has to come first, since conditions reads parameters_ and the evidence below goes into
  // the facade it creates.
  start(serialNumber, clientIdno, clientName, pdfKey, std::move(others), "2");
  const auto [S, A, P, F] = conditions();
  (void)S, (void)F;
  // Supplied data counts only if its setting is not "N". Each piece must be accepted by the facade
  // before it is kept for the report, and the first refusal ends the session with no step shown.
  if (recordData && A) {
    if (!facade_->addEvidence(53, 20, *recordData, 3, false)) {
      fail(sign_status::kRecordRefused, sign_status::kRecordRefusedMessage, 0);
      return;
    }
    recordData_ = recordData;
  }
  if (imageData && P) {
    if (!facade_->addEvidence(50, 20, *imageData, 0, false)) {
      fail(sign_status::kPhotoRefused, sign_status::kPhotoRefusedMessage, 0);
      return;
    }
    photoData_ = imageData;
  }
  schedule(Step::Signature, 0);
}

void JQSignature::schedule(Step step, double delay) {
  // The weak pointer keeps a waiting step from prolonging this controller's life. shared_from_this
  // needs a shared_ptr as owner, which create provides.
  std::weak_ptr<JQSignature> weak = std::static_pointer_cast<JQSignature>(shared_from_this());
  const unsigned session = session_;
  platform::RunLoop::main().postAfter(delay, [weak, step, session] {
    auto self = weak.lock();
    // If start runs during the 0.2 s after a signature, session_ goes from 1 to 2 and the step
    // that captured 1 returns here.
    if (!self || self->session_ != session || self->reported_) return;
    self->run(step);
  });
}

void JQSignature::run(Step step) {
  switch (step) {
    case Step::Signature: presentSignView(); break;
    case Step::Photo: presentPhotoView(); break;
    case Step::Record: presentRecordView(); break;
    case Step::Result: returnData(); break;
  }
}

// ---- the steps

void JQSignature::presentSignView() {
  auto step = SignViewController::create();
  step->wexoview = facade_;
  step->clientName = clientName_;
  step->idNumber = idNumber_;
  step->manageNum = manageNum_;
  step->pdfKey = pdfKey_;
  // The cast drops any fraction before the zero test, so 2.7 would give 2, while 0.5 would give 0
  // and then 1.
  const int scale = static_cast<int>(parameters_->signScale);
  step->signScale = scale == 0 ? 1 : scale;
  step->signImageSize = parameters_->signImageSize.width == 0 ? ui::Size{screenWidth_, screenHeight_} : parameters_->signImageSize;
  const bool position = parameters_->Position && !parameters_->Position->empty();
  step->Position = position ? parameters_->Position : std::optional<std::string>("3");
  step->AlertTitle = parameters_->signViewAlertTiltle;
  step->isPreView = parameters_->IsPreView;
  step->BigTitleArr = parameters_->BigTiltleArr;
  step->delegate = std::static_pointer_cast<JQSignature>(shared_from_this());
  presentViewController(step, false);
}

void JQSignature::presentPhotoView() {
  auto step = PhotoTakeViewController::create();
  step->mypackage = facade_;
  step->clientName = clientName_;
  step->idNumber = idNumber_;
  step->manageNum = manageNum_;
  step->clientImageQuality = parameters_->clientImageQuality == 0 ? 100 : parameters_->clientImageQuality;
  const ui::Size size = parameters_->photoSize;
  step->photoSize = size.width == 0 || size.height == 0 ? ui::Size{screenWidth_, screenHeight_} : size;
  step->IsEvidence = evidenceMode_;
  step->CameraTipString = parameters_->CamereAlertTiltle.value_or("");
  step->delegate = std::static_pointer_cast<JQSignature>(shared_from_this());
  if (DeviceInfo::compareNumerically(DeviceInfo().getIosVersion(), "8.0") >= 0)
    setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
  presentViewController(step, false);
}

void JQSignature::presentRecordView() {
  auto step = RcordForTarvikViewController::create();
  step->recordDurTime = parameters_->recordDurTime == 0 ? 100 : parameters_->recordDurTime;
  step->IsEvidence = evidenceMode_;
  step->mypackage = facade_;
  step->delegate = std::static_pointer_cast<JQSignature>(shared_from_this());
  presentViewController(step, false);
}

void JQSignature::signViewCallBackWithSignImage(const std::shared_ptr<ui::Image>& image) {
  if (reported_) return;
  signImage_ = image;
  auto bytes = sign_pictures::jpeg(image, 1.0);
  // If encoding yields no bytes, signData_ stays without a value and the session still moves on.
  if (!bytes.empty()) signData_ = std::move(bytes);
  schedule(stepAfterSignature(), 0.2);
}

void JQSignature::photoViewCallBackWithPhotoData(const std::shared_ptr<ui::Image>& photo) {
  if (reported_) return;
  auto bytes = sign_pictures::jpeg(photo, 1.0);
  if (!bytes.empty()) photoData_ = std::move(bytes);
  schedule(stepAfterPhoto(), conditions().A ? 0.5 : 0);
}

void JQSignature::recordViewCallBackWithRcordData(const platform::Data& record) {
  if (reported_) return;
  recordData_ = record;
  schedule(stepAfterRecord(), 0);
}

void JQSignature::signViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) {
  // The 0.5 s holds back only the dismissal; fail informs the delegate at once.
  fail(code, message, 0.5);
}
void JQSignature::photoViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) {
  fail(code, message, 0);
}
void JQSignature::recordViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) {
  fail(code, message, 0);
}

// ---- the report

void JQSignature::fail(const std::string& code, const std::optional<std::string>& message, double dismissDelay) {
  if (reported_) return;
  // Set before the delegate is called, so a step's notice arriving during that call is turned away
  // and a step still waiting in the run loop does not open.
  reported_ = true;
  if (auto d = delegate()) d->SignEntranceFailCallBackWithErrorCode(code, message);
  std::weak_ptr<JQSignature> weak = std::static_pointer_cast<JQSignature>(shared_from_this());
  platform::RunLoop::main().postAfter(dismissDelay, [weak] {
    if (auto self = weak.lock()) self->dismissSelf();
  });
}

void JQSignature::returnData() {
  if (reported_) return;
  auto d = delegate();
  std::weak_ptr<JQSignature> weak = std::static_pointer_cast<JQSignature>(shared_from_this());
  auto dismissLater = [weak] {
    platform::RunLoop::main().postAfter(0, [weak] {
      if (auto self = weak.lock()) self->dismissSelf();
    });
  };
  // With the delegate gone there is no one to report to, so no package is built and the controller
  // just closes.
  if (!d) {
    reported_ = true;
    dismissLater();
    return;
  }
  if (manageNum_.empty()) {
    fail(sign_status::kPackageFailed, sign_status::kNoSerialNumber, 0);
    return;
  }
  // Debugflag has two effects: passed as sm2 it sets encAlg to 1, and below it selects the
  // prefixed result. The nullopt makes the template an empty document.
  const std::string package = EncodeClass::encodeWithWexoInterfaceView(facade_, manageNum_, std::nullopt, parameters_->Debugflag);
  if (package == EncodeClass::kFailed) {
    fail(sign_status::kPackageFailed, sign_status::kPackageFailedMessage, 0);
    return;
  }
  std::string result = package;
  if (parameters_->Debugflag)
    result = std::string(kDebugPrefix) + KVCrypt::Encode_base64_NSStringToNSString(pdfKey_) + "|" +
             KVCrypt::Encode_base64_NSStringToNSString(manageNum_) + "|" + KVCrypt::Encode_base64_NSStringToNSString(package);
  // Set only after packaging, because fail returns at once when reported_ is true and the two
  // failures above would then never reach the delegate.
  reported_ = true;
  d->SignEntranceSucceedCallBackWithSignImageData(signData_, photoData_, recordData_, result);
  dismissLater();
}

void JQSignature::dismissSelf() {
  // Does nothing when no controller is presenting this one, for instance after the host has
  // already taken it down.
  if (presentingViewController()) dismissViewControllerAnimated(false);
}
