#pragma once
// The unread-count badge of the SDK's panel: a red circle 23r wide (r the
// screen's adaptRatio) with the count in white ("99+" from 100 on, hidden at
// 0), a transparent button over it that tells the delegate of taps, and a
// short white line to its left (made on first use, 5r long and 2 high).
// Every scale is taken from the transform the badge had when made, so
// scales never accumulate. The panel's animation manager makes, places and
// drives it. Main thread.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointViewDelegate.h"

class VmrMessageRedPointView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrMessageRedPointView> create();
  explicit VmrMessageRedPointView(const platform::ui::Rect& frame) : View(frame) {}

  int numStr() const { return numStr_; }
  void setNumStr(int count);
  void layoutSubviews() override;

  const std::shared_ptr<platform::ui::Label>& numLabel() const { return numLabel_; }
  const std::shared_ptr<platform::ui::View>& redPointView() const { return redPointView_; }
  const std::shared_ptr<platform::ui::View>& writeLine() const { return writeLine_; }
  const std::shared_ptr<platform::ui::Button>& redButton() const { return redButton_; }
  std::shared_ptr<VmrMessageRedPointViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VmrMessageRedPointViewDelegate>& delegate) { delegate_ = delegate; }

  void redPointButtonClick();
  void showWriteLine();
  void hideWriteLine();
  // The creation transform scaled by s both ways.
  void setRedPointTransform(double s);

 private:
  void initRedPointUI();

  int numStr_ = 0;
  std::shared_ptr<platform::ui::Label> numLabel_;
  std::shared_ptr<platform::ui::View> redPointView_;
  std::shared_ptr<platform::ui::View> writeLine_;
  std::shared_ptr<platform::ui::Button> redButton_;
  std::weak_ptr<VmrMessageRedPointViewDelegate> delegate_;
  platform::ui::AffineTransform defaultTransform_;
};
