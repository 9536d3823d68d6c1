/*
 * Checks how a player's end, its interruptions and the list of played sounds follow the run loop's
 * clock. Each valid sound is a generated tone in memory, and the tests move time with advance, so
 * they need no real waiting. A delegate writes its callbacks down as words, which lets the tests
 * compare their order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/MicrophoneSound.h"
#include "testing/support/PlatformTest.h"

namespace platform::media {
namespace {

struct Heard : AudioPlayerDelegate {
  std::vector<std::string> events;
  void audioPlayerDidFinishPlaying(AudioPlayer&, bool ok) override { events.push_back(ok ? "finished" : "failed"); }
  void audioPlayerBeginInterruption(AudioPlayer&) override { events.push_back("begin"); }
  void audioPlayerEndInterruption(AudioPlayer& p) override {
    events.push_back("end");
    // Playing resumes from inside this callback, so isPlaying() is true again as soon as
    // endInterruption returns in the interruption test.
    p.play();
  }
};

class AudioPlayerTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    RunLoop::main().setManualClock(true);
  }
  static Data wav(double seconds) {
    const auto samples = sound::tone(440, -6, seconds);
    return dataFromString(wavFile(samples.data(), samples.size(), sound::kRate));
  }
};

TEST_F(AudioPlayerTest, APlayerEndsAfterItsSoundsLengthAndRecordsWhatPlayed) {
  auto player = AudioPlayer::initWithData(wav(1.5));
  ASSERT_TRUE(player);
  auto heard = std::make_shared<Heard>();
  player->setDelegate(heard);
  EXPECT_NEAR(player->duration(), 1.5, 1e-3);
  player->play();
  RunLoop::main().advance(1.4);
  EXPECT_TRUE(player->isPlaying());
  // 1.4 + 0.2 = 1.6 seconds, just past the end at 1.5.
  RunLoop::main().advance(0.2);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(heard->events, std::vector<std::string>{"finished"});
  ASSERT_EQ(AudioPlayer::playedSounds().size(), 1u);
  EXPECT_NEAR(AudioPlayer::playedSounds()[0].duration, 1.5, 1e-3);
  // No output folder is set in this test, so the record names no file.
  EXPECT_TRUE(AudioPlayer::playedSounds()[0].file.empty());
}

TEST_F(AudioPlayerTest, OtherBytesMakeNoPlayerButAnError) {
  std::string error;
  EXPECT_FALSE(AudioPlayer::initWithData(dataFromString("not a sound at all"), &error));
  EXPECT_FALSE(error.empty());
  // Empty data is refused too, and the error argument may be left out.
  EXPECT_FALSE(AudioPlayer::initWithData({}));
}

TEST_F(AudioPlayerTest, AnInterruptionPausesAndItsEndLetsTheDelegatePlayOn) {
  auto player = AudioPlayer::initWithData(wav(2));
  auto heard = std::make_shared<Heard>();
  player->setDelegate(heard);
  player->play();
  RunLoop::main().advance(0.5);
  AudioPlayer::beginInterruption();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(player->currentTime(), 0.5, 1e-6);
  // Paused time does not count: five seconds pass, yet the player still has 1.5 of its 2 seconds
  // left, which the 1.6 below use up.
  RunLoop::main().advance(5);
  AudioPlayer::endInterruption();
  EXPECT_TRUE(player->isPlaying());
  RunLoop::main().advance(1.6);
  EXPECT_EQ(heard->events, (std::vector<std::string>{"begin", "end", "finished"}));
  EXPECT_EQ(AudioPlayer::playedSounds().size(), 1u);  // one sound, however often resumed
}

TEST_F(AudioPlayerTest, TheApplicationGetsAWavFileForEachSoundPlayed) {
  const std::string folder = sandboxRoot() + "/sounds";
  std::filesystem::create_directories(folder);
  AudioPlayer::setOutputFolder(folder);
  const Data bytes = wav(0.2);
  AudioPlayer::initWithData(bytes)->play();
  const auto played = AudioPlayer::playedSounds();
  ASSERT_EQ(played.size(), 1u);
  // The file is as long as the bytes given to the player, header included.
  EXPECT_EQ(std::filesystem::file_size(played[0].file), bytes.size());
}

}  // namespace
}  // namespace platform::media
