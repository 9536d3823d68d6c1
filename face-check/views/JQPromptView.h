#pragma once
// The band laid over the camera picture when the face-check screen opens: a
// two-second count ("2", "1") with a spinning picture, after which it hides
// and tells its delegate, which starts the face search. hidePrompt ends the
// count without the call. The spinner and the number show inside the
// banner's time view (at its top-left corner). Main thread.
#include <memory>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class JQPromptDelegate {
 public:
  virtual ~JQPromptDelegate() = default;
  // The count ended; false when not taken.
  virtual bool promptViewFinish() { return false; }
  virtual void promptViewwillFinish() {}
};

class JQPromptView : public platform::ui::View {
 public:
  static std::shared_ptr<JQPromptView> initWithFrame(const platform::ui::Rect& frame, bool soundContor);
  explicit JQPromptView(const platform::ui::Rect& frame);

  std::shared_ptr<JQPromptDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<JQPromptDelegate> d) { delegate_ = std::move(d); }

  void showPrompt();
  void hidePrompt();
  void startTimer();
  void stopTimeView();

  const std::shared_ptr<platform::ui::ImageView>& timeView() const { return timeView_; }
  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<platform::ui::Label>& label() const { return label_; }
  const std::shared_ptr<platform::Timer>& changeTimer() const { return changeTimer_; }

 private:
  void build();
  std::weak_ptr<JQPromptDelegate> delegate_;
  std::shared_ptr<platform::ui::ImageView> timeView_, imageView_;
  std::shared_ptr<platform::ui::Label> label_;
  std::shared_ptr<platform::Timer> changeTimer_;
};
