#pragma once
// Turns a signing session's facade into its evidence package text: the
// information document as template "12", the form header, then the upload
// datagram. Any failure shows its alert and answers "打包失败".
#include <memory>
#include <optional>
#include <string>

#include "signature/handwrite/facade/WexoInterfaceView.h"

class EncodeClass {
 public:
  static constexpr const char* kFailed = "打包失败";
  static std::string encodeWithWexoInterfaceView(const std::shared_ptr<WexoInterfaceView>& facade,
                                                 const std::string& manageNum, const std::optional<std::string>& information,
                                                 bool sm2);
  static bool setDataArrayWithInformation(const std::optional<std::string>& information, const std::string& manageNum,
                                          const std::shared_ptr<WexoInterfaceView>& facade);
  static formInformation setFormInfoData(const std::string& manageNum, bool sm2);
};
