/*
 * Shows drawn camera scenes to the landmark detector and checks which actions pass and which
 * failure the others end with. SetUp writes a model file naming the shape predictor, start makes a
 * detector with a fresh Recorder, and show feeds one frame and waits for the queues, so what it
 * returns has been recorded by then. The table tests run their rows through check, which finally
 * moves the manual clock past the step limit. Recorder is written on the detector's queue and read
 * by the test, hence its mutex.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/liveness/LandmarkLivenessDetector.h"
#include "standin/user/FaceScenes.h"
#include "testing/support/PlatformTest.h"

namespace platform::media {
namespace {

using standin::FaceScene;

// Hears the detector (on its queue): the last frame's attributes, the passes
// and the failures.
struct Recorder : LivenessDetectorDelegate {
  std::mutex mutex;
  LivenessFaceAttributes last;
  int successes = 0;
  std::vector<LivenessFailureType> failures;
  void frameDetected(const std::shared_ptr<DetectionFrame>& frame, double) override {
    std::lock_guard<std::mutex> lock(mutex);
    last = frame->attributes();
  }
  // Answering Done leaves no action asked, so the remaining frames of a row cannot pass a second
  // time and the later jump of the clock brings no time-out.
  LivenessDetectionType detectionSuccess(const std::shared_ptr<DetectionFrame>&) override {
    std::lock_guard<std::mutex> lock(mutex);
    ++successes;
    return LivenessDetectionType::Done;
  }
  void detectionFailed(LivenessFailureType type) override {
    std::lock_guard<std::mutex> lock(mutex);
    failures.push_back(type);
  }
};

class LandmarkLivenessDetectorTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Skipping returns from SetUp and keeps the test body from running, so nothing below is needed
    // without the photograph.
    if (!standin::faceScene(FaceScene::Still)) GTEST_SKIP() << "no face photograph (scripts/setup unpacks it)";
    // Time now moves only through advance, so a slow analysis cannot use up the ten seconds of a
    // step.
    RunLoop::main().setManualClock(true);
    model_ = sandboxRoot() + "/model";
    // The predictor path is joined to its neighbours at compile time, so the macro must be a
    // string literal. The temporary stream closes at the end of the statement, which puts the
    // whole file on disk before a detector reads it.
    std::ofstream(model_) << R"({"shapePredictor": ")" SHAPE_PREDICTOR_PATH R"("})";
  }
  // Called by each test and for each table row rather than from SetUp, so successes and failures
  // start empty and no face or motion carries over from the row before.
  void start() {
    detector = LandmarkLivenessDetector::make({model_, 10.0});
    ASSERT_TRUE(detector);
    recorder = std::make_shared<Recorder>();
    detector->setDelegate(recorder);
  }
  // The frame lies on its side as the sensor gives it, and the Right orientation tells the
  // detector how to turn it upright. Waiting comes before reading, since the delegate is called on
  // another queue; last keeps its older value if a frame is not reported.
  LivenessFaceAttributes show(FaceScene scene) {
    auto frame = standin::faceSceneFrame(scene);
    detector->analyse(SampleBuffer{frame->data(), RunLoop::main().now()}, ui::ImageOrientation::Right);
    waitForWorkerQueues();
    std::lock_guard<std::mutex> lock(recorder->mutex);
    return recorder->last;
  }

  std::string model_;
  std::shared_ptr<LandmarkLivenessDetector> detector;
  std::shared_ptr<Recorder> recorder;
};

// Turns the detector's judgements into the text printed when a row fails, so that the measured
// value can be compared with its baseline and limit. snprintf cuts an entry at 199 characters
// rather than overrun the buffer.
std::string describe(const std::vector<LivenessJudgement>& judged) {
  std::string out;
  for (const auto& j : judged) {
    char line[200];
    std::snprintf(line, sizeof line, "%s %s %.3f (baseline %.3f, limit %.3f, residual %.4f) %s; ", j.passed ? "passed" : "failed",
                  j.measure.c_str(), j.value, j.baseline, j.limit, j.residual, j.reason.c_str());
    out += line;
  }
  return out;
}

// The failure types a row can end with, plus Pass, which LivenessFailureType cannot express.
enum class Expect { Pass, ActionBlend, NotVideo, Timeout };
using S = FaceScene;
using T = LivenessDetectionType;

// One action: the search's face, the action asked, its frames; then the
// step limit's time passes.
struct Row {
  const char* name;
  T type;
  S search;
  std::vector<S> frames;
  Expect expect;
};

class LandmarkSceneTableTest : public LandmarkLivenessDetectorTest {
 protected:
  // Runs each row on a detector of its own. The search's face is shown before the type is set, so
  // the detector has seen it with no action asked yet; the row with another face than the search's
  // depends on this order.
  void check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      start();
      show(row.search);
      detector->setDetectionType(row.type);
      for (FaceScene scene : row.frames) show(scene);
      // The limit is 10.0 s, so 10.5 s brings a time-out to a row whose frames decided nothing,
      // while a row that passed must still have no failure afterwards.
      RunLoop::main().advance(10.5);
      waitForWorkerQueues();
      std::lock_guard<std::mutex> lock(recorder->mutex);
      const auto judged = describe(detector->judgements());
      if (row.expect == Expect::Pass) {
        EXPECT_EQ(recorder->successes, 1) << judged;
        EXPECT_TRUE(recorder->failures.empty()) << judged;
        continue;
      }
      const auto type = row.expect == Expect::ActionBlend ? LivenessFailureType::ActionBlend
                        : row.expect == Expect::NotVideo  ? LivenessFailureType::NotVideo
                                                          : LivenessFailureType::Timeout;
      EXPECT_EQ(recorder->successes, 0) << judged;
      // Stops here on an empty list, because front() on it would be undefined. It returns from
      // check, so the rows after a failing one are then not run.
      ASSERT_FALSE(recorder->failures.empty()) << judged;
      // Only the first failure is compared; a later one, such as a time-out after the clock has
      // moved, does not matter.
      EXPECT_EQ(recorder->failures.front(), type) << judged;
    }
  }
};

TEST_F(LandmarkSceneTableTest, EachLivingActionPasses) {
  // Both directions of shaking and nodding are covered. In the row that begins with an open mouth,
  // the search has already seen it open, and one pass is still expected by the time it has closed
  // and opened again.
  check({
      {"a blink", T::Blink, S::Still, {S::Still, S::EyesClosed, S::EyesClosed, S::Still}, Expect::Pass},
      {"the mouth opened", T::MouthOpen, S::Still, {S::Still, S::MouthOpen, S::Still}, Expect::Pass},
      {"the mouth open at the action's start, closed, opened", T::MouthOpen, S::MouthOpen,
       {S::MouthOpen, S::Still, S::Still, S::MouthOpen}, Expect::Pass},
      {"the head shaken left", T::ShakeHead, S::Still, {S::Still, S::HeadLeft, S::HeadLeft, S::Still}, Expect::Pass},
      {"the head shaken right", T::ShakeHead, S::Still, {S::Still, S::HeadRight, S::Still}, Expect::Pass},
      {"a nod down", T::Nod, S::Still, {S::Still, S::HeadDown, S::HeadDown, S::Still}, Expect::Pass},
      {"a nod up", T::Nod, S::Still, {S::Still, S::HeadUp, S::Still}, Expect::Pass},
  });
}

// A photo moved as a head would move fails at once; a photo that shows
// nothing of the action ends with the step limit.
TEST_F(LandmarkSceneTableTest, EachPhotoAttackFailsWithItsType) {
  // The two ways to fail differ in when they come. Covering the eyes shows no blink, so that row
  // waits for the step limit, while a patch over the mouth is judged as ActionBlend. The scene
  // that is both slid and covered at the mouth is asked as a shake and as an open mouth, so that
  // neither action may accept it.
  check({
      {"a still photo, blink", T::Blink, S::Still, {S::Still, S::Still, S::Still}, Expect::Timeout},
      {"a still photo, shake", T::ShakeHead, S::Still, {S::Still, S::Still, S::Still}, Expect::Timeout},
      {"the photo slid sideways and back, shake", T::ShakeHead, S::Still,
       {S::Still, S::PhotoSlidLeft, S::PhotoSlidLeft, S::Still}, Expect::ActionBlend},
      {"the photo slid down and back, nod", T::Nod, S::Still, {S::Still, S::PhotoSlidDown, S::PhotoSlidDown, S::Still},
       Expect::ActionBlend},
      {"the photo turned left and back, shake", T::ShakeHead, S::Still, {S::Still, S::PhotoTurnedLeft, S::Still},
       Expect::ActionBlend},
      {"the photo turned right and back, shake", T::ShakeHead, S::Still, {S::Still, S::PhotoTurnedRight, S::Still},
       Expect::ActionBlend},
      {"the photo tilted back and up again, nod", T::Nod, S::Still, {S::Still, S::PhotoTiltedBack, S::Still},
       Expect::ActionBlend},
      {"the photo brought closer and back, shake", T::ShakeHead, S::Still, {S::Still, S::PhotoCloser, S::Still},
       Expect::ActionBlend},
      {"a patch over the photo's mouth, open mouth", T::MouthOpen, S::Still, {S::Still, S::PhotoMouthCovered, S::Still},
       Expect::ActionBlend},
      {"a strip over the photo's eyes, blink", T::Blink, S::Still,
       {S::Still, S::PhotoEyesCovered, S::PhotoEyesCovered, S::Still}, Expect::Timeout},
      {"the photo slid with its mouth covered, shake", T::ShakeHead, S::Still,
       {S::Still, S::PhotoSlidMouthCovered, S::Still}, Expect::ActionBlend},
      {"the photo slid with its mouth covered, open mouth", T::MouthOpen, S::Still,
       {S::Still, S::PhotoSlidMouthCovered, S::Still}, Expect::ActionBlend},
  });
}

TEST_F(LandmarkSceneTableTest, OneFaceThroughout) {
  // These rows bracket the tolerance for a missing face and for shut eyes. Two frames without a
  // face before the blink are forgiven, six in a row end with NotVideo, and nine shut-eyed frames
  // are too long for a blink and run into the limit. With no face from the start there is none to
  // lose, so that row ends with Timeout and not NotVideo.
  check({
      {"a blink after a short loss of the face", T::Blink, S::Still,
       {S::NoFace, S::NoFace, S::Still, S::EyesClosed, S::Still}, Expect::Pass},
      {"eyes held shut past a blink's frames", T::Blink, S::Still,
       {S::Still, S::EyesClosed, S::EyesClosed, S::EyesClosed, S::EyesClosed, S::EyesClosed, S::EyesClosed,
        S::EyesClosed, S::EyesClosed, S::EyesClosed, S::Still},
       Expect::Timeout},
      {"the face lost during a blink", T::Blink, S::Still,
       {S::Still, S::NoFace, S::NoFace, S::NoFace, S::NoFace, S::NoFace, S::NoFace}, Expect::NotVideo},
      {"another face during a shake", T::ShakeHead, S::Still, {S::Still, S::OtherFace}, Expect::NotVideo},
      {"another face than the search's", T::MouthOpen, S::Still, {S::OtherFace}, Expect::NotVideo},
      {"no face at all", T::Blink, S::NoFace, {S::NoFace, S::NoFace, S::NoFace}, Expect::Timeout},
  });
}

TEST_F(LandmarkLivenessDetectorTest, MeasuresTheFaceAndForgetsItsMotionWhenLost) {
  start();
  show(FaceScene::Still);
  // The second still frame has a predecessor to be compared with, so its low motion blur comes
  // from a real comparison.
  const auto a = show(FaceScene::Still);
  EXPECT_TRUE(a.has_face);
  EXPECT_GT(a.quality, 40);
  EXPECT_LE(a.blurness_motion, 0.15);
  EXPECT_GT(a.eye_left_hwratio, 0.25);
  EXPECT_GT(a.eye_right_hwratio, 0.25);
  EXPECT_LT(a.eye_left.x, a.eye_right.x);
  EXPECT_LT(std::abs(a.yaw), 10);
  EXPECT_LT(std::abs(a.pitch), 15);
  const auto& still = standin::stillLandmarks();
  // The midpoint between the x of points 0 and 16 serves as the face's middle, and the box's
  // centre must lie within 20 pixels of it.
  EXPECT_NEAR(a.face_rect.origin.x + a.face_rect.size.width / 2, (still[0].x + still[16].x) / 2, 20);
  const auto closed = show(FaceScene::EyesClosed);
  // Measured against this face's own open eye: an open ratio of 0.30 would ask for less than 0.18
  // when closed.
  EXPECT_LT(closed.eye_left_hwratio, 0.6 * a.eye_left_hwratio);
  const auto turned = show(FaceScene::HeadLeft);
  // The absolute difference leaves open which sign a turn to the left has.
  EXPECT_GT(std::abs(turned.yaw - a.yaw), 12);
  EXPECT_GT(turned.blurness_motion, 0);  // compared with the face before

  // Six missing frames are enough for the detector to drop the earlier face. The same HeadLeft
  // scene that gave motion blur above then gives exactly 0.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(show(FaceScene::NoFace).has_face);
  EXPECT_EQ(show(FaceScene::HeadLeft).blurness_motion, 0);  // nothing to compare with after the loss
}

// Goes one step deeper each time: no file, no JSON, JSON naming a predictor that does not exist,
// and a predictor path leading to a file of another format. Each new stream truncates the file, so
// nothing of the previous case remains.
TEST_F(LandmarkLivenessDetectorTest, AnUnreadableModelOrPredictorMakesNoDetector) {
  EXPECT_FALSE(LandmarkLivenessDetector::make({sandboxRoot() + "/missing", 10.0}));
  const std::string bad = sandboxRoot() + "/bad";
  std::ofstream(bad) << "not json";
  EXPECT_FALSE(LandmarkLivenessDetector::make({bad, 10.0}));
  std::ofstream(bad) << R"({"shapePredictor": "/nowhere/predictor.dat"})";
  EXPECT_FALSE(LandmarkLivenessDetector::make({bad, 10.0}));
  std::ofstream(bad) << R"({"shapePredictor": ")" + model_ + R"("})";  // a file that is no predictor
  EXPECT_FALSE(LandmarkLivenessDetector::make({bad, 10.0}));
}

// A plain TEST without the fixture, so it runs even when the photograph is missing. The predictor
// named here need not exist, because read only takes its path.
TEST(LandmarkLivenessSettingsTest, ReadsThresholdsOverTheDefaults) {
  const std::string path = ::testing::TempDir() + "/landmark-model";
  std::ofstream(path) << R"({"shapePredictor": "/p.dat", "thresholds": {"turnDegrees": 20, "lostFrames": 2, "mouthRise": "x"}})";
  const auto s = LandmarkLivenessSettings::read(path);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->shapePredictor, "/p.dat");
  EXPECT_EQ(s->turnDegrees, 20);
  EXPECT_EQ(s->lostFrames, 2);
  EXPECT_EQ(s->mouthRise, LandmarkLivenessSettings{}.mouthRise);  // not a number: the default
  EXPECT_EQ(s->nodDegrees, LandmarkLivenessSettings{}.nodDegrees);
  // Thresholds may be left out, but a model without a predictor path gives no settings at all.
  std::ofstream(path) << R"({"thresholds": {}})";
  EXPECT_FALSE(LandmarkLivenessSettings::read(path));
}

}  // namespace
}  // namespace platform::media
