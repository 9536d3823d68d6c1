#pragma once
// The shell's signature screen object (least for now): it starts the
// electronic signature (JQSignature) over a controller with the page's
// parameters and hands the component's one report to its delegate (held
// weakly), on the main thread; the component closes its own screen. While a
// signing runs the shell's signature-in-progress flag is set.
//
// Parameters: "serialNumber", "clientIdno", "clientName", "pdfKey", and
// "signTitle" (the text over the pad). Only the signature step runs.
#include <memory>

#include "platform/foundation/Types.h"
#include "platform/ui/ViewController.h"
#include "signature/wrapper/JQSignature.h"

class ESignatureController : public SignEntranceDelegate, public std::enable_shared_from_this<ESignatureController> {
 public:
  static std::shared_ptr<ESignatureController> create() { return std::make_shared<ESignatureController>(); }

  std::weak_ptr<SignEntranceDelegate> delegate;
  std::shared_ptr<platform::ui::ViewController> tempController;

  void enterESignature(const platform::Json& params);
  const std::shared_ptr<JQSignature>& signature() const { return signature_; }

  void SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& signImage,
                                                    const std::optional<platform::Data>& photo,
                                                    const std::optional<platform::Data>& record,
                                                    const std::string& encodeString) override;
  void SignEntranceFailCallBackWithErrorCode(const std::string& code, const std::optional<std::string>& message) override;

 private:
  std::shared_ptr<JQSignature> signature_;
  bool reported_ = false;
};
