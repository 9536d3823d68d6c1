/*
 * Runs the detector built on OpenCV's cascades over scenes drawn from a photograph and checks its
 * measurements, which scenes pass which action, and when no detector is made. SetUp writes the
 * model file and makes the detector directly, without the installed maker. show feeds one sensor
 * frame, waits for the queues and returns the attributes the Recorder holds. The clock is manual
 * and no test advances it, so step limits play no part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/liveness/OpenCvLivenessDetector.h"
#include "platform/media/liveness/testing/FaceScenes.h"
#include "testing/support/PlatformTest.h"

namespace platform::media {
namespace {

using testing::FaceScene;

// Names cascades from OpenCV's data folder, which must be present: without them make gives no
// detector, and SetUp then fails rather than skips.
constexpr const char* kModel = R"({
  "cascadeFolder": "/usr/share/opencv4/haarcascades",
  "faceCascade": "haarcascade_frontalface_default.xml",
  "eyeCascade": "haarcascade_eye.xml",
  "face": {"scaleFactor": 1.2, "minNeighbors": 3, "minSizeRatio": 0.2},
  "eyes": {"scaleFactor": 1.1, "minNeighbors": 3, "minSizeRatio": 0.12}
})";

struct Recorder : LivenessDetectorDelegate {
  std::mutex mutex;
  LivenessFaceAttributes last;
  int successes = 0;
  LivenessDetectionType next = LivenessDetectionType::Done;
  void frameDetected(const std::shared_ptr<DetectionFrame>& frame, double) override {
    std::lock_guard<std::mutex> lock(mutex);
    last = frame->attributes();
  }
  LivenessDetectionType detectionSuccess(const std::shared_ptr<DetectionFrame>&) override {
    std::lock_guard<std::mutex> lock(mutex);
    ++successes;
    return next;
  }
  // Failures are ignored; the tests here judge only by attributes and by the number of successes.
  void detectionFailed(LivenessFailureType) override {}
};

class OpenCvLivenessDetectorTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    if (!testing::faceScene(FaceScene::Still)) GTEST_SKIP() << "no face photograph (scripts/setup unpacks it)";
    RunLoop::main().setManualClock(true);
    model_ = sandboxRoot() + "/model";
    std::ofstream(model_) << kModel;
    detector = OpenCvLivenessDetector::make({model_, 10.0});
    ASSERT_TRUE(detector);
    recorder = std::make_shared<Recorder>();
    detector->setDelegate(recorder);
  }
  LivenessFaceAttributes show(FaceScene scene) {
    auto frame = testing::faceSceneFrame(scene);
    detector->analyse(SampleBuffer{frame->data(), RunLoop::main().now()}, ui::ImageOrientation::Right);
    waitForWorkerQueues();
    std::lock_guard<std::mutex> lock(recorder->mutex);
    return recorder->last;
  }
  // Reads under the lock, since the callbacks that raise the count run on the detector's queue.
  int successes() {
    std::lock_guard<std::mutex> lock(recorder->mutex);
    return recorder->successes;
  }

  std::string model_;
  std::shared_ptr<OpenCvLivenessDetector> detector;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(OpenCvLivenessDetectorTest, FindsTheStillFaceSharpAndWellLitAndNoneInTheEmptyScene) {
  show(FaceScene::Still);
  const auto a = show(FaceScene::Still);  // a second still frame: no motion
  EXPECT_TRUE(a.has_face);
  EXPECT_GT(a.quality, 40);
  EXPECT_LE(a.blurness_motion, 0.15);
  EXPECT_GT(a.eye_left_hwratio, 0);
  EXPECT_GT(a.eye_right_hwratio, 0);
  EXPECT_LT(a.eye_left.x, a.eye_right.x);
  EXPECT_GT(a.brightness, 60);
  EXPECT_LT(a.brightness, 210);
  const auto& mark = testing::faceLandmarks();
  // Compares the horizontal centre of the face found with the one marked for the drawing, allowing
  // 20 pixels either way.
  EXPECT_NEAR(a.face_rect.origin.x + a.face_rect.size.width / 2, mark.face.origin.x + mark.face.size.width / 2, 20);

  const auto none = show(FaceScene::NoFace);
  EXPECT_FALSE(none.has_face);
  // Without a face the quality must be exactly 0, not a leftover from the still frames before.
  EXPECT_EQ(none.quality, 0);
}

// Each action from the still face, through a scene, back to the still face.
TEST_F(OpenCvLivenessDetectorTest, PassesEachActionOnlyFromItsOwnFrames) {
  struct Action {
    LivenessDetectionType type;
    FaceScene own;
  };
  // ShakeHead stands here twice, once for each side. Five entries against six scenes make 30
  // combinations, most of which must not pass.
  const Action actions[] = {{LivenessDetectionType::Blink, FaceScene::EyesClosed},
                            {LivenessDetectionType::MouthOpen, FaceScene::MouthOpen},
                            {LivenessDetectionType::ShakeHead, FaceScene::HeadLeft},
                            {LivenessDetectionType::ShakeHead, FaceScene::HeadRight},
                            {LivenessDetectionType::Nod, FaceScene::HeadDown}};
  const FaceScene scenes[] = {FaceScene::EyesClosed, FaceScene::MouthOpen, FaceScene::HeadLeft, FaceScene::HeadRight,
                              FaceScene::HeadDown, FaceScene::NoFace};
  for (const auto& action : actions) {
    for (FaceScene scene : scenes) {
      // One detector serves all the combinations. Setting the type asks for an action again after
      // an earlier success was answered with Done, and since the recorder's count keeps growing,
      // only the difference from before is checked.
      detector->setDetectionType(action.type);
      const int before = successes();
      // The still frames first show the face at rest, the scene then holds for two frames, and the
      // closing still frames give the return to rest. Answering Done to a pass keeps the remaining
      // frames from adding a second one.
      show(FaceScene::Still);
      show(FaceScene::Still);
      show(scene);
      show(scene);
      show(FaceScene::Still);
      show(FaceScene::Still);
      // A shake may go to either side, so both of its entries accept HeadLeft and HeadRight; any
      // other action accepts just its own scene.
      const bool own = scene == action.own || (action.type == LivenessDetectionType::ShakeHead &&
                                                (scene == FaceScene::HeadLeft || scene == FaceScene::HeadRight));
      EXPECT_EQ(successes() - before, own ? 1 : 0)
          << "action " << static_cast<int>(action.type) << " with " << testing::faceSceneName(scene);
    }
  }
}

TEST_F(OpenCvLivenessDetectorTest, AnUnreadableModelOrCascadeMakesNoDetector) {
  EXPECT_FALSE(OpenCvLivenessDetector::make({sandboxRoot() + "/missing", 10.0}));
  std::ofstream(model_) << "not json";
  EXPECT_FALSE(OpenCvLivenessDetector::make({model_, 10.0}));
  // Valid JSON this time, so the refusal comes from the cascade files that cannot be loaded.
  std::ofstream(model_) << R"({"faceCascade": "/nowhere/face.xml", "eyeCascade": "/nowhere/eye.xml"})";
  EXPECT_FALSE(OpenCvLivenessDetector::make({model_, 10.0}));
  OpenCvLivenessDetector::install();
  // The good model must be written back first, or the factory would meet the broken one from
  // above. This is the one place that goes through the maker registered by install.
  std::ofstream(model_) << kModel;
  EXPECT_TRUE(LivenessDetector::detectorWithOptions({model_, 10.0}));
}

}  // namespace
}  // namespace platform::media
