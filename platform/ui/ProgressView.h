#pragma once
// The progress view: a bar whose filled part shows a fraction from 0 to 1
// (values outside are clamped). It draws itself with two plain views, the
// track and the filled part, laid out from its bounds. Main thread.
#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace platform::ui {

class ProgressView : public View {
 public:
  enum class Style { Default, Bar };
  // The platform's bar height.
  static constexpr double kHeight = 2;

  explicit ProgressView(Style style = Style::Default);
  static std::shared_ptr<ProgressView> initWithProgressViewStyle(Style style) {
    return std::make_shared<ProgressView>(style);
  }
  static std::shared_ptr<ProgressView> initWithFrame(const Rect& frame);

  Style progressViewStyle() const { return style_; }
  float progress() const { return progress_; }
  // An animated change ends at the same value: only its drawing would move.
  void setProgress(float progress, bool animated = false);
  std::optional<Color> progressTintColor() const { return progressTint_; }
  void setProgressTintColor(std::optional<Color> c);
  std::optional<Color> trackTintColor() const { return trackTint_; }
  void setTrackTintColor(std::optional<Color> c);

  // The filled part, for tests and drawing.
  std::shared_ptr<View> progressBar();
  Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }
  void layoutSubviews() override;

 private:
  void ensureParts();
  Style style_;
  float progress_ = 0;
  std::optional<Color> progressTint_;
  std::optional<Color> trackTint_;
  std::shared_ptr<View> track_;
  std::shared_ptr<View> fill_;
};

}  // namespace platform::ui
