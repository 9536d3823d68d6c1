// The face check's prompt sounds. For now a placeholder: the action whose
// sound would play is recorded.
#include "face-check/controller/JQFaceCheck.h"

void JQFaceCheck::playerWith(long type) {
  if (type < 1 || type > 4) return;
  record("playerWith(" + std::to_string(type) + ")");
}

void JQFaceCheck::playSound() { record("playSound"); }

void JQFaceCheck::playAudioFilePath(const std::optional<std::string>&) { record("playAudioFilePath"); }

void JQFaceCheck::playerStop() {
  if (playerTimer_) playerTimer_->invalidate();
  playerTimer_ = nullptr;
}

void JQFaceCheck::audioPlayerBeginInterruption(platform::media::AudioPlayer&) {}

void JQFaceCheck::audioPlayerEndInterruption(platform::media::AudioPlayer&) {}

void JQFaceCheck::audioPlayerDidFinishPlaying(platform::media::AudioPlayer&, bool) {}
