#pragma once
// The voice recorder: mono 8 kHz 16-bit PCM into a WAV file of its own in
// the Documents folder ("wexo-" and a random id, owner-only) for a duration
// or until stopped, optionally with a semi-transparent screen and a
// microphone level animation (a tap on it stops). At the stop it delivers
// the file's bytes ("record" {"myrecord": bytes in the notice's objects})
// and writes the evidence into the session store: the file entry, and in
// hash mode a "SignerSound" record for the owning signature.
//
// Recording waits for the user's consent: a known answer is used at once; a
// pending request starts the recorder when granted; a refusal shows the
// alert and fails. A failure (refused consent, a recorder that cannot
// prepare or record, a file that is unreadable or empty at the stop)
// delivers nothing and writes nothing: the recorder closes with
// "removeView" {"viewType": "Viewrecord", "recordFailed": "true"}.
// Otherwise: "operation" {"res": "1", "type": "7" | "8", "myid"} at the start
// and the stop, then "record", then "removeView" {"viewType": "Viewrecord"}.
// Only the first stop does the work. Main thread; timers on the main run
// loop (the level once a display frame).
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/ui/ImageView.h"
#include "signature/handwrite/record/RecordUpperViewController.h"

class RecordViewController : public RecordUpperViewController {
 public:
  static constexpr const char* kLogComponent = "signature";
  static constexpr double kMaxDuration = 10000;
  // The alert's message keeps the two characters backslash and n.
  static constexpr const char* kDeniedMessage = "app需要访问您的麦克风。\\n请启用麦克风-设置/隐私/麦克风";

  // A recorder for a duration and an id text; nothing when the microphone
  // has been refused already (the alert is shown).
  static std::shared_ptr<RecordViewController> initIdAndTime(double duration, const std::string& id);
  ~RecordViewController() override;

  void audio() override;
  void myrecord() override;
  void mystop() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The file this recorder writes.
  const std::string& recordFilePath() const { return path_; }
  bool isRecording() const { return recorder_ && recorder_->isRecording(); }
  bool isWaitingForConsent() const { return waiting_; }
  bool hasStopped() const { return stopped_; }
  const std::shared_ptr<platform::ui::ImageView>& levelView() const { return levelView_; }
  // When the stop timer fires for a duration: the duration itself from just
  // above 0 up to 10000 s, at once otherwise.
  static double stopAfter(double duration) { return duration > 0 && duration <= kMaxDuration ? duration : 0; }
  // The animation frame (1 to 14) for a peak power in dB.
  static int frameForPeakPower(float decibels);
  // Refreshes the meters and the animation (the level timer's tick).
  void updateLevel();

 private:
  RecordViewController() = default;
  bool canRecord();
  void start();
  void fail();
  void close(platform::Json info);
  platform::ui::Rect screenRect(double minimum) const;
  void centreLevelView();

  std::string path_;
  std::shared_ptr<platform::media::AudioRecorder> recorder_;
  std::shared_ptr<platform::Timer> stopTimer_;
  std::shared_ptr<platform::Timer> levelTimer_;
  std::shared_ptr<platform::ui::ImageView> levelView_;
  bool waiting_ = false;
  bool started_ = false;
  bool stopped_ = false;
  std::shared_ptr<RecordViewController> self_;  // alive while waiting for consent
};
