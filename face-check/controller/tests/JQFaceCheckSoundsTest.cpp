/*
 * Counts the sounds started by the audio player to show when a prompt plays, is dropped or is
 * paused. The first action sounds within the frame that finds the face, while playerWith() leaves
 * its sound to the next turn of the run loop. Each count is therefore read before and after
 * turning the loop, and the order of those calls is what the tests check.
 */
#include <filesystem>
#include <fstream>

#include "face-check/controller/tests/FaceCheckTest.h"

namespace face_check::testing {
namespace {

using platform::media::AudioPlayer;

class JQFaceCheckSoundsTest : public FaceCheckTest {
 protected:
  std::shared_ptr<JQFaceCheck> makeSoundCheck(bool sound) {
    return JQFaceCheck::initWithJQcheck(0, "110101199001011234", std::string("0"), sound, true, true, true, false,
                                        false, std::nullopt, host);
  }
  std::string soundPath(long type) const {
    return platform::Bundle::mainBundlePath() + "/myface.bundle/" + JQFaceCheck::soundNameForAction(type) + ".wav";
  }
};

TEST_F(JQFaceCheckSoundsTest, WithSoundsOffNoPlayerIsEverMade) {
  auto check = makeSoundCheck(false);
  script->passEveryAction();
  present(check);
  toSearch();
  frames(6);
  ASSERT_TRUE(check->isSending());
  EXPECT_TRUE(AudioPlayer::playedSounds().empty());
  EXPECT_FALSE(check->facePlayer());
}

TEST_F(JQFaceCheckSoundsTest, TheFirstActionSoundsAtOnceLaterOnesOnTheNextTurnUnlessStopped) {
  auto check = makeSoundCheck(true);
  present(check);
  toSearch();
  frames(1);  // the face is found: the first action sounds in the same step
  ASSERT_TRUE(check->isOk());
  ASSERT_EQ(AudioPlayer::playedSounds().size(), 1u);
  EXPECT_TRUE(check->facePlayer()->isPlaying());
  EXPECT_GT(check->facePlayer()->duration(), 0.5);  // spoken by espeak-ng

  check->playerWith(3);
  EXPECT_EQ(AudioPlayer::playedSounds().size(), 1u);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(AudioPlayer::playedSounds().size(), 2u);

  check->playerWith(4);
  // Stopping before the loop turns cancels the waiting sound, so the count stays at 2.
  check->playerStop();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(AudioPlayer::playedSounds().size(), 2u);

  check->playerWith(9);  // no such action: nothing, and nothing stopped
  check->playerWith(1);
  // The unknown action does not displace the sound waiting for action 1, which brings the count to
  // 3.
  check->playerWith(9);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(AudioPlayer::playedSounds().size(), 3u);
}

TEST_F(JQFaceCheckSoundsTest, AMissingOrUnreadableSoundPlaysNothingAndReportsNothing) {
  // One file is missing and the other is present but cannot be decoded; both must end without a
  // player, a report or a closed screen.
  std::filesystem::remove(soundPath(1));
  std::ofstream(soundPath(2)) << "these bytes are no sound";
  auto check = makeSoundCheck(true);
  present(check);
  for (long type : {1, 2}) {
    check->initHardCode(false);
    check->playerWith(type);
    platform::RunLoop::main().runUntilIdle();
  }
  EXPECT_TRUE(AudioPlayer::playedSounds().empty());
  EXPECT_FALSE(check->facePlayer());
  EXPECT_TRUE(host->failures.empty());
  EXPECT_FALSE(check->isClosed());
}

TEST_F(JQFaceCheckSoundsTest, AnInterruptionPausesThePromptAndItsEndResumesIt) {
  auto check = makeSoundCheck(true);
  present(check);
  check->playerWith(2);
  // The player is kept here to show that the same one is paused and resumed.
  auto player = check->facePlayer();
  ASSERT_TRUE(player && player->isPlaying());
  AudioPlayer::beginInterruption();
  EXPECT_FALSE(player->isPlaying());
  AudioPlayer::endInterruption();
  EXPECT_TRUE(player->isPlaying());
}

}  // namespace
}  // namespace face_check::testing
