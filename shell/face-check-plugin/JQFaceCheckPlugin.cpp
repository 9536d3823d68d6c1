#include "shell/face-check-plugin/JQFaceCheckPlugin.h"

#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SecureRandom.h"
#include "platform/foundation/Url.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "shell/face-check-plugin/FaceCheckAnswers.h"
#include "shell/notice/JQProgressView.h"
#include "platform/foundation/Value.h"

using platform::Json;
using platform::web::plugins::CommandStatus;
using platform::web::plugins::InvokedCommand;
using platform::web::plugins::PluginResult;

namespace {

constexpr const char* kLogTag = "shell";
constexpr const char* kSuperseded = "另一次人脸检测已开始";

using platform::value::getString;

Json failure() { return Json{{JQFaceCheckPlugin::kStatusKey, JQFaceCheckPlugin::kFail}}; }

// A multipart body whose parts keep the order given.
struct Part {
  std::string name, fileName, contentType;
  platform::Data data;
};
platform::net::RawBody multipart(const std::vector<Part>& parts) {
  char boundary[40];
  std::snprintf(boundary, sizeof boundary, "Boundary+%08X%08X", platform::SecureRandom::random(),
                platform::SecureRandom::random());
  std::string body;
  for (const auto& p : parts) {
    body += std::string("--") + boundary + "\r\nContent-Disposition: form-data; name=\"" + p.name + "\"";
    if (!p.fileName.empty()) body += "; filename=\"" + p.fileName + "\"\r\nContent-Type: " + p.contentType;
    body += "\r\n\r\n";
    body.append(p.data.begin(), p.data.end());
    body += "\r\n";
  }
  body += std::string("--") + boundary + "--\r\n";
  return {platform::dataFromString(body), std::string("multipart/form-data; boundary=") + boundary};
}

// An address as a log line may show it: scheme, host and path.
std::string logged(const std::string& url) {
  auto u = platform::Url::parse(url);
  return u ? u->scheme() + "://" + u->host() + u->path() : std::string("(no URL)");
}

}  // namespace

class JQFaceCheckPlugin::Session : public JQCheckDelegate, public std::enable_shared_from_this<Session> {
 public:
  std::weak_ptr<JQFaceCheckPlugin> plugin;
  std::string callbackId;
  Json params;
  std::weak_ptr<JQFaceCheck> check;

  std::optional<long> getJqcheckreportWithImage(const std::shared_ptr<platform::ui::Image>&,
                                                const std::shared_ptr<platform::ui::Image>& faceImage,
                                                const Json& faceImageInfo, ResultBlock block) override {
    const Json detected = face_answers::detectedDictionary();
    if (block) block(detected);  // the check returns to the app
    const std::string url = getString(params, kUploadUrlKey);
    if (url.empty()) {
      answer(PluginResult::resultWithStatus(CommandStatus::Ok, face_answers::successDictionary(faceImage, faceImageInfo)));
      dismiss();
      return 0;
    }
    upload(url, faceImage, faceImageInfo);
    return 0;
  }

  bool getSingleJQcheckReport(const Json& report, const JQFaceError&, JQFaceCheck&) override {
    auto window = platform::ui::Application::shared().keyWindow();
    JQProgressView::showInView(window, face_answers::kFailedNotice);
    answer(PluginResult::resultWithStatus(CommandStatus::Error, report));
    return true;
  }

  // A newer action takes the screen: this check ends, its page hears so.
  void supersede(std::function<void()> gone) {
    answer(PluginResult::resultWithStatus(CommandStatus::Error,
                                          Json{{kStatusKey, kFail}, {"description", kSuperseded}}));
    auto c = check.lock();
    if (c && !c->isClosed()) c->backToAppAnimated(true, std::move(gone));
    else if (gone) gone();
  }

  bool onScreen() const {
    auto c = check.lock();
    return c && !c->isClosed() && (c->presentingViewController() || c->isBeingPresented());
  }

 private:
  void answer(const PluginResult& result) {
    if (auto p = plugin.lock()) p->send(result, callbackId);
  }

  // The check closes itself; this only makes sure it has gone, never more.
  void dismiss() {
    auto c = check.lock();
    if (c && !c->isClosed()) c->backToAppAnimated(true);
  }

  void upload(const std::string& url, const std::shared_ptr<platform::ui::Image>& faceImage, const Json& info) {
    auto bitmap = faceImage ? platform::ui::render::bitmapFor(*faceImage) : nullptr;
    const auto rect = info.find(face_answers::kAttributeKey);
    std::vector<Part> parts{
        {"file", "face.jpg", "image/jpeg", bitmap ? bitmap->jpegRepresentation(1.0) : platform::Data{}},
        {"faceInfo", "", "", platform::dataFromString(rect != info.end() ? rect->dump() : "{}")},
        {kExtraTextKey, "", "", platform::dataFromString(getString(params, kExtraTextKey))},
    };
    auto request = platform::net::URLRequest::requestWithURL(url, 60);
    request.httpMethod = "POST";
    request.body = multipart(parts);
    platform::net::HTTPClient::shared()->dataTask(request, [self = shared_from_this(), url](const platform::net::HTTPResult& r) {
      const bool failed = r.error || r.statusCode() < 200 || r.statusCode() > 299;
      if (failed) {
        APP_LOG_WARNING(kLogTag, "face upload failed: " + logged(url) + " code " +
                             std::to_string(r.error ? r.error->code : r.statusCode()));
        self->answer(PluginResult::resultWithStatus(CommandStatus::Error, std::string(kUploadFailed)));
      } else {
        const Json reply = platform::value::parseJsonOrNull(r.text());
        const bool success = reply.is_object() && reply.contains(kStatusKey) && reply[kStatusKey] == kSuccess;
        self->answer(success ? PluginResult::resultWithStatus(CommandStatus::Ok, reply)
                             : PluginResult::resultWithStatus(CommandStatus::Error, failure()));
      }
      self->dismiss();
    });
  }
};

JQFaceCheckPlugin::JQFaceCheckPlugin() {
  registerAction("invokeJQFaceCheck", [this](const InvokedCommand& command) { invokeJQFaceCheck(command); });
}

void JQFaceCheckPlugin::send(const PluginResult& result, const std::string& callbackId) {
  if (auto delegate = commandDelegate()) delegate->sendPluginResult(result, callbackId);
}

void JQFaceCheckPlugin::invokeJQFaceCheck(const InvokedCommand& command) {
  tempCommand_ = command;
  callbackId_ = command.callbackId;
  if (!command.arguments.is_array() || command.arguments.empty()) {
    send(PluginResult::resultWithStatus(CommandStatus::Error, Json{{kStatusKey, kFail}, {"description", kNoArguments}}),
         callbackId_);
    return;
  }
  paramDic_ = command.arguments.back();
  const std::string url = getString(paramDic_, kUploadUrlKey);
  if (!url.empty() && !JQFaceSetting::share()->isAllowedUploadURL(url)) {
    APP_LOG_WARNING(kLogTag, "face upload to an address off the allowed hosts refused: " + logged(url));
    send(PluginResult::resultWithStatus(CommandStatus::Error, failure()), callbackId_);
    return;
  }
  auto session = std::make_shared<Session>();
  session->plugin = std::static_pointer_cast<JQFaceCheckPlugin>(shared_from_this());
  session->callbackId = callbackId_;
  session->params = paramDic_;

  auto previous = jqFaceViewController_
                      ? std::dynamic_pointer_cast<Session>(jqFaceViewController_->delegate)
                      : nullptr;
  if (jqFaceViewController_) {
    jqFaceViewController_->jqFaceCheck = nullptr;
    jqFaceViewController_->delegate = nullptr;
    jqFaceViewController_->tempController = nullptr;
    jqFaceViewController_ = nullptr;
  }
  if (previous && previous->onScreen()) {
    std::weak_ptr<JQFaceCheckPlugin> weak = std::static_pointer_cast<JQFaceCheckPlugin>(shared_from_this());
    // Kept alive by the completion until the old check has gone.
    previous->supersede([weak, session, previous] {
      if (auto self = weak.lock()) self->present(session);
    });
    return;
  }
  present(session);
}

void JQFaceCheckPlugin::present(const std::shared_ptr<Session>& session) {
  if (session->callbackId != callbackId_) return;  // a newer action came meanwhile
  jqFaceViewController_ = JQFaceViewController::create();
  jqFaceViewController_->delegate = session;
  jqFaceViewController_->tempController = viewController();
  jqFaceViewController_->beginCheckwithInfo(getString(paramDic_, kInfoTextKey), true);
  session->check = jqFaceViewController_->jqFaceCheck;
}
