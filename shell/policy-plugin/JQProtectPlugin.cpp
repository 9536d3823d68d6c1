/*
 * Turns web actions into native screens and their outcomes into web answers. An action goes
 * through begin, which stores its callback id and last argument in members that the next action
 * overwrites; makeStep then copies both into a step object. The step acts as the screen's delegate
 * and answers through the plug-in's send. The plug-in owns the photo, signature and procedure
 * steps and those own their screens, while the links back are weak, so a step must stay in its
 * member for the callbacks to arrive.
 */
#include "shell/policy-plugin/JQProtectPlugin.h"

#include <cstdio>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Value.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "shell/app-delegate/AppDelegate.h"
#include "shell/home/HomeViewController.h"
#include "shell/presenter/ScreenPresenter.h"
#include "shell/policy-plugin/JQProtectSteps.h"
#include "shell/tools/JQCommTools.h"

using platform::Json;
using platform::web::plugins::CommandStatus;
using platform::web::plugins::InvokedCommand;
using platform::web::plugins::PluginResult;

namespace {

constexpr const char* kLogTag = "shell";

using platform::value::getString;

// A number parameter (a number or a numeric text); nothing when absent.
std::optional<double> number(const Json& params, const char* key) {
  if (!params.is_object()) return std::nullopt;
  auto it = params.find(key);
  if (it == params.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    try {
      // std::stod reads a leading number, so "640px" gives 640, while "abc" or a number out of
      // range throws and counts as absent.
      return std::stod(it->get<std::string>());
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

Json imageEntry(const platform::Data& data) {
  return Json{{JQProtectPlugin::kImageKey, KVCrypt::Encode_base64_NSDataToNSString(data)}};
}

}  // namespace

void JQProtectStepBase::answer(const PluginResult& result) const {
  // A step can be called after the plug-in is gone; the result is then dropped.
  if (auto p = plugin.lock()) p->send(result, callbackId);
}

// ---- the photo step

void JQProtectPlugin::PhotoStep::didFinishPickingMediaWithInfo(platform::media::ImagePickerController& picker,
                                                               const platform::media::PickerMediaInfo& info) {
  const auto side = number(params, "width");
  const auto height = number(params, "height");
  // Each side falls back on its own: {"width": 1000} gives limits of 1000 by 640.
  const double w = side.value_or(kDefaultSide), h = height.value_or(kDefaultSide);
  const platform::Data data = ImageDataPicker::dealWithImage(info.originalImage, w, h,
                                                             number(params, "maxBytes").value_or(kDefaultMaxBytes),
                                                             number(params, "quality").value_or(kDefaultQuality));
  // The single photo is wrapped in an array too, so camera and album answers have the same shape.
  answer(PluginResult::resultWithStatus(CommandStatus::Ok, Json::array({imageEntry(data)})));
  picker.dismissViewControllerAnimated(true);
}

void JQProtectPlugin::PhotoStep::imagePickerControllerDidCancel(platform::media::ImagePickerController& picker) {
  answer(PluginResult::resultWithStatus(CommandStatus::Error, std::string(kCancelled)));
  picker.dismissViewControllerAnimated(true);
}

void JQProtectPlugin::PhotoStep::didFinishPickingPhotos(const std::vector<std::shared_ptr<platform::ui::Image>>& photos) {
  // An album closed with nothing picked is answered like a cancelled camera.
  if (photos.empty()) {
    answer(PluginResult::resultWithStatus(CommandStatus::Error, std::string(kCancelled)));
    return;
  }
  // Entries keep the order of the picked photos. The limits are passed on as optionals here, so an
  // absent one reaches dealWithImage as nullopt and not as the plug-in's default.
  Json entries = Json::array();
  for (const auto& photo : photos)
    entries.push_back(imageEntry(ImageDataPicker::dealWithImage(photo, number(params, "width"), number(params, "height"),
                                                                number(params, "maxBytes"), number(params, "quality"))));
  answer(PluginResult::resultWithStatus(CommandStatus::Ok, entries));
}

// ---- the signature step

void JQProtectPlugin::SignStep::SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& signImage,
                                                                             const std::optional<platform::Data>& photo,
                                                                             const std::optional<platform::Data>&,
                                                                             const std::string& encodeString) {
  // A missing image becomes empty data, so every success answer has all three keys. The third
  // argument, the record, is not passed to the page.
  answer(PluginResult::resultWithStatus(
      CommandStatus::Ok, Json{{"encodeString", encodeString},
                              {"signImage", KVCrypt::Encode_base64_NSDataToNSString(signImage.value_or(platform::Data{}))},
                              {"photoImage", KVCrypt::Encode_base64_NSDataToNSString(photo.value_or(platform::Data{}))}}));
  // enterESignature raised this flag; both outcomes have to lower it, or the app would go on
  // counting as signing.
  AppDelegate::shareAppDelegate()->setIsSingning(false);
}

void JQProtectPlugin::SignStep::SignEntranceFailCallBackWithErrorCode(const std::string& code,
                                                                      const std::optional<std::string>& message) {
  // Lowered before the answer goes out, so whatever runs in response already finds the flag
  // cleared.
  AppDelegate::shareAppDelegate()->setIsSingning(false);
  answer(PluginResult::resultWithStatus(CommandStatus::Error, Json{{"code", code}, {"message", message.value_or("")}}));
}

// ---- the procedure step

void JQProtectPlugin::ProcedureStep::backFromSignwith(const Json& value) {
  answer(PluginResult::resultWithStatus(CommandStatus::Ok, Json{{"result", value}}));
  // presentWhenFree may still be waiting for the host when the value arrives; the navigation
  // controller then has no presenter and there is nothing to dismiss.
  if (navigation && navigation->presentingViewController()) navigation->dismissViewControllerAnimated(true);
}

// ---- the face step

std::optional<long> JQProtectPlugin::FaceStep::getJqcheckreportWithImage(const std::shared_ptr<platform::ui::Image>&,
                                                                         const std::shared_ptr<platform::ui::Image>& faceImage,
                                                                         const Json& faceImageInfo, ResultBlock resultBlock) {
  // The check gets its outcome before the page gets the face; an empty block is skipped.
  if (resultBlock) resultBlock(face_answers::detectedDictionary());  // the check returns to the app
  answer(PluginResult::resultWithStatus(CommandStatus::Ok, face_answers::successDictionary(faceImage, faceImageInfo)));
  return 0;
}

// The page receives the report as it came, and the error argument is not read. The notice goes
// over the key window, so it doesn't depend on the check's own view.
bool JQProtectPlugin::FaceStep::getSingleJQcheckReport(const Json& report, const JQFaceError&, JQFaceCheck&) {
  JQProgressView::showInView(platform::ui::Application::shared().keyWindow(), face_answers::kFailedNotice);
  answer(PluginResult::resultWithStatus(CommandStatus::Error, report));
  return true;
}

// ---- the plug-in

JQProtectPlugin::JQProtectPlugin() {
  // These strings are the names web pages call, so renaming one breaks its callers even though the
  // method still compiles.
  registerAction("getPosImage", [this](const InvokedCommand& c) { getPosImage(c); });
  registerAction("getSignImg", [this](const InvokedCommand& c) { getSignImg(c); });
  registerAction("goD23Task", [this](const InvokedCommand& c) { goD23Task(c); });
  registerAction("getFaceImg", [this](const InvokedCommand& c) { getFaceImg(c); });
}

void JQProtectPlugin::pluginInitialize() { platform::ui::NavigationController::setPortraitOnly(true); }

void JQProtectPlugin::send(const PluginResult& result, const std::string& callbackId) {
  if (auto delegate = commandDelegate()) delegate->sendPluginResult(result, callbackId);
}

// The callback id is stored before the check because the parameter error is answered there too.
// The parameters are the last argument: ["a", {"width": 1}] leaves the object in paramDic_. An
// unchecked empty list leaves null JSON, which number() and getString treat as having no keys.
bool JQProtectPlugin::begin(const InvokedCommand& command, bool checked) {
  tempCommand_ = command;
  callbackId_ = command.callbackId;
  const bool empty = !command.arguments.is_array() || command.arguments.empty();
  if (checked && empty) {
    send(PluginResult::resultWithStatus(CommandStatus::Error, std::string(kParameterError)), callbackId_);
    return false;
  }
  paramDic_ = empty ? Json() : command.arguments.back();
  return true;
}

// Copies the id and the parameters, so a later action that overwrites the members can't redirect
// this step's answer. The plug-in must be owned by a shared_ptr, since shared_from_this throws
// otherwise.
template <class Step>
static std::shared_ptr<Step> makeStep(JQProtectPlugin& plugin, const std::string& callbackId, const Json& params) {
  auto step = std::make_shared<Step>();
  step->plugin = std::static_pointer_cast<JQProtectPlugin>(plugin.shared_from_this());
  step->callbackId = callbackId;
  step->params = params;
  return step;
}

void JQProtectPlugin::getPosImage(const InvokedCommand& command) {
  if (!begin(command, true)) return;
  APP_LOG(kLogTag, "photo step with " + std::to_string(paramDic_.is_object() ? paramDic_.size() : 0) + " parameters");
  // Assigning the new step releases the plug-in's hold on the previous photo step and, through it,
  // on that step's picker.
  photo_ = makeStep<PhotoStep>(*this, callbackId_, paramDic_);
  photo_->ImageDataPic = ImageDataPicker::create();
  // The picker is given only a weak pointer; photo_ is what keeps the delegate alive.
  photo_->ImageDataPic->pickerDelegate = std::weak_ptr<ImageDataPickerDelegate>(photo_);
  photo_->ImageDataPic->tempController = HomeViewController::shareHomeController();
  // Comes last because the picker needs its delegate and its host controller by the time the
  // camera opens.
  photo_->ImageDataPic->getPhotocFromCamera();
}

void JQProtectPlugin::getSignImg(const InvokedCommand& command) {
  if (!begin(command, true)) return;
  sign_ = makeStep<SignStep>(*this, callbackId_, paramDic_);
  sign_->signNature = ESignatureController::create();
  sign_->signNature->delegate = std::weak_ptr<SignEntranceDelegate>(sign_);
  sign_->signNature->tempController = HomeViewController::shareHomeController();
  // Reads tempController to choose how to present and later reports through delegate, so both are
  // set above.
  sign_->signNature->enterESignature(paramDic_);
  auto defaults = platform::UserDefaults::standard();
  // Recorded as soon as the signing is started, whatever its outcome. Without user defaults or a
  // stored agentCode the event carries an empty text.
  platform::AnalyticsClient::shared().trackEvent(
      "电子签名", std::string("保全流程"),
      Json{{"agentCode", defaults ? defaults->stringForKey("agentCode").value_or("") : ""},
           {"signTime", platform::date::format(platform::clock::wallNow(), "yyyy-MM-dd HH:mm:ss")},
           {"systemVersion", platform::DeviceProfile::current().systemVersion},
           {"appVersion", JQCommTools::getCurVersion()}});
}

void JQProtectPlugin::goD23Task(const InvokedCommand& command) {
  // With checked false this returns true in every case, so the result needs no test; the task
  // opens even without arguments.
  begin(command, false);
  procedure_ = makeStep<ProcedureStep>(*this, callbackId_, paramDic_);
  procedure_->procedure = ProcedureViewController::create();
  procedure_->navigation = platform::ui::NavigationController::initWithRootViewController(procedure_->procedure);
  // Held weakly by the screen, so the step lives through procedure_.
  procedure_->procedure->setEledelegate(std::weak_ptr<ESignatureDelegate>(procedure_));
  procedure_->procedure->barCodeNo = getString(paramDic_, "barCodeNo");
  procedure_->procedure->regionCode = getString(paramDic_, "regionCode");
  procedure_->procedure->acceptNo = getString(paramDic_, "acceptNo");
  if (auto home = HomeViewController::shareHomeController())
    ScreenPresenter::presentWhenFree(home, procedure_->navigation, true);
}

std::string JQProtectPlugin::faceInfoText(const Json& params) {
  const std::string name = getString(params, "name");
  // Covers an absent name as well as an empty one.
  if (name.empty()) return kDefaultFaceInfo;
  const std::string info = "您正在为" + name + "办理塔维人寿保全业务";
  return info.empty() ? kDefaultFaceInfo : info;
}

void JQProtectPlugin::getFaceImg(const InvokedCommand& command) {
  if (!begin(command, true)) return;
  // The earlier presenter may still be held elsewhere. Cutting its links releases the old face
  // step, which it holds strongly, so a late result of that check can't reach the old callback
  // through it.
  if (JqFaceCheckViewCtl_) {
    JqFaceCheckViewCtl_->jqFaceCheck = nullptr;
    JqFaceCheckViewCtl_->delegate = nullptr;
    JqFaceCheckViewCtl_->tempController = nullptr;
  }
  JqFaceCheckViewCtl_ = JQFaceViewController::create();
  // No member keeps the face step, because this delegate pointer owns it.
  JqFaceCheckViewCtl_->delegate = makeStep<FaceStep>(*this, callbackId_, paramDic_);
  JqFaceCheckViewCtl_->tempController = HomeViewController::shareHomeController();
  JqFaceCheckViewCtl_->beginCheckwithInfo(faceInfoText(paramDic_), true);
}
