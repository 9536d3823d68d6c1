// The face check's result. For now a placeholder: the calls are recorded,
// and the camera-access alert's button closes the screen.
#include "face-check/controller/JQFaceCheck.h"

void JQFaceCheck::sendImage(const std::shared_ptr<platform::media::DetectionFrame>& frame) {
  record(frame ? "sendImage(frame)" : "sendImage(nil)");
}

void JQFaceCheck::requestFinish(const std::optional<platform::Json>&, const std::optional<JQFaceError>&, long tag) {
  record("requestFinish(" + std::to_string(tag) + ")");
}

void JQFaceCheck::sendViewClickedButtonAtIndex(long index) {
  record("sendViewClickedButtonAtIndex(" + std::to_string(index) + ")");
}

void JQFaceCheck::clickedButtonAtIndex(platform::ui::AlertView& alertView, long) {
  if (alertView.tag() == kSaveResultAlertTag) return;
  record("stopLoading");
  checkSuccess();
}

void JQFaceCheck::checkSuccess() {
  record("checkSuccess");
  stopcheckFace();
  backToAppAnimated(true);
}
