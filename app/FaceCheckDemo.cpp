#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Demo.h"
#include "face-check/controller/JQFaceCheck.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/liveness/OpenCvLivenessDetector.h"
#include "platform/media/liveness/testing/FaceScenes.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"

namespace app {
namespace media = platform::media;
namespace ui = platform::ui;
using media::testing::FaceScene;
namespace {

// The host of the demo: it prints the failure report.
struct FaceHost : JQCheckDelegate {
  std::string report;
  bool getSingleJQcheckReport(const platform::Json& r, const JQFaceError&, JQFaceCheck&) override {
    report = r.dump();
    return true;
  }
};

// A customer before the front camera: the still face, and whatever action
// the screen asks for, performed once (the move and back) when it is asked.
media::MediaHardware::FrameSource customer(std::weak_ptr<JQFaceCheck> weak) {
  struct State {
    long acting = 0;
    double since = 0;
  };
  auto state = std::make_shared<State>();
  return [weak, state](double now) {
    FaceScene scene = FaceScene::Still;
    auto check = weak.lock();
    if (check && check->isOk() && !check->isSending()) {
      const long asked = check->types();
      if (asked != state->acting) state->acting = asked, state->since = now;
      const double t = now - state->since;
      // Hold still a moment, then the move for 0.4 s, then still again.
      if (t > 0.3 && t < 0.7) {
        switch (asked) {
          case 1: scene = FaceScene::EyesClosed; break;
          case 2: scene = FaceScene::MouthOpen; break;
          case 3: scene = FaceScene::HeadLeft; break;
          case 4: scene = FaceScene::HeadDown; break;
          default: break;
        }
      }
    }
    return media::testing::faceSceneFrame(scene);
  };
}

const char* actionName(long type) {
  switch (type) {
    case 1: return "blink";
    case 2: return "open mouth";
    case 3: return "shake head";
    case 4: return "nod";
    default: return "none";
  }
}

// Runs one check on the real clock, printing what it does; the host's report.
std::string runCheck(const std::shared_ptr<ui::ViewController>& root, bool picture) {
  auto host = std::make_shared<FaceHost>();
  auto check = JQFaceCheck::initWithJQcheck(0, "110101199001011234", std::string("0"), false, true, true, true, false,
                                            false, std::string("请正对屏幕，保持光线充足"), host);
  media::MediaHardware::setFrameSource(media::DevicePosition::Front, customer(check));
  root->presentViewController(check, false);
  auto& loop = platform::RunLoop::main();
  std::size_t seen = 0;
  bool searching = false, found = false, shot = false;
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
    const auto& calls = check->laterPartCalls();
    for (; seen < calls.size(); ++seen) {
      if (calls[seen].rfind("starAnimation(", 0) != 0) continue;
      const long type = std::stol(calls[seen].substr(14));
      if (check->curStep() > 1) say("face check: passed");
      say(std::string("face check: asks to ") + actionName(type));
      if (picture && !shot) {
        loop.runUntil([] { return false; }, 0.4);
        say("face check screen: " + ui::render::writeScreen("face-check-live"));
        shot = true;
      }
    }
  }
  if (check->isSending()) {
    say("face check: passed");
    say("face check: sending the face frame (" + std::to_string(check->livenessDetector()->validFrames().size()) +
        " action frames kept)");
    check->backToAppAnimated(false);
  }
  loop.runUntil([&] { return check->presentingViewController() == nullptr; }, 2);
  return host->report;
}

}  // namespace

void showFaceCheck() {
  if (!media::testing::faceScene(FaceScene::Still)) {
    say("face check: no face photograph (scripts/setup unpacks it); skipped");
    return;
  }
  media::OpenCvLivenessDetector::install();
  auto window = ui::Window::create();
  auto root = ui::ViewController::create();
  window->setRootViewController(root);
  window->makeKeyAndVisible();

  const std::string passed = runCheck(root, true);
  say("face check: the host heard " + (passed.empty() ? std::string("no failure") : passed));

  // The customer refuses the camera at the system's question.
  media::MediaHardware::setAuthorization(media::MediaType::Video, media::AuthorizationStatus::NotDetermined);
  media::MediaHardware::setAccessAnswer(media::MediaType::Video, false, 0.3);
  const std::string refused = runCheck(root, false);
  say("face check with the camera refused: the host heard " + refused);
  media::MediaHardware::setAuthorization(media::MediaType::Video, media::AuthorizationStatus::Authorized);
  media::MediaHardware::setFrame(media::DevicePosition::Front, nullptr);
}

}  // namespace app
