/*
 * Checks still capture, camera access, the preview and the scripted face detector against
 * simulated camera hardware. A test first sets the state in MediaHardware, then asks the capture
 * classes, which must show that state in their answers. Callbacks may arrive on another thread, so
 * they set atomics while the test turns the main run loop until a value changes or a time limit
 * ends the wait.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/testing/ScriptedFaceDetector.h"
#include "testing/support/PlatformTest.h"

namespace platform::media {
namespace {

class CaptureTest : public testing::PlatformTest {};

// Builds a session with one camera and one still output and starts it. The output comes back
// through the reference so that the caller can ask it for connections. With no camera at the
// position, device stays null and is passed on as it is.
std::shared_ptr<CaptureSession> runningSession(DevicePosition position, std::shared_ptr<CaptureStillImageOutput>& output) {
  auto session = CaptureSession::create();
  std::shared_ptr<CaptureDevice> device;
  for (auto& d : CaptureDevice::devicesWithMediaType(MediaType::Video))
    if (d->position() == position) device = d;
  session->addInput(CaptureDeviceInput::deviceInputWithDevice(device));
  output = CaptureStillImageOutput::create();
  session->addOutput(output);
  session->startRunning();
  return session;
}

TEST_F(CaptureTest, DevicesAndInputsFollowTheWorld) {
  EXPECT_EQ(CaptureDevice::devicesWithMediaType(MediaType::Video).size(), 2u);
  EXPECT_EQ(CaptureDevice::defaultDeviceWithMediaType(MediaType::Video)->position(), DevicePosition::Back);
  MediaHardware::setCameraPresent(DevicePosition::Back, false);
  EXPECT_EQ(CaptureDevice::defaultDeviceWithMediaType(MediaType::Video)->position(), DevicePosition::Front);
  auto front = CaptureDevice::defaultDeviceWithMediaType(MediaType::Video);
  EXPECT_TRUE(CaptureDeviceInput::deviceInputWithDevice(front));

  std::string error;
  MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::Denied);
  EXPECT_FALSE(CaptureDeviceInput::deviceInputWithDevice(front, &error));
  EXPECT_FALSE(error.empty());
  MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::Authorized);
  MediaHardware::setCameraPresent(DevicePosition::Front, false);
  // The device object from before is still held, but the input is made from the camera's present
  // state, so it is refused.
  EXPECT_FALSE(CaptureDeviceInput::deviceInputWithDevice(front));
  EXPECT_FALSE(CaptureDevice::defaultDeviceWithMediaType(MediaType::Video));
}

TEST_F(CaptureTest, AccessRequestAnswersOnAnotherThreadAfterTheDelay) {
  MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::NotDetermined);
  MediaHardware::setAccessAnswer(MediaType::Video, false, 2.0);
  std::atomic<int> answers{0};
  // Both start with the opposite of the expected value, so the checks below pass only if the
  // callback wrote them.
  std::atomic<bool> granted{true}, onMain{true};
  CaptureDevice::requestAccessForMediaType(MediaType::Video, [&](bool g) {
    granted = g;
    onMain = RunLoop::isMainThread();
    // Counted last: once the test sees 1, the two values above are already set.
    ++answers;
  });
  RunLoop::main().advance(1.9);
  EXPECT_EQ(CaptureDevice::authorizationStatusForMediaType(MediaType::Video), AuthorizationStatus::NotDetermined);
  // 1.9 + 0.2 = 2.1 seconds, past the delay of 2.0. The answer then comes from another thread, so
  // the test waits for it rather than checking at once.
  RunLoop::main().advance(0.2);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers == 1; }));
  EXPECT_FALSE(granted);
  EXPECT_FALSE(onMain);
  EXPECT_EQ(CaptureDevice::authorizationStatusForMediaType(MediaType::Video), AuthorizationStatus::Denied);
}

TEST_F(CaptureTest, StillsTakeTheCurrentFrameAsJpegOnTheMediaQueue) {
  MediaHardware::setFrame(DevicePosition::Front, MediaHardware::plainFrame(64, 48, 0.9));
  std::shared_ptr<CaptureStillImageOutput> output;
  auto session = runningSession(DevicePosition::Front, output);
  std::atomic<bool> done{false};
  std::optional<Data> jpeg;
  output->captureStillImageAsynchronouslyFromConnection(output->connectionWithMediaType(MediaType::Video),
                                                        [&](std::optional<Data> bytes, std::optional<std::string>) {
                                                          jpeg = std::move(bytes);
                                                          // Set after jpeg, because jpeg is a plain variable
                                                          // and the atomic flag is what makes it ready to read
                                                          // for the waiting thread.
                                                          done = true;
                                                        });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }));
  ASSERT_TRUE(jpeg);
  auto image = ui::BitmapImage::imageWithEncodedData(*jpeg);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 64);
  // JPEG loses detail, so the test asks for a bright pixel and not for an exact value.
  EXPECT_GT(image->data()->pixel(10, 10).r, 200);

  // Failing and never completing stills.
  MediaHardware::setStillCaptureBehaviour(StillCaptureBehaviour::Fails);
  done = false;
  std::optional<std::string> error;
  output->captureStillImageAsynchronouslyFromConnection(output->connectionWithMediaType(MediaType::Video),
                                                        [&](std::optional<Data>, std::optional<std::string> e) {
                                                          error = e;
                                                          done = true;
                                                        });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }));
  EXPECT_TRUE(error);
  MediaHardware::setStillCaptureBehaviour(StillCaptureBehaviour::NeverCompletes);
  done = false;
  output->captureStillImageAsynchronouslyFromConnection(output->connectionWithMediaType(MediaType::Video),
                                                        [&](auto, auto) { done = true; });
  // The still never completes, so the wait must run into its limit of 0.2 and return false.
  EXPECT_FALSE(RunLoop::main().runUntil([&] { return done.load(); }, 0.2));
}

TEST_F(CaptureTest, PreviewShowsTheLatestFrameAspectFilled) {
  MediaHardware::setFrame(DevicePosition::Back, MediaHardware::plainFrame(40, 30, 0.2));
  std::shared_ptr<CaptureStillImageOutput> output;
  auto session = runningSession(DevicePosition::Back, output);
  auto preview = CaptureVideoPreviewLayer::layerWithSession(session);
  ASSERT_TRUE(preview->contents());
  EXPECT_EQ(preview->contents()->size().width, 40);
  EXPECT_EQ(preview->contentsGravity(), ui::Layer::ContentsGravity::ResizeAspectFill);
  MediaHardware::setFrame(DevicePosition::Back, MediaHardware::plainFrame(80, 60, 0.2));
  // The session is already running; starting it again is the only step between the new frame and
  // the check of the preview.
  session->startRunning();
  EXPECT_EQ(preview->contents()->size().width, 80);
}

TEST_F(CaptureTest, ScriptedDetectorAnswersInOrderThenByRuleThenByDefault) {
  EXPECT_FALSE(FaceDetector::detect(*MediaHardware::plainFrame(4, 4)));  // none installed: cannot run
  auto detector = ScriptedFaceDetector::install(ScriptedFaceDetector::faces(0));
  detector->answer(ScriptedFaceDetector::faces(2));
  detector->answer(ScriptedFaceDetector::cannotRun());
  auto frame = MediaHardware::plainFrame(4, 4);
  EXPECT_EQ(FaceDetector::detect(*frame)->size(), 2u);
  EXPECT_FALSE(FaceDetector::detect(*frame));
  // Queue used up and no rule yet, so the default answers: an empty list, which differs from the
  // cannot-run answer before it.
  EXPECT_TRUE(FaceDetector::detect(*frame)->empty());
  detector->setRule([](const ui::BitmapImage& image) {
    return image.data()->pixel(0, 0).r > 200 ? ScriptedFaceDetector::faces(1) : ScriptedFaceDetector::faces(0);
  });
  EXPECT_EQ(FaceDetector::detect(*MediaHardware::plainFrame(4, 4, 1.0))->size(), 1u);
  EXPECT_TRUE(FaceDetector::detect(*MediaHardware::plainFrame(4, 4, 0.1))->empty());
  // Two queued answers, one default and two by rule; the question before install reached no
  // scripted detector and is not counted.
  EXPECT_EQ(detector->questions(), 5);
}

}  // namespace
}  // namespace platform::media
