#pragma once
// The application's audio session of the stand-in platform: its category,
// whether other audio may mix in, whether it is active, and the user's
// permission to record (the microphone's access in MediaHardware: a request
// while undetermined is answered on another thread after the world's delay).
// Main thread, apart from the permission answer.
#include <functional>
#include <string>

namespace platform::media {

class AudioSession {
 public:
  static constexpr const char* kCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";
  static constexpr const char* kCategoryAmbient = "AVAudioSessionCategoryAmbient";
  enum class RecordPermission { Undetermined, Denied, Granted };

  static AudioSession& sharedInstance();

  bool setCategory(const std::string& category);
  const std::string& category() const { return category_; }
  // The session property that lets other audio mix in.
  bool setMixWithOthers(bool mix);
  bool mixesWithOthers() const { return mix_; }
  bool setActive(bool active);
  bool isActive() const { return active_; }

  RecordPermission recordPermission() const;
  void requestRecordPermission(std::function<void(bool granted)> answer);

  void reset();

 private:
  AudioSession() = default;
  std::string category_ = kCategoryAmbient;
  bool mix_ = false;
  bool active_ = false;
};

}  // namespace platform::media
