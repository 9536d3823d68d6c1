// The face check's prompt sounds: each action announced by its recording
// from "myface.bundle", the first at once, later ones on the next turn of
// the run loop.
#include <fstream>
#include <iterator>

#include "face-check/controller/JQFaceCheck.h"
#include "platform/foundation/Bundle.h"

std::string JQFaceCheck::soundNameForAction(long type) {
  switch (type) {
    case 1: return "orvex_detection_type_eye_blink";
    case 2: return "orvex_detection_type_mouth_open";
    case 3: return "orvex_detection_type_yaw";
    case 4: return "orvex_detection_type_pitch_down";
    default: return "";
  }
}

void JQFaceCheck::playerWith(long type) {
  if (type < 1 || type > 4) return;
  soundStr_ = soundNameForAction(type);
  playerStop();
  if (curStep() != 0) {
    playerTimer_ = platform::Timer::scheduledTimer(0, false, [weak = std::weak_ptr<JQFaceCheck>(self())](platform::Timer&) {
      if (auto check = weak.lock()) check->playSound();
    });
  } else {
    playSound();
  }
}

void JQFaceCheck::playSound() {
  std::optional<std::string> path;
  if (auto bundle = platform::Bundle::mainBundle()) path = bundle->pathForResource("myface.bundle/" + soundStr_, "wav");
  playAudioFilePath(path);
}

void JQFaceCheck::playAudioFilePath(const std::optional<std::string>& path) {
  if (!path || !soundContor_) return;
  std::ifstream in(*path, std::ios::binary);
  const platform::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  facePlayer_ = platform::media::AudioPlayer::initWithData(bytes);  // a sound that cannot be read stays silent
  if (!facePlayer_) return;
  facePlayer_->setDelegate(std::weak_ptr<platform::media::AudioPlayerDelegate>(self()));
  facePlayer_->play();
}

void JQFaceCheck::playerStop() {
  if (playerTimer_) playerTimer_->invalidate();
  playerTimer_ = nullptr;
}

void JQFaceCheck::audioPlayerBeginInterruption(platform::media::AudioPlayer& player) { player.pause(); }

void JQFaceCheck::audioPlayerEndInterruption(platform::media::AudioPlayer& player) { player.play(); }

void JQFaceCheck::audioPlayerDidFinishPlaying(platform::media::AudioPlayer&, bool) {}
