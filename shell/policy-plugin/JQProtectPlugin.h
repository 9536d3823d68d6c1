#pragma once
// The shell's web plug-in for the policy-services pages: getPosImage takes a
// photo (the camera, or photos from the album) and answers Base64 texts;
// getSignImg runs the signature screen and answers the signature, the photo
// and the component's encoded text; goD23Task opens the procedure screen and
// answers what it hands back; getFaceImg runs a face check and answers the
// face. Every navigation controller is portrait only: the shell's launch
// makes it so (AppDelegate), and the plug-in's start again.
//
// Built-in texts: the error "参数错误"; photo parameters "width", "height"
// (default 640 both), "maxBytes" (default 204800), "quality" (default 0.6);
// the image key "imageData"; the signature answer's "encodeString",
// "signImage", "photoImage"; the analytics user default "agentCode" and the
// date format "yyyy-MM-dd HH:mm:ss"; the task's "barCodeNo", "regionCode",
// "acceptNo" and its answer key "result"; the face's "name" with the info
// format "您正在为%s办理塔维人寿保全业务" (without a name
// "您正在办理塔维人寿保全业务") and its answer {"faceImage", "face_rect"}.
//
// Where this differs from the design it follows: each step answers the
// callback id of the action that started it; a failed face check answers
// status 9 with its report (besides the notice "检测失败"), a failed
// signature status 9 with its code and message (after the flag is cleared),
// a cancelled picker status 9 with "用户取消了选择". Main thread.
#include <memory>
#include <string>

#include "platform/web/plugins/Plugin.h"

class JQFaceViewController;

class JQProtectPlugin : public platform::web::plugins::Plugin {
 public:
  static constexpr const char* kParameterError = "参数错误";
  static constexpr const char* kCancelled = "用户取消了选择";
  static constexpr const char* kImageKey = "imageData";
  static constexpr double kDefaultSide = 640;
  static constexpr double kDefaultMaxBytes = 204800;
  static constexpr double kDefaultQuality = 0.6;
  static constexpr const char* kDefaultFaceInfo = "您正在办理塔维人寿保全业务";

  JQProtectPlugin();
  void pluginInitialize() override;

  void getPosImage(const platform::web::plugins::InvokedCommand& command);
  void getSignImg(const platform::web::plugins::InvokedCommand& command);
  void goD23Task(const platform::web::plugins::InvokedCommand& command);
  void getFaceImg(const platform::web::plugins::InvokedCommand& command);

  // The face check's info text for the parameters.
  static std::string faceInfoText(const platform::Json& params);

  // The steps in flight (one of each kind).
  class PhotoStep;
  class SignStep;
  class ProcedureStep;
  class FaceStep;
  const std::shared_ptr<PhotoStep>& photoStep() const { return photo_; }
  const std::shared_ptr<SignStep>& signStep() const { return sign_; }
  const std::shared_ptr<ProcedureStep>& procedureStep() const { return procedure_; }
  // The face check's presenter (its delegate is the face step).
  const std::shared_ptr<JQFaceViewController>& faceViewController() const { return JqFaceCheckViewCtl_; }

  void send(const platform::web::plugins::PluginResult& result, const std::string& callbackId);

 private:
  // Stores the command; false (after answering status 9) for an empty argument list when `checked`.
  bool begin(const platform::web::plugins::InvokedCommand& command, bool checked);

  std::optional<platform::web::plugins::InvokedCommand> tempCommand_;
  std::string callbackId_;
  platform::Json paramDic_;
  std::shared_ptr<PhotoStep> photo_;
  std::shared_ptr<SignStep> sign_;
  std::shared_ptr<ProcedureStep> procedure_;
  std::shared_ptr<JQFaceViewController> JqFaceCheckViewCtl_;
};
