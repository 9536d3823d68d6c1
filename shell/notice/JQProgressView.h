#pragma once
// The shell's short text notice: a dark rounded box with a white text,
// centred over a view, gone after kDuration seconds on the run loop's clock.
// Main thread.
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class JQProgressView : public platform::ui::View {
 public:
  static constexpr double kDuration = 1.5;
  // Shows the notice over the view (nothing without a view) and answers it.
  static std::shared_ptr<JQProgressView> showInView(const std::shared_ptr<platform::ui::View>& view,
                                                    const std::string& contentString);
  // The notice shown last (while it is on screen).
  static std::shared_ptr<JQProgressView> current();

  const std::string& contentString() const { return text_; }
  JQProgressView();
  ~JQProgressView() override;

 private:
  std::string text_;
  std::shared_ptr<platform::ui::Label> label_;
  platform::RunLoop::WorkId end_ = 0;
};
