#pragma once
// The fixture of the face check's controller tests: the platform fixture on
// the manual clock, the graphics layer, an application bundle with
// "myface.bundle" as the main bundle, a key window whose root screen
// presents the check, and the scripted liveness detector. A host records
// the check's reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "face-check/controller/JQFaceCheck.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/liveness/testing/ScriptedLivenessDetector.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "testing/support/PlatformTest.h"

namespace face_check::testing {

// A host that takes every report; the local result's block is kept, not called.
struct RecordingHost : JQCheckDelegate {
  std::vector<platform::Json> failures;
  std::vector<JQFaceError> errors;
  struct Local {
    std::shared_ptr<platform::ui::Image> image, faceImage;
    platform::Json info;
    ResultBlock block;
  };
  std::vector<Local> results;
  struct Uploaded {
    std::optional<JQCheckReport> report;
    std::shared_ptr<platform::ui::Image> image;
    std::optional<JQFaceError> error;
  };
  std::vector<Uploaded> uploads;

  bool getSingleJQcheckReport(const platform::Json& report, const JQFaceError& error, JQFaceCheck&) override {
    failures.push_back(report);
    errors.push_back(error);
    return true;
  }
  std::optional<long> getJqcheckreportWithImage(const std::shared_ptr<platform::ui::Image>& image,
                                                const std::shared_ptr<platform::ui::Image>& faceImage,
                                                const platform::Json& info, ResultBlock block) override {
    results.push_back({image, faceImage, info, std::move(block)});
    return 1;
  }
  bool getJQcheckReport(const std::optional<JQCheckReport>& report, const std::shared_ptr<platform::ui::Image>& image,
                        const std::optional<JQFaceError>& error) override {
    uploads.push_back({report, image, error});
    return true;
  }
};

class FaceCheckTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::RunLoop::main().setManualClock(true);
    platform::ui::render::installGraphics();
    app_ = sandboxRoot() + "/Agent.app";
    std::filesystem::create_directories(app_);
    std::filesystem::copy(std::string(FACE_CHECK_BUNDLE_DIR), app_ + "/myface.bundle",
                          std::filesystem::copy_options::recursive);
    platform::Bundle::setMainBundlePath(app_);
    window = platform::ui::Window::initWithFrame(platform::ui::Rect(0, 0, 375, 667));
    root = platform::ui::ViewController::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    script = platform::media::ScriptedLivenessDetector::install();
    host = std::make_shared<RecordingHost>();
  }
  void TearDown() override {
    for (auto& alert : platform::ui::AlertRegistry::shared().visibleAlerts()) alert->answer(0);
    platform::RunLoop::main().runUntilIdle();
    platform::waitForWorkerQueues();
    PlatformTest::TearDown();
  }

  // A check with face control and the quality switch; four actions unless simplified.
  std::shared_ptr<JQFaceCheck> makeCheck(bool simplified = false, bool faceControl = true,
                                         std::shared_ptr<JQCheckDelegate> delegate = nullptr) {
    if (!delegate) delegate = host;
    return JQFaceCheck::initWithJQcheck(0, "110101199001011234", std::string("0"), false, faceControl, true, true,
                                        simplified, false, std::nullopt, delegate);
  }
  // Presents the check over the root screen; returns once its start-up pass ran.
  void present(const std::shared_ptr<JQFaceCheck>& check) {
    root->presentViewController(check, false);
    settle();
  }
  // Runs the main queue and waits for the detector's queue until nothing moves.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      platform::RunLoop::main().runUntilIdle();
      platform::waitForWorkerQueues();
    }
  }
  // Moves the clock on in camera frames (15 a second), settling after each.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      platform::RunLoop::main().advance(1.0 / 15);
      settle();
    }
  }
  void advance(double seconds) {
    platform::RunLoop::main().advance(seconds);
    settle();
  }
  // Past the start-up banner: the face search runs.
  void toSearch() { advance(2.0); }
  // Closed, and gone from the screen once its dismissal ran.
  static bool closed(const std::shared_ptr<JQFaceCheck>& check) {
    platform::ui::ViewController::completePendingTransitions();
    return check->isClosed() && !check->presentingViewController();
  }
  static long count(const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
  }

  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<platform::ui::ViewController> root;
  std::shared_ptr<platform::media::LivenessScript> script;
  std::shared_ptr<RecordingHost> host;

 private:
  std::string app_;
};

}  // namespace face_check::testing
