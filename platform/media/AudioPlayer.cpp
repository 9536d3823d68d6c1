/*
 * Validates WAV bytes held in memory and simulates their playback against the main run loop's
 * clock. Making a player also enters it in a process-wide registry, held weakly, which the
 * interruption calls walk to find players. Starting schedules an end callback for the time left,
 * pausing banks the elapsed time and cancels that callback, and reaching the end rewinds before
 * telling the delegate. The registry is guarded by a mutex, but a player's own fields are not, so
 * they belong to the main thread.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace platform::media {
namespace {

struct Players {
  std::mutex mutex;
  std::vector<AudioPlayer::Played> played;
  std::string folder;
  std::vector<std::weak_ptr<AudioPlayer>> live;
  int written = 0;
};

// The registry is allocated once and not deleted, so the pointer captured by the cleanup callback
// stays valid for the life of the process.
Players& players() {
  static Players* p = [] {
    auto* made = new Players();
    ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->played.clear();
      made->folder.clear();
      made->live.clear();
      made->written = 0;
    });
    return made;
  }();
  return *p;
}

// Reads a little-endian number by starting at its highest byte: 40 1F 00 00 gives 0x1F40, or 8000.
// The caller must have checked that the bytes exist.
uint32_t le(const Data& b, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// The length of a PCM WAV file's sound, or a negative number when the bytes are no such file.
double wavDuration(const Data& b) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return -1;
  uint32_t byteRate = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const uint32_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) return -1;
    if (id == "fmt " && size >= 16) {
      if (le(b, body, 2) != 1) return -1;  // PCM only
      byteRate = le(b, body + 8, 4);
    } else if (id == "data") {
      // The byte rate comes from an earlier "fmt " chunk, so data found before it is refused. For
      // example, 16000 bytes at 16000 bytes a second last 1 second.
      return byteRate > 0 ? static_cast<double>(size) / byteRate : -1;
    }
    // Chunks are padded to an even length: a 5-byte body advances by 8 + 5 + 1 = 14.
    at = body + size + (size & 1);
  }
  return -1;
}

}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::initWithData(const Data& wav, std::string* error) {
  const double duration = wavDuration(wav);
  // Zero is a valid length, so an empty data chunk still makes a player.
  if (duration < 0) {
    if (error) *error = "NSOSStatusErrorDomain 1954115647: the data is no sound the player can read";
    return nullptr;
  }
  auto player = std::make_shared<AudioPlayer>(wav, duration);
  auto& p = players();
  std::lock_guard<std::mutex> lock(p.mutex);
  // Dropping dead entries here keeps the list from growing with every sound ever made.
  std::erase_if(p.live, [](const auto& w) { return w.expired(); });
  p.live.push_back(player);
  return player;
}

AudioPlayer::AudioPlayer(Data wav, double duration) : wav_(std::move(wav)), duration_(duration) {}

AudioPlayer::~AudioPlayer() {
  if (end_) RunLoop::main().cancel(end_);
}

bool AudioPlayer::play() {
  if (playing_) return true;
  if (position_ >= duration_) position_ = 0;
  playing_ = true;
  interrupted_ = false;
  startedAt_ = RunLoop::main().now();
  // A player is recorded on its first start only; resuming or replaying it adds no entry and no
  // file.
  if (!recorded_) {
    recorded_ = true;
    Played played{startedAt_, duration_, wav_.size(), {}};
    auto& p = players();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.folder.empty()) {
      played.file = p.folder + "/sound-" + std::to_string(++p.written) + ".wav";
      std::ofstream(played.file, std::ios::binary).write(reinterpret_cast<const char*>(wav_.data()),
                                                         static_cast<std::streamsize>(wav_.size()));
    }
    p.played.push_back(std::move(played));
  }
  // Only the remainder is waited for: a 10-second sound resumed at 4 ends after 6. The weak
  // pointer keeps a pending end from holding the player alive.
  end_ = RunLoop::main().postAfter(duration_ - position_, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->finish();
  });
  return true;
}

void AudioPlayer::pause() {
  if (!playing_) return;
  // The cap matters when the clock has passed the end before the callback ran.
  position_ = std::min(duration_, position_ + RunLoop::main().now() - startedAt_);
  playing_ = false;
  if (end_) RunLoop::main().cancel(end_);
  end_ = 0;
}

void AudioPlayer::stop() {
  // Pausing must come first, because it adds the elapsed time to the position that is then zeroed.
  pause();
  position_ = 0;
}

double AudioPlayer::currentTime() const {
  return playing_ ? std::min(duration_, position_ + RunLoop::main().now() - startedAt_) : position_;
}

// State is reset before the delegate is called, so the delegate can call play() again from inside
// the callback.
void AudioPlayer::finish() {
  end_ = 0;
  playing_ = false;
  position_ = 0;
  if (auto d = delegate()) d->audioPlayerDidFinishPlaying(*this, true);
}

std::vector<AudioPlayer::Played> AudioPlayer::playedSounds() {
  auto& p = players();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.played;
}

void AudioPlayer::setOutputFolder(const std::string& folder) {
  auto& p = players();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.folder = folder;
}

namespace {
// Returns strong references and releases the lock before any delegate runs. A delegate that makes
// or starts a player takes the same non-recursive mutex, and would deadlock if it were still held.
std::vector<std::shared_ptr<AudioPlayer>> livePlayers() {
  auto& p = players();
  std::lock_guard<std::mutex> lock(p.mutex);
  std::vector<std::shared_ptr<AudioPlayer>> out;
  for (auto& w : p.live)
    if (auto s = w.lock()) out.push_back(s);
  return out;
}
}  // namespace

void AudioPlayer::beginInterruption() {
  for (auto& player : livePlayers()) {
    if (!player->playing_) continue;
    player->pause();
    player->interrupted_ = true;
    if (auto d = player->delegate()) d->audioPlayerBeginInterruption(*player);
  }
}

void AudioPlayer::endInterruption() {
  for (auto& player : livePlayers()) {
    // play() clears this mark, so a player restarted during the interruption is not told of its
    // end.
    if (!player->interrupted_) continue;
    player->interrupted_ = false;
    if (auto d = player->delegate()) d->audioPlayerEndInterruption(*player);
  }
}

}  // namespace platform::media
