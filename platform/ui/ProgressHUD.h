#pragma once
// The progress indicator: a dark rounded box in the middle of the key window
// with a busy spinner, a success or error mark, or a progress ring, and an
// optional text under it. One is shown at a time; showing again replaces what
// is shown. Success and error go away by themselves after a time that grows
// with the length of their text (1.5 s to 5 s, on the run loop's clock).
//
// The class operations run on the main thread; called from another thread
// they are posted to it. The indicator is made of ordinary views (a label, an
// activity indicator, shape layers), so the renderer draws it.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ProgressHUD : public View {
 public:
  enum class Kind { Busy, Success, Error, Progress };
  // What lies behind the box: None lets touches through to the window; Clear
  // holds them back; Black holds them back and dims the window.
  enum class MaskType { None, Clear, Black };

  static constexpr double kMinimumDisplayDuration = 1.5;
  static constexpr double kMaximumDisplayDuration = 5.0;

  // ---- class operations
  // The busy indicator, with the text when it is not empty.
  static void show(const std::string& status = "");
  static void showSuccess(const std::string& status);
  static void showError(const std::string& status);
  // The progress ring at `progress` (clamped to 0..1). Calls while the ring
  // shows only move it and change the text.
  static void showProgress(double progress, const std::string& status = "");
  // Takes the indicator away now; the completion runs after (also when nothing showed).
  static void dismiss(std::function<void()> completion = nullptr);
  // Takes it away after `delay` seconds unless something is shown before.
  static void dismissWithDelay(double delay, std::function<void()> completion = nullptr);
  static void setDefaultMaskType(MaskType type);
  static MaskType defaultMaskType();
  // How long a success or error with this text stays.
  static double displayDurationForText(const std::string& text);

  // ---- state, for tests and callers
  static bool isVisible();
  // The indicator view (made on first use; shown or not).
  static std::shared_ptr<ProgressHUD> shared();

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  double progress() const { return progress_; }
  MaskType maskType() const { return maskType_; }
  bool isShowing() const { return showing_; }
  // When the pending dismissal falls due (run-loop time), or a negative number.
  double dismissTime() const { return dismissAt_; }

  // The parts.
  const std::shared_ptr<View>& box() const { return box_; }
  const std::shared_ptr<Label>& statusLabel() const { return label_; }
  const std::shared_ptr<ActivityIndicatorView>& activityIndicator() const { return spinner_; }
  // The ring's track and its filled part (strokeEnd is the progress).
  const std::shared_ptr<ShapeLayer>& ringTrackLayer() const { return ringTrack_; }
  const std::shared_ptr<ShapeLayer>& ringLayer() const { return ring_; }
  // The success tick or error cross.
  const std::shared_ptr<ShapeLayer>& markLayer() const { return mark_; }

  ProgressHUD();
  ~ProgressHUD() override;
  void layoutSubviews() override;
  std::shared_ptr<View> hitTest(Point point, const Event* event) override;

 private:
  void present(Kind kind, const std::string& text, double progress);
  void hideNow();
  void scheduleDismiss(double delay, std::function<void()> completion);
  void cancelDismiss();
  void applyMask(MaskType type);

  Kind kind_ = Kind::Busy;
  std::string text_;
  double progress_ = 0;
  MaskType maskType_ = MaskType::None;
  bool showing_ = false;
  double dismissAt_ = -1;
  RunLoop::WorkId dismissWork_ = 0;
  std::shared_ptr<View> box_;
  std::shared_ptr<View> icon_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<ActivityIndicatorView> spinner_;
  std::shared_ptr<ShapeLayer> ringTrack_;
  std::shared_ptr<ShapeLayer> ring_;
  std::shared_ptr<ShapeLayer> mark_;
};

}  // namespace platform::ui
