#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Demo.h"
#include "app/FaceCustomer.h"
#include "face-check/controller/JQFaceCheck.h"
#include "face-check/request/JQFaceRequest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/liveness/LandmarkLivenessDetector.h"
#include "standin/user/FaceScenes.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/face/FaceServiceServer.h"

namespace app {
namespace media = platform::media;
namespace ui = platform::ui;
using standin::FaceScene;
using platform::Json;
using standin::FaceServiceServer;
namespace {

// The host of the demo: it takes every report and answers the local result.
struct FaceHost : JQCheckDelegate {
  std::string failure;
  Json info;
  std::optional<JQCheckReport> report;
  bool uploadReported = false;
  bool getSingleJQcheckReport(const Json& r, const JQFaceError&, JQFaceCheck&) override {
    failure = r.dump();
    return true;
  }
  std::optional<long> getJqcheckreportWithImage(const std::shared_ptr<ui::Image>&, const std::shared_ptr<ui::Image>&,
                                                const Json& faceImageInfo, ResultBlock block) override {
    info = faceImageInfo;
    block(Json{{"status", "success"}});
    return 1;
  }
  bool getJQcheckReport(const std::optional<JQCheckReport>& r, const std::shared_ptr<ui::Image>&,
                        const std::optional<JQFaceError>&) override {
    report = r;
    uploadReported = true;
    return true;
  }
};

const char* actionName(long type) {
  switch (type) {
    case 1: return "blink";
    case 2: return "open mouth";
    case 3: return "shake head";
    case 4: return "nod";
    default: return "none";
  }
}

// What the check's detector measured for each action it judged since
// `seen` (the detector kept, as the check lets go of it when it closes).
void sayJudgements(const std::shared_ptr<JQFaceCheck>& check, std::shared_ptr<media::LandmarkLivenessDetector>& detector,
                   std::size_t& seen) {
  if (!detector) detector = std::dynamic_pointer_cast<media::LandmarkLivenessDetector>(check->livenessDetector());
  if (!detector) return;
  const auto judged = detector->judgements();
  for (; seen < judged.size(); ++seen) {
    const auto& j = judged[seen];
    char line[240];
    if (j.measure == "face")
      std::snprintf(line, sizeof line, "face check: judged %s: failed, %s", actionName(static_cast<long>(j.type)), j.reason.c_str());
    else if (j.measure == "eye ratio")
      std::snprintf(line, sizeof line, "face check: judged %s: %s, eye ratio %.3f against an open-eye %.3f (shut below %.3f)",
                    actionName(static_cast<long>(j.type)), j.passed ? "passed" : "failed", j.value, j.baseline, j.limit);
    else if (j.measure == "mouth ratio")
      std::snprintf(line, sizeof line, "face check: judged %s: %s, mouth ratio %.3f against a closed %.3f (open above %.3f)",
                    actionName(static_cast<long>(j.type)), j.passed ? "passed" : "failed", j.value, j.baseline, j.limit);
    else
      std::snprintf(line, sizeof line,
                    "face check: judged %s: %s, %s %.1f degrees from %.1f (a turn of %.0f needed), flat-picture residual %.3f",
                    actionName(static_cast<long>(j.type)), j.passed ? "passed" : "failed", j.measure.c_str(), j.value,
                    j.baseline, j.limit, j.residual);
    say(j.passed || j.measure == "face" ? std::string(line) : std::string(line) + ": " + j.reason);
  }
}

std::shared_ptr<JQFaceCheck> makeCheck(const std::optional<std::string>& interfaceType, bool simplified,
                                       const std::shared_ptr<FaceHost>& host, bool holdsPhoto = false) {
  auto check = JQFaceCheck::initWithJQcheck(0, "110101199001011234", interfaceType, true, true, true, true, simplified,
                                            false, std::string("请正对屏幕，保持光线充足"), host);
  media::MediaHardware::setFrameSource(media::DevicePosition::Front, faceCustomer(check, holdsPhoto));
  return check;
}

// Runs a check on the real clock up to its sending step (or its end),
// printing what it does.
void runCheck(const std::shared_ptr<ui::ViewController>& root, const std::shared_ptr<JQFaceCheck>& check,
              const std::string& picture) {
  root->presentViewController(check, false);
  auto& loop = platform::RunLoop::main();
  long seen = 0;  // the last step whose action was said
  std::shared_ptr<media::LandmarkLivenessDetector> detector;
  std::size_t judged = 0;
  bool searching = false, found = false, shot = picture.empty();
  for (int guard = 0; guard < 400 && !check->isClosed() && !check->isSending(); ++guard) {
    loop.runUntil([&] { return check->isClosed() || check->isSending(); }, 0.05);
    if (!searching && check->starLiveness()) say("face check: searching for a face"), searching = true;
    if (!found && check->isOk()) {
      const auto& a = check->personImageDetection()->attributes();
      char line[160];
      std::snprintf(line, sizeof line, "face check: face found (quality %.1f, motion blur %.3f, brightness %.0f)",
                    a.quality, a.blurness_motion, a.brightness);
      say(line);
      found = true;
    }
    sayJudgements(check, detector, judged);
    // A new step with an action set on the detector: the check asks for it.
    const auto live = check->livenessDetector();
    const auto type = live ? live->detectionType() : media::LivenessDetectionType::None;
    if (check->curStep() != seen && media::isLivenessAction(type)) {
      seen = check->curStep();
      if (seen > 1) say("face check: passed");
      say(std::string("face check: asks to ") + actionName(static_cast<long>(type)));
      if (!shot) {
        loop.runUntil([] { return false; }, 0.4);
        say("face check screen: " + ui::render::writeScreen(picture));
        shot = true;
      }
    }
  }
  sayJudgements(check, detector, judged);
  if (check->isSending()) {
    say("face check: passed");
    say("face check: sending the face frame");
  }
}

void waitClosed(const std::shared_ptr<JQFaceCheck>& check) {
  platform::RunLoop::main().runUntil([&] { return check->isClosed() && !check->presentingViewController(); }, 5);
}

// The own upload: a first attempt the service refuses, a retry it stores,
// then a compare of the same face with the stored picture.
void showOwnUpload(const std::shared_ptr<ui::ViewController>& root, standin::LocalServer& server) {
  auto identity = FaceServiceServer::readIdentity(FaceServiceServer::developmentKeysFolder());
  if (identity.certificateDer.empty()) {
    say("face check upload: no development key pair; skipped");
    return;
  }
  FaceServiceServer service(server, identity);
  JQFaceCheck::setFaceEnvironmentWithDict({{"environment", "JQEnvironment_Stg"}, {"url", server.url(FaceServiceServer::kServicePath)}});
  service.answerWith(FaceServiceServer::Answer::OtherCode);
  auto host = std::make_shared<FaceHost>();
  auto check = makeCheck(std::nullopt, true, host);
  runCheck(root, check, "");
  auto& loop = platform::RunLoop::main();
  loop.runUntil([&] { return check->sendView() && check->sendView()->alterBg() && !check->sendView()->alterBg()->isHidden(); }, 10);
  if (check->sendView() && check->sendView()->messageLabel())
    say("face check upload: the first attempt failed, the panel says \"" + check->sendView()->messageLabel()->text() + "\"");
  say("face check screen: " + ui::render::writeScreen("face-check-send-failed"));
  service.answerWith(FaceServiceServer::Answer::Normal);
  auto person = check->personImage();
  if (check->sendView()) check->sendView()->resend();
  loop.runUntil([&] { return host->uploadReported; }, 10);
  if (host->report)
    say("face check upload: the retry was stored as " + FaceServiceServer::masked(host->report->imageID) + ", " +
        std::to_string(host->report->imageInfoArr.size()) + " action frames reported");
  waitClosed(check);

  if (host->report && person) {
    struct Compare : JQFaceRequestDelegate {
      std::optional<Json> result;
      bool done = false;
      bool requestFinish(const std::optional<Json>& r, const std::optional<JQFaceError>&, long) override {
        result = r;
        done = true;
        return true;
      }
    };
    auto compare = std::make_shared<Compare>();
    auto request = JQFaceRequest::init();
    request->requestComparedImageWithDelegate(compare, 2001, "1", "110101199001011234", host->report->imageID, person,
                                              "jpg");
    request->requestStart();
    loop.runUntil([&] { return compare->done; }, 10);
    say("face check compare: " + (compare->result ? compare->result->dump() : std::string("no answer")));
  }
  for (const auto& r : service.received())
    say("face service saw: transaction " + r.transCode + ", work key " + std::to_string(r.workKeyLength) +
        " characters, picture " + std::to_string(r.pictureBytes) + " bytes (" + std::to_string(r.width) + " x " +
        std::to_string(r.height) + "), answered " + r.returnCode + " " +
        (r.transCode == "1001" && r.returnCode == "00" ? FaceServiceServer::masked(r.returnMsg) : r.returnMsg));
}

}  // namespace

void showFaceCheck(standin::LocalServer& server) {
  if (!standin::faceScene(FaceScene::Still)) {
    say("face check: no face photograph (scripts/setup unpacks it); skipped");
    return;
  }
  media::LandmarkLivenessDetector::install();
  const std::string sounds = platform::sandbox::home() + "/sounds";
  std::filesystem::create_directories(sounds);
  media::AudioPlayer::setOutputFolder(sounds);
  auto window = ui::Window::create();
  auto root = ui::ViewController::create();
  window->setRootViewController(root);
  window->makeKeyAndVisible();

  // The local result: the host receives the face and its attributes.
  auto host = std::make_shared<FaceHost>();
  auto check = makeCheck(std::string("0"), false, host);
  runCheck(root, check, "face-check-live");
  waitClosed(check);
  say("face check: the host received " + std::to_string(host->info.size()) + " face attributes");
  detail("face check: the attributes " + host->info.dump());

  // Someone holds up the customer's printed photo and moves it for each action.
  auto photoHost = std::make_shared<FaceHost>();
  auto photo = makeCheck(std::string("0"), true, photoHost, true);
  say("face check: a printed photo held up to the camera, moved for each action");
  runCheck(root, photo, "");
  waitClosed(photo);
  say("face check with the photo: the host heard " + (photoHost->failure.empty() ? std::string("no failure") : photoHost->failure) +
      (photoHost->info.is_null() ? ", no face result" : ", a face result"));

  showOwnUpload(root, server);

  // The customer refuses the camera at the system's question.
  media::MediaHardware::setAuthorization(media::MediaType::Video, media::AuthorizationStatus::NotDetermined);
  media::MediaHardware::setAccessAnswer(media::MediaType::Video, false, 0.3);
  auto refusedHost = std::make_shared<FaceHost>();
  auto refused = makeCheck(std::string("0"), false, refusedHost);
  root->presentViewController(refused, false);
  waitClosed(refused);
  say("face check with the camera refused: the host heard " + refusedHost->failure);
  media::MediaHardware::setAuthorization(media::MediaType::Video, media::AuthorizationStatus::Authorized);
  media::MediaHardware::setFrame(media::DevicePosition::Front, nullptr);
  for (const auto& played : media::AudioPlayer::playedSounds())
    say("face check sound: " + played.file);
  media::AudioPlayer::setOutputFolder("");
}

}  // namespace app
