/*
 * Leads a facade through template, form and datagram in that fixed order and stops at the first
 * step that refuses. A refusal comes back as the kFailed text rather than as a separate flag, so a
 * caller has to compare the result with it before use.
 */
#include "signature/wrapper/EncodeClass.h"

#include "platform/foundation/Log.h"
#include "signature/handwrite/public/SignBundle.h"

namespace {
void alert(const std::string& title) { sign_bundle::alert(title, "OK"); }
}  // namespace

bool EncodeClass::setDataArrayWithInformation(const std::optional<std::string>& information, const std::string& manageNum,
                                              const std::shared_ptr<WexoInterfaceView>& facade) {
  PdfCrdRule rule{manageNum, std::string("112233")};
  // Absent information still sets a template, from an empty document.
  return facade->setTemplate(std::string("12"), platform::dataFromString(information.value_or("")), rule);
}

formInformation EncodeClass::setFormInfoData(const std::string& manageNum, bool sm2) {
  APP_LOG("signature", sm2 ? "SM2" : "RSA");
  formInformation form;
  form.WONo = manageNum;
  form.FlowID = "12";
  form.Channel = "999999";
  form.IsSync = "false";
  form.IsUnit = "false";
  form.encAlg = sm2 ? 1 : 0;
  return form;
}

std::string EncodeClass::encodeWithWexoInterfaceView(const std::shared_ptr<WexoInterfaceView>& facade,
                                                     const std::string& manageNum,
                                                     const std::optional<std::string>& information, bool sm2) {
  // The null test must stay first, as setDataArrayWithInformation dereferences the facade without
  // a check.
  if (!facade || !setDataArrayWithInformation(information, manageNum, facade)) {
    alert("设置模版失败");
    return kFailed;
  }
  if (!facade->setFormInfo(setFormInfoData(manageNum, sm2))) {
    alert("设置模版失败");
    return kFailed;
  }
  auto datagram = facade->getUploadDataGram();
  // An absent and an empty datagram count alike as failure.
  if (!datagram || datagram->empty()) {
    alert(kFailed);
    return kFailed;
  }
  return *datagram;
}
