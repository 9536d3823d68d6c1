/*
 * Checks the image picker, the OpenCV face detector, microphone permission and the sound recorder
 * against simulated hardware. The tests set cameras, sound and permissions through MediaHardware,
 * act, and then turn or advance the main run loop where results come later. Sounds are counted in
 * samples at 8000 a second, which the expected file and list sizes rest on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/AudioSession.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/MicrophoneSound.h"
#include "platform/media/OpenCvFaceDetector.h"
#include "testing/support/PlatformTest.h"

namespace platform::media {
namespace {

class PickerAndAudioTest : public testing::PlatformTest {
 protected:
  // Reads in binary so that no byte of a sound file is changed; a file that cannot be opened gives
  // an empty string.
  std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

struct PickerRecorder : ImagePickerControllerDelegate {
  std::vector<PickerMediaInfo> picked;
  int cancels = 0;
  void didFinishPickingMediaWithInfo(ImagePickerController&, const PickerMediaInfo& info) override { picked.push_back(info); }
  void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancels; }
};

TEST_F(PickerAndAudioTest, PickerTakesTheChosenCamerasFrameOrWhatTheUserChooses) {
  MediaHardware::setFrame(DevicePosition::Front, MediaHardware::plainFrame(64, 48, 0.9));
  MediaHardware::setFrame(DevicePosition::Back, MediaHardware::plainFrame(32, 24, 0.1));
  auto picker = ImagePickerController::create();
  auto delegate = std::make_shared<PickerRecorder>();
  picker->setDelegate(delegate);
  picker->setSourceType(ImagePickerController::SourceType::Camera);
  picker->setCameraDevice(ImagePickerController::CameraDevice::Front);
  picker->setShowsCameraControls(false);
  auto overlay = ui::View::initWithFrame({{0, 0}, {375, 55}});
  picker->setCameraOverlayView(overlay);
  picker->view();
  EXPECT_EQ(overlay->superview().get(), picker->view().get());
  EXPECT_EQ(picker->cameraView()->image()->size().width, 64);
  picker->takePicture();
  EXPECT_TRUE(delegate->picked.empty());  // reported on the next turn
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(delegate->picked.size(), 1u);
  EXPECT_EQ(delegate->picked[0].originalImage->size().width, 64);
  // The picker is used again with the other camera; the 32 wide frame tells it from the 64 wide
  // one of the front.
  picker->setCameraDevice(ImagePickerController::CameraDevice::Rear);
  picker->takePicture();
  // Called before the loop turns, so the picture and the cancel wait together and both must reach
  // the delegate.
  picker->userCancels();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->picked.back().originalImage->size().width, 32);
  EXPECT_EQ(delegate->cancels, 1);

  MediaHardware::setCameraPresent(DevicePosition::Front, false);
  EXPECT_FALSE(ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front));
  picker->setCameraDevice(ImagePickerController::CameraDevice::Front);
  // Choosing an absent camera changes nothing: the rear one stays chosen.
  EXPECT_EQ(picker->cameraDevice(), ImagePickerController::CameraDevice::Rear);
  MediaHardware::setCameraPresent(DevicePosition::Back, false);
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary));
}

TEST_F(PickerAndAudioTest, OpenCvDetectorCannotRunWithoutItsCascadeAndFindsNoFaceInAnEmptyFrame) {
  OpenCvFaceDetector missing("/nonexistent/cascade.xml");
  EXPECT_FALSE(missing.canRun());
  // No result at all means the detector could not run; the empty list further down means it ran
  // and found no face.
  EXPECT_FALSE(missing.featuresInImage(*MediaHardware::plainFrame(64, 48), FaceDetector::Accuracy::Low));
  OpenCvFaceDetector detector;
  ASSERT_TRUE(detector.canRun());
  auto faces = detector.featuresInImage(*MediaHardware::plainFrame(640, 480), FaceDetector::Accuracy::Low);
  ASSERT_TRUE(faces);
  EXPECT_TRUE(faces->empty());
}

TEST_F(PickerAndAudioTest, RecordPermissionIsAskedOnceAndAnsweredOnAnotherThread) {
  auto& session = AudioSession::sharedInstance();
  MediaHardware::setAuthorization(MediaType::Audio, AuthorizationStatus::NotDetermined);
  MediaHardware::setAccessAnswer(MediaType::Audio, true, 2.0);
  EXPECT_EQ(session.recordPermission(), AudioSession::RecordPermission::Undetermined);
  std::atomic<int> answers{0};
  session.requestRecordPermission([&](bool granted) {
    EXPECT_TRUE(granted);
    // The callback runs off the main thread, so the count is atomic and the test waits for it to
    // reach 1.
    EXPECT_FALSE(RunLoop::isMainThread());
    ++answers;
  });
  RunLoop::main().advance(2.1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers == 1; }));
  EXPECT_EQ(session.recordPermission(), AudioSession::RecordPermission::Granted);
}

TEST_F(PickerAndAudioTest, RecorderWritesWhatTheClockLetThrough) {
  const std::string path = sandbox::documents() + "/take.wav";
  MediaHardware::setMicrophoneSound(sound::tone(440, -6, 10));
  auto recorder = AudioRecorder::initWithURL(path, AudioRecorderSettings{});
  ASSERT_TRUE(recorder);
  recorder->setMeteringEnabled(true);
  ASSERT_TRUE(recorder->prepareToRecord());
  ASSERT_TRUE(recorder->record());
  // The tone lasts 10 seconds but only 3 are recorded: 3 x 8000 = 24000 samples of 2 bytes, or
  // 48000 bytes after the 44 of the WAV header.
  RunLoop::main().advance(3.0);
  recorder->updateMeters();
  EXPECT_NEAR(recorder->peakPowerForChannel(0), -6, 0.2);
  recorder->stop();
  const std::string wav = readFile(path);
  ASSERT_EQ(wav.size(), 44u + 48000u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // Bytes 8 to 15 hold the WAVE mark and the name of the first chunk, whose fourth letter is a
  // space.
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  auto back = sound::fromWavFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 24000u);

  // Silence meters at -160; settings and permission the stand-in refuses.
  MediaHardware::setMicrophoneSound(sound::silence(2));
  // The same recorder starts again after stop, without another prepareToRecord.
  ASSERT_TRUE(recorder->record());
  RunLoop::main().advance(0.5);
  recorder->updateMeters();
  EXPECT_EQ(recorder->peakPowerForChannel(0), -160);
  recorder->stop();
  AudioRecorderSettings stereo;
  stereo.channels = 2;
  // Two channels are refused when the recorder is made, while a missing permission shows up only
  // in prepareToRecord.
  EXPECT_FALSE(AudioRecorder::initWithURL(path, stereo));
  MediaHardware::setAuthorization(MediaType::Audio, AuthorizationStatus::Denied);
  EXPECT_FALSE(AudioRecorder::initWithURL(path, AudioRecorderSettings{})->prepareToRecord());
  // Allowed again, so that the next refusal comes from setRecorderCanPrepare alone.
  MediaHardware::setAuthorization(MediaType::Audio, AuthorizationStatus::Authorized);
  MediaHardware::setRecorderCanPrepare(false);
  EXPECT_FALSE(AudioRecorder::initWithURL(path, AudioRecorderSettings{})->prepareToRecord());
}

TEST_F(PickerAndAudioTest, SoundsAreResampledToEightKilohertz) {
  std::vector<int16_t> at16k(16000, 1000);
  // 16000 samples at 16000 a second last one second, which is 8000 at the lower rate.
  EXPECT_EQ(sound::resample(at16k, 16000).size(), 8000u);
  EXPECT_EQ(sound::tone(100, 0, 0.5).size(), 4000u);
  auto speech = sound::fromSpeech("请确认签名");
  ASSERT_TRUE(speech);
  // More than half a second of sound; the exact length of speech is left open.
  EXPECT_GT(speech->size(), 4000u);
}

}  // namespace
}  // namespace platform::media
