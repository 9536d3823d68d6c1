#pragma once
// The shell's web plug-in for a face check: the page action
// invokeJQFaceCheck presents a check with the page's info text and answers
// the page with the face as Base64 JPEG, or uploads it (multipart: "file"
// "face.jpg" image/jpeg, "faceInfo" the JSON text of the face rectangle,
// "extraText") to the page's URL and answers with the reply.
//
// Page parameters: "infoText", "uploadUrl", "extraText". Answers: status 1
// {"faceImage", "face_rect"}, or the upload's reply when its "status" is
// "success"; status 9 {"status": "fail"} for any other reply or a refused
// URL, "上传失败" for a failed upload, {"status": "fail", "description":
// "未传递身份证信息"} without arguments, and a failed check's report
// {"failedType", "failedTypeInfo"} (besides the notice "检测失败").
//
// Where this differs from the design it follows: an upload URL must be
// https on a host the face settings allow, checked before anything shows;
// each check answers the callback id of the action that started it; a
// second action while a check is on screen closes that check (which answers
// its own id with status 9) and presents once it has gone; a failed check
// answers its page; the plug-in's dismissal after the check closed itself
// does nothing. Pictures and Base64 texts stay in memory. Main thread.
#include <memory>
#include <string>

#include "face-check/controller/JQCheckDelegate.h"
#include "platform/web/plugins/Plugin.h"
#include "shell/face-check-plugin/JQFaceViewController.h"

class JQFaceCheckPlugin : public platform::web::plugins::Plugin {
 public:
  static constexpr const char* kInfoTextKey = "infoText";
  static constexpr const char* kUploadUrlKey = "uploadUrl";
  static constexpr const char* kExtraTextKey = "extraText";
  static constexpr const char* kStatusKey = "status";
  static constexpr const char* kSuccess = "success";
  static constexpr const char* kFail = "fail";
  static constexpr const char* kUploadFailed = "上传失败";
  static constexpr const char* kNoArguments = "未传递身份证信息";

  JQFaceCheckPlugin();
  void invokeJQFaceCheck(const platform::web::plugins::InvokedCommand& command);

  const std::shared_ptr<JQFaceViewController>& jqFaceViewController() const { return jqFaceViewController_; }
  const std::string& callbackId() const { return callbackId_; }
  const platform::Json& paramDic() const { return paramDic_; }

  // One check and the page action it answers.
  class Session;

 private:
  void present(const std::shared_ptr<Session>& session);
  void send(const platform::web::plugins::PluginResult& result, const std::string& callbackId);

  std::optional<platform::web::plugins::InvokedCommand> tempCommand_;
  std::string callbackId_;
  platform::Json paramDic_;
  std::shared_ptr<JQFaceViewController> jqFaceViewController_;
};
