/*
 * Checks video frames, session rules, the preview and photo saving, with time moved by hand.
 * Frames go from a frame source through a running session to a video output, which hands them to
 * its delegate on the main queue, so nothing is counted until the run loop turns. The shared build
 * step leaves the session stopped, and each test that uses it decides when frames begin.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/media/CameraFrames.h"
#include "platform/media/CaptureVideoDataOutput.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/PhotoLibrary.h"
#include "testing/support/PlatformTest.h"

namespace platform::media {
namespace {

struct FrameCounter : CaptureVideoDataOutputSampleBufferDelegate {
  int frames = 0;
  // Keeps the newest buffer past the callback, so a test can look at it after the loop has turned.
  SampleBuffer last;
  void captureOutput(CaptureOutput&, const SampleBuffer& buffer, CaptureConnection&) override {
    ++frames;
    last = buffer;
  }
};

class VideoCaptureTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    RunLoop::main().setManualClock(true);
  }
  // A session on the front camera with a video output delivering on the main queue.
  void build() {
    session = CaptureSession::create();
    session->addInput(CaptureDeviceInput::deviceInputWithDevice(front()));
    output = CaptureVideoDataOutput::create();
    counter = std::make_shared<FrameCounter>();
    output->setSampleBufferDelegate(counter, DispatchQueue::main());
    session->addOutput(output);
  }
  // Gives null when no front camera is present.
  static std::shared_ptr<CaptureDevice> front() {
    for (auto& d : CaptureDevice::devicesWithMediaType(MediaType::Video))
      if (d->position() == DevicePosition::Front) return d;
    return nullptr;
  }

  std::shared_ptr<CaptureSession> session;
  std::shared_ptr<CaptureVideoDataOutput> output;
  std::shared_ptr<FrameCounter> counter;
};

TEST_F(VideoCaptureTest, ARunningSessionDeliversFifteenBgraFramesASecondUntilItStops) {
  MediaHardware::setFrame(DevicePosition::Front, CameraFrames::generated(0.3));
  build();
  RunLoop::main().advance(1.0);
  EXPECT_EQ(counter->frames, 0);  // not started
  session->startRunning();
  // At 15 frames a second the fifteenth is due at 1.0; the extra 0.01 keeps rounding from pushing
  // it out of reach.
  RunLoop::main().advance(1.01);
  EXPECT_EQ(counter->frames, 15);
  EXPECT_EQ(counter->last.width(), 640);
  EXPECT_EQ(counter->last.height(), 480);
  EXPECT_EQ(counter->last.pixelFormat, kPixelFormatBGRA);
  // The stamp follows the clock, not the start of the session: 1.0 before the start and 15/15
  // after it make 2.0.
  EXPECT_NEAR(counter->last.presentationTime, 2.0, 0.02);
  session->stopRunning();
  RunLoop::main().advance(1.0);
  EXPECT_EQ(counter->frames, 15);
}

TEST_F(VideoCaptureTest, LateFramesAreDroppedWhileOneDeliveryIsPending) {
  build();
  session->startRunning();
  const SampleBuffer buffer{MediaHardware::plainFrame(8, 8)->data(), 0};
  // Handed in directly without moving the clock, so these are the only frames the delegate can
  // count.
  output->deliver(buffer);
  output->deliver(buffer);  // the main queue has not taken the first yet
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(counter->frames, 1);
  EXPECT_EQ(output->droppedFrames(), 1);
  output->setAlwaysDiscardsLateVideoFrames(false);
  output->deliver(buffer);
  output->deliver(buffer);
  RunLoop::main().runUntilIdle();
  // One from before plus both of these, since late frames are no longer dropped.
  EXPECT_EQ(counter->frames, 3);
}

TEST_F(VideoCaptureTest, OnlyBgraIsOffered) {
  auto out = CaptureVideoDataOutput::create();
  EXPECT_FALSE(out->setVideoSettings(Json{{CaptureVideoDataOutput::kPixelFormatTypeKey, 875704438}}));
  EXPECT_TRUE(out->setVideoSettings(Json{{CaptureVideoDataOutput::kPixelFormatTypeKey, kPixelFormatBGRA}}));
  EXPECT_EQ(out->videoSettings()[CaptureVideoDataOutput::kPixelFormatTypeKey], kPixelFormatBGRA);
}

TEST_F(VideoCaptureTest, PresetsInputsThatFailAndCanAddChecks) {
  auto s = CaptureSession::create();
  EXPECT_TRUE(CaptureSession::canSetSessionPreset(CaptureSession::kPreset640x480));
  EXPECT_FALSE(CaptureSession::canSetSessionPreset("AVCaptureSessionPreset3840x2160"));
  s->setSessionPreset("AVCaptureSessionPreset3840x2160");
  // A preset that cannot be set is ignored, and the new session keeps its default.
  EXPECT_EQ(s->sessionPreset(), "AVCaptureSessionPresetHigh");
  s->setSessionPreset(CaptureSession::kPreset640x480);
  EXPECT_EQ(s->sessionPreset(), CaptureSession::kPreset640x480);

  std::string error;
  MediaHardware::setInputFailure(DevicePosition::Front, InputFailure::CannotCreate);
  EXPECT_FALSE(CaptureDeviceInput::deviceInputWithDevice(front(), &error));
  EXPECT_FALSE(error.empty());
  MediaHardware::setInputFailure(DevicePosition::Front, InputFailure::CannotAdd);
  // With CannotAdd the input can be made, and it is the session that refuses it.
  auto input = CaptureDeviceInput::deviceInputWithDevice(front());
  ASSERT_TRUE(input);
  EXPECT_FALSE(s->canAddInput(input));
  // Adding a refused input leaves the list as it was.
  s->addInput(input);
  EXPECT_TRUE(s->inputs().empty());
  MediaHardware::setInputFailure(DevicePosition::Front, InputFailure::None);
  // The same input object is accepted now, so the check looks at the hardware's state at the time
  // of the call.
  EXPECT_TRUE(s->canAddInput(input));

  auto out = CaptureVideoDataOutput::create();
  EXPECT_TRUE(s->canAddOutput(out));
  s->addOutput(out);
  // An output can be in the session only once.
  EXPECT_FALSE(s->canAddOutput(out));
}

TEST_F(VideoCaptureTest, ThePreviewShowsTheLatestSensorFrameUpright) {
  auto portrait = MediaHardware::plainFrame(480, 640, 0.9);
  auto source = CameraFrames::sequence({{CameraFrames::sensorFrame(*portrait), 1.0}, {CameraFrames::generated(0.1), 1.0}});
  MediaHardware::setFrameSource(DevicePosition::Front, source);
  build();
  auto preview = CaptureVideoPreviewLayer::layerWithSession(session);
  session->startRunning();
  ASSERT_TRUE(preview->contents());
  EXPECT_EQ(preview->contents()->size(), (ui::Size{480, 640}));  // shown turned upright
  EXPECT_EQ(preview->contentsGravity(), ui::Layer::ContentsGravity::ResizeAspectFill);
  const auto first = preview->contents();
  // Each frame lasts 1.0, so 1.5 falls in the second one.
  RunLoop::main().advance(1.5);
  EXPECT_NE(preview->contents(), first);
  EXPECT_LT(preview->contents()->pixels()[0], 60);  // the dark second frame
}

TEST_F(VideoCaptureTest, SavedPhotosStayInTheAlbumAndAFailingWriteSaysSo) {
  auto photo = ui::Image::create(ui::Size{4, 4});
  std::vector<std::optional<std::string>> answers;
  PhotoLibrary::writeImageToSavedPhotosAlbum(photo, [&](const auto&, std::optional<std::string> e) { answers.push_back(e); });
  EXPECT_TRUE(answers.empty());  // on a later turn
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(answers.size(), 1u);
  // An empty optional means no error.
  EXPECT_FALSE(answers[0]);
  PhotoLibrary::setSavingFails(true);
  PhotoLibrary::writeImageToSavedPhotosAlbum(photo, [&](const auto&, std::optional<std::string> e) { answers.push_back(e); });
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1]);
  // The failed write adds nothing, so the photo from the first one is alone.
  EXPECT_EQ(PhotoLibrary::savedPhotos().size(), 1u);
}

}  // namespace
}  // namespace platform::media
