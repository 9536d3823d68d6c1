/*
 * Opens the signature component and stands between it and the caller's delegate. enterESignature
 * prepares the settings, raises the signing flag and starts the component once its screen is up;
 * the two callbacks then forward the outcome.
 */
#include "shell/signature-screen/ESignatureController.h"

#include "shell/app-delegate/AppDelegate.h"
#include "shell/presenter/ScreenPresenter.h"

namespace {
std::string text(const platform::Json& params, const char* key) {
  if (!params.is_object()) return "";
  auto it = params.find(key);
  // A value that isn't text, such as the number 5, gives an empty string like an absent key.
  return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

void ESignatureController::enterESignature(const platform::Json& params) {
  signature_ = JQSignature::create();
  // Requires that a shared_ptr owns this controller.
  signature_->setDelegate(std::weak_ptr<SignEntranceDelegate>(shared_from_this()));
  auto settings = ParametersModel::create();
  settings->isPhoto = "N";
  settings->isAudio = "N";
  settings->signViewAlertTiltle = text(params, "signTitle");
  const std::string name = text(params, "clientName");
  if (!name.empty()) settings->BigTiltleArr = {name};
  // Not lowered in this class; the delegate does that when it gets the outcome.
  AppDelegate::shareAppDelegate()->setIsSingning(true);
  auto signature = signature_;
  // Captures by value because it may run after this method has returned.
  auto start = [signature, params, settings, name] {
    signature->signHandleWithSerialNumber(text(params, "serialNumber"), text(params, "clientIdno"), name,
                                          text(params, "pdfKey"), settings, 1);
  };
  // With a host, signing starts as the presentation's completion; without one, at once.
  if (tempController) ScreenPresenter::presentWhenFree(tempController, signature_, true, start);
  else start();
}

void ESignatureController::SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& signImage,
                                                                        const std::optional<platform::Data>& photo,
                                                                        const std::optional<platform::Data>& record,
                                                                        const std::string& encodeString) {
  // Both callbacks share reported_, so a failure after a success is dropped, and the reverse.
  if (reported_) return;
  reported_ = true;
  if (auto d = delegate.lock()) d->SignEntranceSucceedCallBackWithSignImageData(signImage, photo, record, encodeString);
}

void ESignatureController::SignEntranceFailCallBackWithErrorCode(const std::string& code,
                                                                 const std::optional<std::string>& message) {
  if (reported_) return;
  reported_ = true;
  if (auto d = delegate.lock()) d->SignEntranceFailCallBackWithErrorCode(code, message);
}
