#pragma once
// The audio player of the stand-in platform, for sounds held in memory: made
// from the bytes of a PCM WAV file (other bytes give no player and an error
// text), it plays, pauses and stops, and tells its delegate (held weakly)
// when the sound's length has passed on the run loop's clock. The phone's
// audio output has no counterpart here: every sound that starts playing is
// recorded (playedSounds), and when the application names a folder each one
// is also written there as a WAV file.
//
// Interruptions (a call coming in) are driven by a test or the application:
// beginInterruption pauses every playing player and tells its delegate;
// endInterruption tells the delegates of those players, which may play on.
// Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Types.h"

namespace platform::media {

class AudioPlayer;

class AudioPlayerDelegate {
 public:
  virtual ~AudioPlayerDelegate() = default;
  virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) { (void)player, (void)successfully; }
  virtual void audioPlayerBeginInterruption(AudioPlayer& player) { (void)player; }
  virtual void audioPlayerEndInterruption(AudioPlayer& player) { (void)player; }
};

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
 public:
  // Null (and the error text) for bytes that are no PCM WAV file.
  static std::shared_ptr<AudioPlayer> initWithData(const Data& wav, std::string* error = nullptr);
  ~AudioPlayer();

  std::shared_ptr<AudioPlayerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
  bool prepareToPlay() { return true; }
  bool play();
  void pause();
  void stop();
  bool isPlaying() const { return playing_; }
  double duration() const { return duration_; }
  // Seconds played so far.
  double currentTime() const;

  struct Played {
    double at = 0;        // run-loop time it started
    double duration = 0;  // the sound's length
    std::size_t bytes = 0;
    std::string file;     // where it was written, when a folder is set
  };
  // Every sound that started playing since the process start-over, in order.
  static std::vector<Played> playedSounds();
  // The folder sounds are written into as they start ("" for none, the default).
  static void setOutputFolder(const std::string& folder);
  static void beginInterruption();
  static void endInterruption();

  AudioPlayer(Data wav, double duration);

 private:
  void finish();
  Data wav_;
  double duration_;
  std::weak_ptr<AudioPlayerDelegate> delegate_;
  bool playing_ = false;
  bool interrupted_ = false;
  bool recorded_ = false;
  double position_ = 0;    // seconds played before the current run
  double startedAt_ = 0;   // run-loop time of the current run
  RunLoop::WorkId end_ = 0;
};

}  // namespace platform::media
