// The face check's result: the face image cut from the camera picture with
// its attribute dictionary, handed to the host or uploaded by the check
// itself, and the reports that follow.
#include <charconv>

#include "face-check/controller/JQFaceCheck.h"
#include "face-check/model/JQFaceImageInfoConversion.h"
#include "face-check/tools/UIImageMGFixOrientation.h"
#include "platform/foundation/Log.h"

namespace ui = platform::ui;
using platform::Json;

namespace {

// "%f" in the C locale, whatever the process's locale.
std::string fixed(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

constexpr long kUploadTag = 1004;

}  // namespace

Json JQFaceCheck::faceImageInfoDictionary(const JQFaceImageInfo& a, ui::Size faceCropSize) {
  return Json{{"has_face", a.has_face ? "ture" : "false"},
              {"deflection_h", fixed(a.yaw)},
              {"deflection_v", fixed(a.pitch)},
              {"blur_motion", fixed(a.blurness_motion)},
              {"blur_gaussian", fixed(a.blurness_gaussian)},
              {"eye_left_hwratio", fixed(a.eye_left_hwratio)},
              {"eye_right_hwratio", fixed(a.eye_right_hwratio)},
              {"mouth_hwratio", fixed(a.mouth_hwratio)},
              {"brightness", fixed(a.brightness)},
              {"glasses", fixed(a.glasses)},
              {"quality", fixed(a.quality)},
              {"width", fixed(faceCropSize.width)},
              {"height", fixed(faceCropSize.height)},
              {"content_type", "jpg"}};
}

ui::Rect JQFaceCheck::cutRectangle(const JQFaceImageInfo& a, const JQFaceImageInfo& c) {
  const ui::Rect& f = a.face_rect;
  const ui::Point m = c.face_rect.origin;
  return ui::Rect(f.origin.x - m.x, f.origin.y - 60 - m.y, f.size.width + 2 * m.x, f.size.height + 2 * m.y + 60);
}

ui::Rect JQFaceCheck::cutInsidePicture(const ui::Rect& cut, ui::Size picture, const ui::Rect& fallback) {
  const double left = std::max(0.0, cut.origin.x), top = std::max(0.0, cut.origin.y);
  const double right = std::min(picture.width, cut.origin.x + cut.size.width);
  const double bottom = std::min(picture.height, cut.origin.y + cut.size.height);
  if (right <= left || bottom <= top) return fallback;
  return ui::Rect(left, top, right - left, bottom - top);
}

void JQFaceCheck::sendImage(const std::shared_ptr<platform::media::DetectionFrame>& frame) {
  onMainWhileOpen([frame](JQFaceCheck& check) {
    if (!check.url1004_) check.url1004_ = JQFaceRequest::init();
    auto f = frame ? frame : check.personImageDetection_;
    if (!f) return;
    auto picture = f->image();
    const int maxSize = picture ? static_cast<int>(picture->size().width) : 0;
    check.personImageDetection_ = f->croppedFaceFrame(maxSize);
    check.personImage_ = check.personImageDetection_ ? check.personImageDetection_->image() : nullptr;
    const JQFaceImageInfo a = JQFaceImageInfoFrom(f->attributes());
    const JQFaceImageInfo c =
        check.personImageDetection_ ? JQFaceImageInfoFrom(check.personImageDetection_->attributes()) : JQFaceImageInfo{};
    Json info = faceImageInfoDictionary(a, check.personImage_ ? check.personImage_->size() : ui::Size{});
    const ui::Rect cut =
        cutInsidePicture(cutRectangle(a, c), picture ? picture->size() : ui::Size{}, f->faceCropRect());
    auto faceImage = UIImageMGFixOrientation::MGCroppedImage(picture, cut);
    info["face_rect"] = Json{{"face_rect_top_left", fixed(cut.origin.x)},
                             {"face_rect_top_right", fixed(cut.origin.y)},
                             {"face_rect_width", fixed(cut.size.width)},
                             {"face_rect_height", fixed(cut.size.height)}};
    if (check.interfaceType_ == "0") {
      auto host = check.delegate();
      auto block = [weak = std::weak_ptr<JQFaceCheck>(check.self())](const std::optional<Json>& dictionary) {
        auto self = weak.lock();
        if (!self || self->closed_ || !dictionary) return;
        if (self->sendView_) self->sendView_->stopLoading();
        self->backToAppAnimated(true);
      };
      if (!host || !host->getJqcheckreportWithImage(picture, faceImage, info, block)) {
        // Nobody takes the result: the picture goes, the host hears of the end.
        APP_LOG(kLogTag, "no host takes the local result");
        check.personImage_ = nullptr;
        check.personImageDetection_ = nullptr;
        check.checkFail(kInterrupt);
      }
      return;
    }
    check.showSendIngView();
    check.url1004_->requestSendImageWithDelegate(std::weak_ptr<JQFaceRequestDelegate>(check.self()), kUploadTag, "1",
                                                 check.cardId_, faceImage, info.dump());
    check.url1004_->requestStart();
  });
}

bool JQFaceCheck::requestFinish(const std::optional<Json>& result, const std::optional<JQFaceError>& error, long tag) {
  if (closed_) return true;
  if (error) {
    APP_LOG_WARNING(kLogTag, "the upload failed with code " + std::to_string(error->code));
    if (sendView_) sendView_->loadFail(kTimeoutText);
    return true;
  }
  if (tag != kUploadTag) return true;
  const Json* data = result && result->is_object() && result->contains("data") ? &(*result)["data"] : nullptr;
  auto field = [&](const char* key) -> std::optional<std::string> {
    if (!data || !data->is_object()) return std::nullopt;
    auto it = data->find(key);
    if (it == data->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto code = field("returnCode");
  const auto message = field("returnMsg");
  if (code == "00" && message && *message != "<null>") {
    imageId_ = message;
    checkSuccess();
  } else if (sendView_) {
    sendView_->loadFail(kUploadFailedText);
  }
  return true;
}

bool JQFaceCheck::sendViewClickedButtonAtIndex(long index) {
  if (closed_) return true;
  if (index == 0) {
    // The host hears that the check ended before the screen goes.
    checkFail(kInterrupt);
    return true;
  }
  if (!imageId_ && url1004_) url1004_->requestStart();
  return true;
}

void JQFaceCheck::clickedButtonAtIndex(ui::AlertView& alertView, long) {
  if (alertView.tag() == kSaveResultAlertTag || closed_ || reported_) return;
  if (sendView_) sendView_->stopLoading();
  // The camera-access alert: the host hears a refused camera where it takes
  // failure reports, otherwise the no-picture error of the upload report.
  reported_ = true;
  if (auto host = delegate()) {
    const std::string info = failedTypeInfo(kCameraDenied);
    const Json report = {{"failedType", std::to_string(kCameraDenied)}, {"failedTypeInfo", info}};
    if (host->getSingleJQcheckReport(report, JQFaceError{info, kCameraDenied, info, report}, *this)) {
      backToAppAnimated(true);
      return;
    }
  }
  checkSuccess();
}

void JQFaceCheck::checkSuccess() {
  reported_ = true;
  stopcheckFace();
  if (auto host = delegate()) {
    if (personImage_ && imageId_) {
      JQCheckReport report{*imageId_, {}};
      if (livenessDetector_)
        for (const auto& frame : livenessDetector_->validFrames()) {
          auto info = JQFaceInfo::create();
          info->setWithInfo(*frame);
          report.imageInfoArr.push_back(info);
        }
      host->getJQcheckReport(report, personImage_, std::nullopt);
    } else {
      const JQFaceError error{"无图片无ID", -1001, "no image no ID", Json{{"NSLocalizedDescription", "no image no ID"}}};
      host->getJQcheckReport(std::nullopt, personImage_, error);
    }
  }
  backToAppAnimated(true);
}
