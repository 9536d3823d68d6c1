#pragma once
// The recording step of a signing session: "开始录音" opens the component's
// recorder (number 53, or 60 in evidence mode as evidence of signature 20)
// with its screen, "结束录音" stops it (or cancels before it started); the
// recording ("record") goes to the session. A recorder that closes as
// failed reports "SIGN_STATUS-0001". It takes these notices only from the
// recorder of its own session's facade. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/facade/WexoInterfaceView.h"
#include "signature/wrapper/StepDelegates.h"

class RcordForTarvikViewController : public platform::ui::ViewController {
 public:
  // The recording's evidence number outside evidence mode: photo and
  // recording would otherwise both be 50, and the recording's entry would
  // replace the photo's in the package.
  static constexpr int kRecordId = 53;
  static constexpr int kEvidenceRecordId = 60;
  static std::shared_ptr<RcordForTarvikViewController> create() { return std::make_shared<RcordForTarvikViewController>(); }
  ~RcordForTarvikViewController() override;

  std::weak_ptr<RecordViewDelegate> delegate;
  float recordDurTime = 100;
  bool IsEvidence = false;
  std::shared_ptr<WexoInterfaceView> mypackage;

  void viewDidLoad() override;
  void startRecording();
  void stopRecording();

  const std::shared_ptr<platform::ui::Button>& startButton() const { return startButton_; }
  const std::shared_ptr<platform::ui::Button>& stopButton() const { return stopButton_; }
  bool isRecording() const { return recording_; }

 private:
  void fail(const std::string& code, const std::string& message);
  bool ownNotice(const platform::Notification& notification) const;
  void finish();
  std::shared_ptr<platform::ui::Button> startButton_, stopButton_;
  double screenWidth_ = 0;
  bool recording_ = false;
  bool done_ = false;
};
