#pragma once
// The dark strip that slides up from the bottom of a plug-in page for a few
// seconds to show a message that arrived while the page is open; a tap runs
// its click block (the container opens the message center). Its height, font
// and insets follow the layout width: 414 gives 58.5 points, 27 and 19.5; 375
// gives 35, 16 and 12; any other 30, 10 and 10. Main thread.
#include <functional>
#include <memory>

#include "platform/ui/View.h"

class VmrMsgModel;
namespace platform::ui {
class Label;
class TapGestureRecognizer;
}  // namespace platform::ui

class VmrMessageNotifyView : public platform::ui::View {
 public:
  struct Metrics {
    double height;
    double fontSize;
    double inset;
  };
  // The banner's metrics for a layout width.
  static Metrics metricsForLayoutWidth(double layoutWidth);

  static std::shared_ptr<VmrMessageNotifyView> initWithFrame(const platform::ui::Rect& frame);
  ~VmrMessageNotifyView() override;

  // The label shows the record's content ("" when it has none).
  void showContentWithData(const VmrMsgModel& message);
  // Runs the click block when set.
  void notifyViewTaped();

  const std::shared_ptr<platform::ui::Label>& messageLabel() const { return messageLabel_; }
  const std::function<void()>& clickBlock() const { return clickBlock_; }
  void setClickBlock(std::function<void()> block) { clickBlock_ = std::move(block); }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& tapRecognizer() const { return tap_; }

  explicit VmrMessageNotifyView(const platform::ui::Rect& frame);

 private:
  std::shared_ptr<platform::ui::Label> messageLabel_;
  std::function<void()> clickBlock_;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tap_;
};
