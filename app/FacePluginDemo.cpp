#include <filesystem>
#include <memory>
#include <string>

#include "app/Demo.h"
#include "app/FaceCustomer.h"
#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/liveness/LandmarkLivenessDetector.h"
#include "standin/user/FaceScenes.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "shell/home/HomeViewController.h"
#include "shell/policy-plugin/JQProtectPlugin.h"
#include "shell/policy-plugin/JQProtectSteps.h"
#include "shell/web-screen/JQWebViewController.h"
#include "standin/user/StrokeWriter.h"
#include "signature/wrapper/SignViewController.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"
#include "standin/servers/face/FaceServiceServer.h"

namespace app {
namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;
using standin::FaceServiceServer;
namespace {

constexpr const char* kPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<style>body{font-family:sans-serif;margin:16px;background:#f4f6f9} h1{font-size:20px;color:#1d5fa8}
#card{background:#fff;border:1px solid #ccd;border-radius:8px;padding:16px;text-align:center}
#state{font-size:22px;margin:8px 0} #state.passed{color:#1a8f3c} #state.failed{color:#c0392b}
#detail{font-size:14px;color:#556}</style>
<script src="/www/cordova.js"></script></head><body><h1>保全业务 · 人脸识别</h1>
<div id="card"><p id="state">等待本机功能……</p><p id="detail"></p></div>
<script>
window.events = [];
function record(line) { window.events.push(line); }
// What the agent sees of the last answer: the check's result, not its data.
function showResult(ok, m) {
  var state = document.getElementById('state'), detail = document.getElementById('detail');
  if (ok && m && m.status === 'success') {
    state.textContent = '✓ 人脸识别通过'; state.className = 'passed';
    detail.textContent = m.similarity ? '与投保照片比对相似度 ' + Math.round(parseFloat(m.similarity) * 100) + '%' : '';
  } else if (ok && m && m.faceImage) {
    state.textContent = '✓ 已采集客户人脸照片'; state.className = 'passed'; detail.textContent = '';
  } else {
    state.textContent = '人脸识别未完成'; state.className = 'failed';
    detail.textContent = (m && (m.errorMsg || m.message)) || '请重新识别';
  }
}
document.addEventListener('deviceready', function () {
  record('deviceready');
  document.getElementById('state').textContent = '请点击开始人脸识别';
}, false);
window.call = function (tag, service, action, args) {
  cordova.exec(function (m) { record(tag + ' 1 ' + JSON.stringify(m)); showResult(true, m); },
               function (e) { record(tag + ' 9 ' + JSON.stringify(e)); showResult(false, e); }, service, action, args);
};
</script></body></html>)";

// The shell's web screen on a page, driven as the page's user would.
class Page {
 public:
  Page(std::shared_ptr<ui::Window> window, const std::string& url) : window_(std::move(window)) {
    screen_ = JQWebViewController::create(url);
    window_->setRootViewController(screen_);
    window_->makeKeyAndVisible();
    HomeViewController::setShareHomeController(screen_);
    ready_ = waitFor("deviceready");
  }
  bool ready() const { return ready_; }
  const std::shared_ptr<JQWebViewController>& screen() const { return screen_; }
  // Makes the page call a plug-in and waits until the bridge has run it (the
  // engine sends the page's command after its script).
  void call(const std::string& tag, const std::string& service, const std::string& action, const Json& args) {
    const int before = screen_->bridge()->commandsSeen();
    screen_->webView()->stringByEvaluatingJavaScriptFromString("call('" + tag + "', '" + service + "', '" + action +
                                                               "', " + args.dump() + ")");
    platform::RunLoop::main().runUntil([&] { return screen_->bridge()->commandsSeen() > before; }, 10);
  }
  // The page's answer for a tag ("" when none came in time).
  std::string answer(const std::string& tag, double seconds = 30) {
    std::string found;
    platform::RunLoop::main().runUntil([&] { return !(found = lookup(tag)).empty(); }, seconds);
    return found;
  }
  std::shared_ptr<JQFaceCheck> check() const {
    return std::dynamic_pointer_cast<JQFaceCheck>(screen_->presentedViewController());
  }
  // The check a call just opened, once on screen (not one still closing).
  std::shared_ptr<JQFaceCheck> openedCheck(double seconds = 5) {
    std::shared_ptr<JQFaceCheck> found;
    platform::RunLoop::main().runUntil(
        [&] {
          found = check();
          return found && !found->isClosed() && !found->isBeingPresented();
        },
        seconds);
    return found && !found->isClosed() ? found : nullptr;
  }

 private:
  std::string lookup(const std::string& tag) {
    const Json all = Json::parse(screen_->webView()->stringByEvaluatingJavaScriptFromString("JSON.stringify(window.events)"),
                                 nullptr, false);
    for (const auto& e : all)
      if (e.is_string() && e.get<std::string>().rfind(tag + " ", 0) == 0) return e.get<std::string>().substr(tag.size() + 1);
    return "";
  }
  bool waitFor(const std::string& line) {
    return platform::RunLoop::main().runUntil(
        [&] {
          return screen_->webView() &&
                 screen_->webView()->stringByEvaluatingJavaScriptFromString("JSON.stringify(window.events)").find(line) !=
                     std::string::npos;
        },
        10);
  }
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<JQWebViewController> screen_;
  bool ready_ = false;
};

// An answer as the run prints it: long texts (the Base64 pictures) by their length.
std::string shown(const std::string& answer) {
  if (answer.size() < 2) return answer.empty() ? "no answer" : answer;
  const Json reply = Json::parse(answer.substr(2), nullptr, false);
  if (!reply.is_object() && !reply.is_array()) return answer;
  std::function<void(Json&)> shorten = [&](Json& j) {
    if (j.is_string() && j.get<std::string>().size() > 80) j = "(" + std::to_string(j.get<std::string>().size()) + " characters)";
    else if (j.is_object() || j.is_array())
      for (auto& v : j) shorten(v);
  };
  Json copy = reply;
  shorten(copy);
  return answer.substr(0, 2) + copy.dump();
}

// Waits until a screen is fully on (presented and its transition over).
bool onScreen(const std::shared_ptr<ui::ViewController>& screen, double seconds = 5) {
  return screen && platform::RunLoop::main().runUntil(
                       [&] { return screen->presentingViewController() && !screen->isBeingPresented(); }, seconds);
}

// Lets the customer perform the check that is on screen until the page hears of it.
std::string runCheck(Page& page, const std::string& tag, const std::string& screenName) {
  auto& loop = platform::RunLoop::main();
  auto check = page.openedCheck();
  if (!check) return page.answer(tag, 1);
  media::MediaHardware::setFrameSource(media::DevicePosition::Front, faceCustomer(check));
  if (!screenName.empty()) {
    loop.runUntil([&] { return check->curStep() >= 2 || check->isClosed(); }, 20);
    loop.runUntil([] { return false; }, 0.15);  // mid-roll
    say("face plug-in screen: " + ui::render::writeScreen(screenName));
  }
  return page.answer(tag);
}

}  // namespace

void showFacePlugins(standin::LocalServer& server) {
  const std::string cordova = CORDOVA_JS;
  if (!std::filesystem::exists(cordova) || !standin::faceScene(standin::FaceScene::Still)) {
    say("face plug-ins: cordova.js or the face photograph is missing (scripts/setup fetches them); skipped");
    return;
  }
  server.route("/www/cordova.js", standin::Reply::file(cordova, "application/javascript"));
  server.route("/shell/face.html", standin::Reply::bytes(kPage, "text/html; charset=utf-8"));
  const auto& certificates = standin::TestCertificates::shared();
  platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(platform::sandbox::tmp()));
  auto secure = standin::LocalServer::startHttps(certificates.trustedServer());
  if (!secure) return;
  FaceServiceServer service(*secure, FaceServiceServer::readIdentity(FaceServiceServer::developmentKeysFolder()));
  JQFaceSetting::share()->setEnvironmentWithDict({{"url", secure->url(FaceServiceServer::kServicePath)}});
  // The picture the service compares uploads with: the customer's face as it was enrolled.
  auto still = standin::faceScene(standin::FaceScene::Still);
  service.store(still->croppedToPixelRect(ui::Rect(78, 30, 304, 364))->jpegRepresentation(0.9));
  media::LandmarkLivenessDetector::install();

  auto window = ui::Window::create();
  const std::string pageUrl = server.url("/shell/face.html");
  Page page(window, pageUrl);
  if (!page.ready()) {
    say("face plug-ins: the page's bridge did not come up");
    return;
  }
  say("face plug-ins: the page " + pageUrl + " is ready (deviceready)");
  page.call("upload", "JQFaceCheckPlugin", "invokeJQFaceCheck",
            Json::array({{{"infoText", "请王丽本人正对摄像头"}, {"uploadUrl", secure->url(FaceServiceServer::kUploadPath)},
                          {"extraText", "保全-20260115-01"}}}));
  say("face plug-in with upload: the page received " + shown(runCheck(page, "upload", "face-check-action")));
  if (!service.uploads().empty())
    say("face service upload route saw: " + service.uploads().back().fileName + ", " +
        std::to_string(service.uploads().back().pictureBytes) + " bytes, similarity " + service.uploads().back().similarity);
  platform::RunLoop::main().runUntil([&] { return page.check() == nullptr; }, 5);  // the check has closed
  say("face plug-in screen: " + ui::render::writeScreen("face-check-page"));

  page.call("local", "JQFaceCheckPlugin", "invokeJQFaceCheck", Json::array({{{"infoText", "请王丽本人正对摄像头"}}}));
  const std::string local = runCheck(page, "local", "");
  const Json localReply = local.size() > 2 ? Json::parse(local.substr(2), nullptr, false) : Json();
  say("face plug-in without upload: the page received " +
      (localReply.is_object() ? "a face of " + std::to_string(localReply.value("faceImage", std::string()).size()) +
                                    " Base64 characters and its face rectangle"
                              : shown(local)));
  if (localReply.is_object()) detail("  its face_rect " + localReply["face_rect"].dump());

  page.call("refused", "JQFaceCheckPlugin", "invokeJQFaceCheck",
            Json::array({{{"uploadUrl", "https://uploads.elsewhere.example/face"}}}));
  say("face plug-in with an unlisted upload address: " + shown(page.answer("refused", 5)));

  page.call("failed", "JQFaceCheckPlugin", "invokeJQFaceCheck", Json::array({{{"infoText", "x"}}}));
  if (auto check = page.openedCheck()) check->backToAppAnimatedWhenClickBlack(*check->backButton());
  say("face plug-in with the check given up: " + shown(page.answer("failed", 5)));

  // The policy-services steps.
  media::MediaHardware::setFrame(media::DevicePosition::Back, standin::faceScene(standin::FaceScene::Still));
  page.call("photo", "JQProtectPlugin", "getPosImage", Json::array({{{"width", 240}}}));
  auto protect = std::dynamic_pointer_cast<JQProtectPlugin>(page.screen()->bridge()->pluginForService("JQProtectPlugin"));
  auto& loop = platform::RunLoop::main();
  if (protect && protect->photoStep()) {
    auto camera = protect->photoStep()->ImageDataPic->camera();
    if (onScreen(camera)) camera->takePicture();
  }
  say("policy services, photo: " + shown(page.answer("photo", 5)));

  if (!deploySignatureCertificate(server)) say("policy services: the signature certificate could not be deployed");
  page.call("sign", "JQProtectPlugin", "getSignImg",
            Json::array({{{"serialNumber", "WO-20260115-0002"}, {"clientIdno", "110101199001011234"}, {"clientName", "王丽"},
                          {"pdfKey", "投保人签名"}, {"signTitle", "请投保人王丽在下方签名确认"}}}));
  if (protect && protect->signStep()) {
    auto signature = protect->signStep()->signNature->signature();
    loop.runUntil([&] { return signature->facade() && signature->facade()->dialog() && signature->facade()->dialog()->paintview(); }, 10);
    if (signature->facade() && signature->facade()->dialog()) {
      standin::StrokeWriter(signature->facade()->dialog()->paintview())
          .write(standin::StrokeWriter::name({{40, 80}, {290, 180}}), 0.15);
      loop.runUntilIdle();
      if (auto step = std::dynamic_pointer_cast<SignViewController>(signature->presentedViewController())) step->confirmSign();
    }
  }
  say("policy services, signature: " + shown(page.answer("sign", 20)));

  page.call("task", "JQProtectPlugin", "goD23Task", Json::array({{{"barCodeNo", "BQ2026011501"}, {"regionCode", "310000"}, {"acceptNo", "A-77"}}}));
  if (protect && protect->procedureStep()) {
    if (onScreen(protect->procedureStep()->navigation))
      protect->procedureStep()->procedure->finishWith(Json{{"acceptNo", "A-77"}, {"state", "已受理"}});
  }
  say("policy services, procedure task: " + shown(page.answer("task", 5)));

  page.call("face", "JQProtectPlugin", "getFaceImg", Json::array({{{"name", "王丽"}}}));
  say("policy services, face check: " + shown(runCheck(page, "face", "")));

  // The same page from another host name: not the application's.
  Page untrusted(window, "http://localhost:" + std::to_string(server.port()) + "/shell/face.html");
  untrusted.call("x", "JQFaceCheckPlugin", "invokeJQFaceCheck", Json::array({{{"infoText", "x"}}}));
  say("face plug-in on a page of another host: " + shown(untrusted.answer("x", 5)));
  media::MediaHardware::setFrame(media::DevicePosition::Front, nullptr);
  secure->stop();
}

}  // namespace app
