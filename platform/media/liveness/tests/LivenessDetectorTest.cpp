/*
 * Checks what the base detector does around an analysis: its queue, the order of callbacks, the
 * step limit, dropped frames and the upright and cropped pictures. The scripted detector supplies
 * the results, so no test depends on a measurement. SetUp installs the maker, makes a detector
 * through the factory and attaches a Listener; feed and advance then push frames or time and wait
 * for the queues. The Listener collects events under its mutex, and take hands them to the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/CameraFrames.h"
#include "platform/media/liveness/LivenessImageOperations.h"
#include "platform/media/liveness/testing/ScriptedLivenessDetector.h"
#include "testing/support/PlatformTest.h"

namespace platform::media {
namespace {

// Hears the detector's callbacks (on its queue) and answers successes with `next`.
struct Listener : LivenessDetectorDelegate {
  std::mutex mutex;
  std::vector<std::string> events;
  bool onMain = false;
  bool frameStoredBeforeSuccess = true;
  LivenessDetectionType next = LivenessDetectionType::Done;
  // Weak, so the listener does not keep the detector alive.
  std::weak_ptr<LivenessDetector> detector;

  void frameDetected(const std::shared_ptr<DetectionFrame>& frame, double) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Sticky: a single callback on the main thread leaves it true for the rest of the test.
    onMain = onMain || RunLoop::isMainThread();
    events.push_back(frame->attributes().has_face ? "frame" : "frame without face");
  }
  LivenessDetectionType detectionSuccess(const std::shared_ptr<DetectionFrame>& frame) override {
    std::lock_guard<std::mutex> lock(mutex);
    auto d = detector.lock();
    const auto valid = d ? d->validFrames() : std::vector<std::shared_ptr<DetectionFrame>>{};
    // Compares pointers, so the newest valid frame must be the very frame reported, already stored
    // when the callback runs. One miss keeps the flag false.
    frameStoredBeforeSuccess = frameStoredBeforeSuccess && !valid.empty() && valid.back() == frame;
    events.push_back("success");
    return next;
  }
  void detectionFailed(LivenessFailureType type) override {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back("failed " + std::to_string(static_cast<int>(type)));
  }
  // Empties the list as it reads it, so each expectation sees only the events since the previous
  // take.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(events, {});
  }
};

class LivenessDetectorTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    RunLoop::main().setManualClock(true);
    model_ = sandboxRoot() + "/model";
    std::ofstream(model_) << "{}";
    // Must come before detectorWithOptions, which relies on the installed maker.
    script = ScriptedLivenessDetector::install();
    detector = LivenessDetector::detectorWithOptions({model_, 10.0});
    ASSERT_TRUE(detector);
    listener = std::make_shared<Listener>();
    listener->detector = detector;
    detector->setDelegate(listener);
  }
  // Waits after each frame, so frames never pile up and none is dropped for waiting; the number
  // fed is the number analysed.
  void feed(int frames = 1) {
    auto frame = CameraFrames::generated(0.4);
    for (int i = 0; i < frames; ++i) {
      detector->analyse(SampleBuffer{frame->data(), RunLoop::main().now()}, ui::ImageOrientation::Right);
      waitForWorkerQueues();
    }
  }
  void advance(double seconds) {
    RunLoop::main().advance(seconds);
    waitForWorkerQueues();
  }

  std::string model_;
  std::shared_ptr<LivenessScript> script;
  std::shared_ptr<LivenessDetector> detector;
  std::shared_ptr<Listener> listener;
};

TEST_F(LivenessDetectorTest, CallbacksRunOnTheDetectorsQueueFrameFirstAndTheSuccessAnswerIsTheNextType) {
  detector->setDetectionType(LivenessDetectionType::Blink);
  listener->next = LivenessDetectionType::Nod;
  // One step per frame: the first gives "frame"; the second "frame" and "success", whose answer
  // turns Blink into Nod; the third "frame" and "failed 0", the number of ActionBlend; the fourth
  // a frame without a face. Only the passing frame becomes a valid one, hence the size of 1.
  script->push({LivenessScriptStep::goodFace(), LivenessScriptStep::pass(),
                LivenessScriptStep::fail(LivenessFailureType::ActionBlend), LivenessScriptStep::noFace()});
  feed(4);
  EXPECT_EQ(listener->take(),
            (std::vector<std::string>{"frame", "frame", "success", "frame", "failed 0", "frame without face"}));
  EXPECT_FALSE(listener->onMain);
  EXPECT_TRUE(listener->frameStoredBeforeSuccess);
  EXPECT_EQ(detector->detectionType(), LivenessDetectionType::Nod);
  EXPECT_EQ(detector->validFrames().size(), 1u);
  EXPECT_EQ(script->framesAnalysed(), 4);
}

// The script answers Pass both times, yet with None or Done in force the frame is merely reported:
// no success, and nothing stored as valid.
TEST_F(LivenessDetectorTest, APassCountsOnlyWhileAnActionIsAsked) {
  for (auto type : {LivenessDetectionType::None, LivenessDetectionType::Done}) {
    detector->setDetectionType(type);
    script->push(LivenessScriptStep::pass());
    feed();
    EXPECT_EQ(listener->take(), std::vector<std::string>{"frame"});
  }
  EXPECT_TRUE(detector->validFrames().empty());
}

TEST_F(LivenessDetectorTest, EachTypeRestartsTheStepLimitOnTheRunLoopsClock) {
  detector->setDetectionType(LivenessDetectionType::Blink);
  // Blink's limit would end at 10 s. The new type at 6 s moves the end to 16 s, so nothing has
  // happened at 15.9 s and the time-out, "failed 2", has come by 16.1 s.
  advance(6);
  detector->setDetectionType(LivenessDetectionType::MouthOpen);  // its own 10 s from here
  advance(9.9);
  EXPECT_TRUE(listener->take().empty());
  advance(0.2);
  EXPECT_EQ(listener->take(), std::vector<std::string>{"failed 2"});
  advance(20);
  EXPECT_TRUE(listener->take().empty());  // one time-out per type

  // The success's answer starts the next limit; Done sets none.
  detector->setDetectionType(LivenessDetectionType::ShakeHead);
  listener->next = LivenessDetectionType::Nod;
  // Five seconds of ShakeHead's limit are used before the pass. Had that limit stayed in force, it
  // would end during the 9.9 s below; the silence there shows that Nod started a fresh one.
  advance(5);
  script->push(LivenessScriptStep::pass());
  feed();
  // Discards the frame and success events, so that the next check sees time-outs only.
  listener->take();
  advance(9.9);
  EXPECT_TRUE(listener->take().empty());
  advance(0.2);
  EXPECT_EQ(listener->take(), std::vector<std::string>{"failed 2"});
  detector->setDetectionType(LivenessDetectionType::Done);
  advance(30);
  EXPECT_TRUE(listener->take().empty());
}

TEST_F(LivenessDetectorTest, ResetAndTypesReachTheScript) {
  detector->reset();
  detector->setDetectionType(LivenessDetectionType::Blink);
  // The counters are read only after the queues have run, so work handed to them has reached the
  // script. The single type recorded also shows that the reset announces none of its own.
  waitForWorkerQueues();
  EXPECT_EQ(script->resets(), 1);
  EXPECT_EQ(script->typesSet(), std::vector<LivenessDetectionType>{LivenessDetectionType::Blink});
}

// Takes the causes one at a time: the scripted maker with a missing file, a readable file with a
// maker that refuses, and no maker. Leaving none installed does not disturb other tests of this
// fixture, because SetUp installs one again.
TEST_F(LivenessDetectorTest, NoDetectorWithoutAMakerOrAReadableModel) {
  EXPECT_FALSE(LivenessDetector::detectorWithOptions({sandboxRoot() + "/missing", 10.0}));
  script->setCannotMake(true);
  EXPECT_FALSE(LivenessDetector::detectorWithOptions({model_, 10.0}));
  LivenessDetector::installMaker(nullptr);
  EXPECT_FALSE(LivenessDetector::detectorWithOptions({model_, 10.0}));
}

TEST_F(LivenessDetectorTest, AThirdWaitingFrameIsDropped) {
  // The queue is held up so that frames wait.
  std::mutex gate;
  gate.lock();
  // The block waits on the gate and so occupies the queue while the four frames arrive. It holds
  // the gate by reference, so the queues must be drained before the test returns.
  detector->queue()->async([&] { std::lock_guard<std::mutex> wait(gate); });
  auto frame = CameraFrames::generated(0.4);
  for (int i = 0; i < 4; ++i)
    detector->analyse(SampleBuffer{frame->data(), 0}, ui::ImageOrientation::Right);
  gate.unlock();
  waitForWorkerQueues();
  // Frames up to the limit wait and are analysed once the gate opens; each one beyond it must be
  // counted as dropped instead of queued.
  EXPECT_EQ(script->framesAnalysed(), LivenessDetector::kMaxWaitingFrames);
  EXPECT_EQ(detector->droppedFrames(), 4 - LivenessDetector::kMaxWaitingFrames);
}

// A 2 x 1 upright picture, red then blue, as the camera delivers it.
std::shared_ptr<ui::BitmapImage> twoColourFrame() {
  auto data = ui::ImageData::create(2, 1);
  data->setPixel(0, 0, ui::Pixel{255, 0, 0, 255});
  data->setPixel(1, 0, ui::Pixel{0, 0, 255, 255});
  return CameraFrames::sensorFrame(*ui::BitmapImage::imageWithData(data));
}

TEST_F(LivenessDetectorTest, FramesAreUprightAndCropTheFaceThroughTheRegisteredOperations) {
  // Counts the calls and passes them on to the base class, so the pictures stay real while the
  // test proves that the registered object was used. The counters are mutable because the
  // overridden methods are const.
  struct Counting : LivenessImageOperations {
    mutable std::atomic<int> fixes{0}, crops{0};
    std::shared_ptr<ui::Image> fixOrientation(const std::shared_ptr<ui::Image>& image) const override {
      ++fixes;
      return LivenessImageOperations::fixOrientation(image);
    }
    std::shared_ptr<ui::Image> croppedImage(const std::shared_ptr<ui::Image>& image, const ui::Rect& r) const override {
      ++crops;
      return LivenessImageOperations::croppedImage(image, r);
    }
  };
  auto counting = std::make_shared<Counting>();
  LivenessImageOperations::registerOperations(counting);

  // The sensor frame of a red-left, blue-right scene comes out upright.
  auto sensor = twoColourFrame();
  ASSERT_EQ(sensor->pixelWidth(), 640);
  auto upright = ui::BitmapImage::imageWithData(sensor->data(), 1, ui::ImageOrientation::Right)->upright();
  EXPECT_EQ(upright->pixelWidth(), 480);
  // Sampled 10 pixels from each side, far from the border at the middle where scaling may mix the
  // colours. The limit of 200 leaves some room below the full 255.
  EXPECT_GT(upright->data()->pixel(10, 320).r, 200);
  EXPECT_GT(upright->data()->pixel(470, 320).b, 200);

  LivenessFaceAttributes a;
  a.has_face = true;
  a.face_rect = ui::Rect(100, 200, 200, 200);
  a.eye_left = {150, 260};
  DetectionFrame frame(sensor->imageWithOrientation(ui::ImageOrientation::Right), upright, a);
  auto image = frame.image();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size().width, 480);
  EXPECT_EQ(image->imageOrientation(), ui::Image::Orientation::Up);
  // The 200-pixel face grows by a fifth, 40 pixels, on each side: 100 - 40 = 60, 200 - 40 = 160,
  // and 200 + 80 = 280.
  EXPECT_EQ(frame.faceCropRect(), ui::Rect(60, 160, 280, 280));
  auto cropped = frame.croppedFaceFrame(480);
  ASSERT_TRUE(cropped);
  // Attributes move into the crop's own coordinates by subtracting its origin (60, 160), so the
  // eye at (150, 260) lands on (90, 100). The crop's 280 pixels are within the maximum of 480, so
  // nothing is scaled.
  EXPECT_EQ(cropped->attributes().face_rect, ui::Rect(40, 40, 200, 200));
  EXPECT_EQ(cropped->attributes().eye_left, (ui::Point{90, 100}));
  EXPECT_EQ(cropped->image()->size(), (ui::Size{280, 280}));
  EXPECT_EQ(counting->fixes.load(), 2);  // the frame's picture, and the crop's (already upright)
  EXPECT_GE(counting->crops.load(), 1);

  // A smaller maximum scales the crop and its attributes; at the edge the crop stops at the picture.
  auto half = frame.croppedFaceFrame(140);
  EXPECT_EQ(half->attributes().face_rect, ui::Rect(20, 20, 100, 100));
  a.face_rect = ui::Rect(400, 0, 80, 80);
  DetectionFrame edge(sensor, upright, a);
  // A margin of 16 would span x 384 to 496 and y -16 to 96. Cut at the picture's right edge, 480,
  // and its top, 0, this leaves 96 by 96.
  EXPECT_EQ(edge.faceCropRect(), ui::Rect(384, 0, 96, 96));
  a.has_face = false;
  EXPECT_FALSE(DetectionFrame(sensor, upright, a).croppedFaceFrame(480));
}

}  // namespace
}  // namespace platform::media
