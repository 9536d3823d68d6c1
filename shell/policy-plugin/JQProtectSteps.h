/*
 * Ties each native screen to the web call that opened it. Every step joins the delegate interface
 * of its screen with JQProtectStepBase, so a screen's callback becomes one call to answer().
 * Photo, signature and procedure steps own their screens and are known to them weakly; the face
 * step is owned the other way round.
 */
#pragma once
// The steps of JQProtectPlugin: each keeps the callback id of the action
// that started it and answers there.
#include <memory>
#include <string>

#include "face-check/controller/JQCheckDelegate.h"
#include "platform/foundation/Types.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "shell/face-check-plugin/JQFaceViewController.h"
#include "shell/image-picker/ImageDataPicker.h"
#include "shell/policy-plugin/JQProtectPlugin.h"
#include "shell/notice/JQProgressView.h"
#include "shell/face-check-plugin/FaceCheckAnswers.h"
#include "shell/procedure/ProcedureViewController.h"
#include "shell/signature-screen/ESignatureController.h"

struct JQProtectStepBase {
  // Weak because the plug-in owns its steps; a strong pointer here would form a cycle that keeps
  // both alive.
  std::weak_ptr<JQProtectPlugin> plugin;
  std::string callbackId;
  // The action's last argument, or null JSON when goD23Task came without one.
  platform::Json params;
  void answer(const platform::web::plugins::PluginResult& result) const;
};

// The camera reports through the first two callbacks and the album through the third, which takes
// an empty list as a cancel.
class JQProtectPlugin::PhotoStep : public ImageDataPickerDelegate, public JQProtectStepBase {
 public:
  std::shared_ptr<ImageDataPicker> ImageDataPic;
  void didFinishPickingMediaWithInfo(platform::media::ImagePickerController& picker,
                                     const platform::media::PickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::media::ImagePickerController& picker) override;
  void didFinishPickingPhotos(const std::vector<std::shared_ptr<platform::ui::Image>>& photos) override;
};

// Receives its reports through signNature, which forwards only the first one, so a signing gives
// the page at most one answer.
class JQProtectPlugin::SignStep : public SignEntranceDelegate, public JQProtectStepBase {
 public:
  std::shared_ptr<ESignatureController> signNature;
  void SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& signImage,
                                                    const std::optional<platform::Data>& photo,
                                                    const std::optional<platform::Data>& record,
                                                    const std::string& encodeString) override;
  void SignEntranceFailCallBackWithErrorCode(const std::string& code, const std::optional<std::string>& message) override;
};

class JQProtectPlugin::ProcedureStep : public ESignatureDelegate, public JQProtectStepBase {
 public:
  // Kept so that the step can dismiss the whole navigation controller, with the procedure screen
  // inside it.
  std::shared_ptr<platform::ui::NavigationController> navigation;
  std::shared_ptr<ProcedureViewController> procedure;
  void backFromSignwith(const platform::Json& value) override;
};

// Held by its presenter (which holds its delegate strongly), not by the plug-in.
class JQProtectPlugin::FaceStep : public JQCheckDelegate, public JQProtectStepBase {
 public:
  // Handles a passed check: it runs resultBlock, answers the page and returns 0.
  std::optional<long> getJqcheckreportWithImage(const std::shared_ptr<platform::ui::Image>& image,
                                                const std::shared_ptr<platform::ui::Image>& faceImage,
                                                const platform::Json& faceImageInfo, ResultBlock resultBlock) override;
  // Handles a failed check: it shows the notice, answers the report and returns true.
  bool getSingleJQcheckReport(const platform::Json& report, const JQFaceError& error, JQFaceCheck& check) override;
};
