#pragma once
// The panel that covers the face-check screen while the check uploads the
// face itself: a spinner with "正在获取检测结果，请稍候……", and after a failed
// upload a dialog-like panel "温馨提示" with the failure text and the buttons
// "取消" (0) and "重试" (1), reported to the delegate.
//
// States: waiting (startLoading), failed (loadFail:; the panel made at the
// first failure keeps that first text), hidden (stopLoading, cancel).
// The delegate is held weakly (the screen that owns the panel is its
// delegate). Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class SendViewDelegate {
 public:
  virtual ~SendViewDelegate() = default;
  // 0 cancel, 1 retry; false when not taken.
  virtual bool sendViewClickedButtonAtIndex(long index) {
    (void)index;
    return false;
  }
};

class SendFailView : public platform::ui::View {
 public:
  static constexpr const char* kWaitingText = "正在获取检测结果，请稍候……";

  // Built over the main screen: the view, the spinner and the waiting line.
  static std::shared_ptr<SendFailView> create();
  SendFailView();

  std::shared_ptr<SendViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SendViewDelegate> d) { delegate_ = std::move(d); }

  void startLoading();
  void stopLoading();
  void loadFail(const std::string& text);
  void createFailView(const std::string& text);
  void resend();
  void cancel();

  const std::shared_ptr<platform::ui::Label>& labelText() const { return labelText_; }
  const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
  const std::shared_ptr<platform::ui::ImageView>& alterBg() const { return alterBg_; }
  const std::shared_ptr<platform::ui::Label>& messageLabel() const { return message_; }
  const std::shared_ptr<platform::ui::Button>& cancelButton() const { return cancel_; }
  const std::shared_ptr<platform::ui::Button>& retryButton() const { return retry_; }

 private:
  void build();
  std::weak_ptr<SendViewDelegate> delegate_;
  std::shared_ptr<platform::ui::Label> labelText_;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator_;
  std::shared_ptr<platform::ui::ImageView> alterBg_;
  std::shared_ptr<platform::ui::Label> message_;
  std::shared_ptr<platform::ui::Button> cancel_, retry_;
};
