#pragma once
// Short messages: a dark rounded box with a message (and a title above it) on
// the key window, in front of everything in it, that goes away by itself
// after its duration on the run loop's clock. A new toast replaces the one
// shown. The box is made of labels, so the renderer draws it.
//
// The class operations run on the main thread; called from another thread
// they are posted to it (and answer null).
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Toast : public View {
 public:
  enum class Position { Top, Center, Bottom };
  static constexpr double kDefaultDuration = 3.0;
  static constexpr Position kDefaultPosition = Position::Bottom;

  // Shows a toast for `duration` seconds (0 or less, or not a number: the
  // default). An empty title shows the message alone; nothing is shown (and
  // null answered) when both are empty or there is no key window.
  static std::shared_ptr<Toast> show(const std::string& message, double duration = kDefaultDuration,
                                     const std::string& title = "", Position position = kDefaultPosition);
  // The toast shown now, or null.
  static std::shared_ptr<Toast> current();
  // Takes the shown toast away now.
  static void hide();

  const std::string& message() const { return message_; }
  const std::string& title() const { return title_; }
  double duration() const { return duration_; }
  Position position() const { return position_; }
  bool isShowing() const { return showing_; }
  // When it goes away (run-loop time).
  double hideTime() const { return hideAt_; }
  const std::shared_ptr<Label>& messageLabel() const { return messageLabel_; }
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

  Toast(const std::string& message, const std::string& title, double duration, Position position);
  ~Toast() override;

 private:
  void placeIn(const Rect& area);
  void remove();

  std::string message_;
  std::string title_;
  double duration_;
  Position position_;
  bool showing_ = false;
  double hideAt_ = -1;
  RunLoop::WorkId hideWork_ = 0;
  std::shared_ptr<Label> messageLabel_;
  std::shared_ptr<Label> titleLabel_;
};

}  // namespace platform::ui
