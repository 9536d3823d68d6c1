/*
 * Shows one short message at a time over the key window and takes it down after a delay. show
 * moves itself to the main thread, replaces the toast on screen, places the new one and schedules
 * its removal. The timer and hide both end in remove, which undoes all of this. A shared state
 * object owns the current toast, while the timer refers to it weakly.
 */
#include "platform/ui/Toast.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

constexpr double kPadding = 10;
constexpr double kTitleSpacing = 4;
constexpr double kEdgeDistance = 64;  // from the top or bottom edge: clear of the bars
constexpr double kZPosition = 1000;   // in front of the window's other views

struct ToastState {
  std::shared_ptr<Toast> current;
};

ToastState& toastState() {
  // Created on first use and not deleted here, so it outlasts static destruction. The registered
  // callback drops the toast but leaves the state usable.
  static ToastState* s = [] {
    auto* st = new ToastState();
    ProcessServices::add([st] {
      if (st->current) st->current->removeFromSuperview();
      st->current.reset();
    });
    return st;
  }();
  return *s;
}

}  // namespace

Toast::Toast(const std::string& message, const std::string& title, double duration, Position position)
    : message_(message), title_(title), duration_(duration), position_(position) {
  setUserInteractionEnabled(false);
  setOpaque(false);
  setBackgroundColor(Color::colorWithWhite(0, 0.8));
  layer().setCornerRadius(10);
  layer().setZPosition(kZPosition);
  setAccessibilityIdentifier("Toast");
  messageLabel_ = std::make_shared<Label>();
  messageLabel_->setFont(Font::systemFontOfSize(16));
  messageLabel_->setTextColor(Color::white());
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setLineBreakMode(LineBreakMode::WordWrapping);
  messageLabel_->setText(message);
  messageLabel_->setHidden(message.empty());
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::boldSystemFontOfSize(16));
  titleLabel_->setTextColor(Color::white());
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setLineBreakMode(LineBreakMode::WordWrapping);
  titleLabel_->setText(title);
  titleLabel_->setHidden(title.empty());
}

Toast::~Toast() {
  // The id is 0 when no work is pending.
  if (hideWork_) RunLoop::main().cancel(hideWork_);
}

std::shared_ptr<Toast> Toast::show(const std::string& message, double duration, const std::string& title,
                                   Position position) {
  if (!RunLoop::isMainThread()) {
    // The arguments are captured by value, as the caller's may be gone when this runs. The toast
    // does not exist yet, so the caller gets null.
    RunLoop::main().post([=] { show(message, duration, title, position); });
    return nullptr;
  }
  if (message.empty() && title.empty()) return nullptr;
  auto window = Application::shared().keyWindow();
  if (!window) {
    APP_LOG("ui", "no key window for a toast");
    return nullptr;
  }
  // Written as a negation so that NaN fails too; zero, negative and infinite durations also become
  // the default.
  if (!(duration > 0) || !std::isfinite(duration)) duration = kDefaultDuration;
  // Comes after the checks, so a rejected call leaves the toast on screen alone.
  hide();
  auto toast = std::make_shared<Toast>(message, title, duration, position);
  toast->addSubview(toast->titleLabel_);
  toast->addSubview(toast->messageLabel_);
  window->addSubview(toast);
  toast->placeIn(window->bounds());
  toast->showing_ = true;
  toastState().current = toast;
  std::weak_ptr<Toast> weak = toast;
  toast->hideAt_ = RunLoop::main().now() + duration;
  // The weak pointer keeps the timer from prolonging the toast's life.
  toast->hideWork_ = RunLoop::main().postAfter(duration, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // This work is already running, so the id is cleared before remove could cancel it.
    self->hideWork_ = 0;
    self->remove();
  });
  return toast;
}

std::shared_ptr<Toast> Toast::current() {
  auto& st = toastState();
  return st.current && st.current->showing_ ? st.current : nullptr;
}

void Toast::hide() {
  auto& st = toastState();
  // The local copy keeps the toast alive while remove resets the shared pointer.
  if (auto t = st.current) t->remove();
}

void Toast::remove() {
  if (hideWork_) RunLoop::main().cancel(hideWork_);
  hideWork_ = 0;
  showing_ = false;
  removeFromSuperview();
  auto& st = toastState();
  // Removing an older toast must not clear a newer one.
  if (st.current.get() == this) st.current.reset();
}

void Toast::placeIn(const Rect& area) {
  // In an area 320 by 480 the text gets at most 236 by 364, since the padding on both sides comes
  // out of the 80 percent.
  const double maxWidth = std::max(0.0, area.width() * 0.8 - 2 * kPadding);
  const double maxHeight = std::max(0.0, area.height() * 0.8 - 2 * kPadding);
  Size title = title_.empty() ? Size{} : titleLabel_->sizeThatFits(Size{maxWidth, 0});
  Size message = message_.empty() ? Size{} : messageLabel_->sizeThatFits(Size{maxWidth, 0});
  title.width = std::min(title.width, maxWidth);
  message.width = std::min(message.width, maxWidth);
  title.height = std::min(title.height, maxHeight);
  double spacing = title_.empty() || message_.empty() ? 0 : kTitleSpacing;
  // The title takes its height first and the message gets the rest: with 364 available and a title
  // of 100, at most 260.
  message.height = std::min(message.height, std::max(0.0, maxHeight - title.height - spacing));
  double width = std::max(title.width, message.width) + 2 * kPadding;
  double height = title.height + spacing + message.height + 2 * kPadding;
  double y = 0;
  switch (position_) {
    case Position::Top: y = area.minY() + kEdgeDistance; break;
    case Position::Center: y = area.midY() - height / 2; break;
    // For an area ending at 480 and a toast 40 high: 480 - 64 - 40 = 376.
    case Position::Bottom: y = area.maxY() - kEdgeDistance - height; break;
  }
  // Only the origin is rounded to whole points; rounding the size could cut off text.
  setFrame(Rect(std::round(area.midX() - width / 2), std::round(y), width, height));
  titleLabel_->setFrame(Rect(kPadding, kPadding, title.width, title.height));
  messageLabel_->setFrame(Rect(kPadding, kPadding + title.height + spacing, message.width, message.height));
}

}  // namespace platform::ui
