/*
 * Keeps one indicator view in a process-wide state and shows, replaces and hides it in the key
 * window. The show and dismiss operations first get onto the main thread; the show ones then call
 * present(), which sets up the parts, attaches the view and lays it out. Success and error also
 * arm a timer through scheduleDismiss(). Scheduling and hiding begin with cancelDismiss(), so at
 * most one dismissal is pending. hideNow() detaches the view but keeps it for the next use.
 */
#include "platform/ui/ProgressHUD.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

constexpr double kIconSide = 40;
constexpr double kPadding = 16;
constexpr double kSpacing = 12;
constexpr double kMinimumBoxSide = 100;
constexpr double kMaximumTextWidth = 200;

struct HudState {
  std::shared_ptr<ProgressHUD> hud;
  ProgressHUD::MaskType defaultMask = ProgressHUD::MaskType::None;
};

// Allocated once and never deleted, so it outlives static destruction at exit. The registered
// function detaches the view before letting go of it, because dropping the pointer alone would not
// take it out of its window.
HudState& hudState() {
  static HudState* s = [] {
    auto* st = new HudState();
    ProcessServices::add([st] {
      if (st->hud) st->hud->removeFromSuperview();
      st->hud.reset();
      st->defaultMask = ProgressHUD::MaskType::None;
    });
    return st;
  }();
  return *s;
}

// Runs `fn` now on the main thread, or posts it there.
bool onMainThread(std::function<void()> fn) {
  // True means the caller is already on the main thread and goes on itself; `fn` is not run here.
  // False means `fn` was posted and the caller must return at once. The operations post a call to
  // themselves, which then gets true.
  if (RunLoop::isMainThread()) return true;
  RunLoop::main().post(std::move(fn));
  return false;
}

BezierPath ringPath() {
  // The radius is 18 in the 40-point square: with the 3-point line the stroke reaches 19.5 from
  // the centre and stays inside. The arc is one full turn from the top, so a strokeEnd of 0.25
  // fills the first quarter.
  const double r = kIconSide / 2 - 2;
  return BezierPath::withArcCenter({kIconSide / 2, kIconSide / 2}, r, -kPi / 2, 3 * kPi / 2, true);
}

BezierPath tickPath() {
  BezierPath p;
  p.moveToPoint({9, 21});
  p.addLineToPoint({17, 29});
  p.addLineToPoint({31, 12});
  return p;
}

BezierPath crossPath() {
  BezierPath p;
  p.moveToPoint({11, 11});
  p.addLineToPoint({29, 29});
  p.moveToPoint({29, 11});
  p.addLineToPoint({11, 29});
  return p;
}

std::shared_ptr<ShapeLayer> strokeLayer(const Color& color, double width) {
  auto l = ShapeLayer::layer();
  l->setFrame(Rect(0, 0, kIconSide, kIconSide));
  l->setFillColor(std::nullopt);
  l->setStrokeColor(color);
  l->setLineWidth(width);
  l->setLineCap(ShapeLayer::LineCap::Round);
  l->setLineJoin(ShapeLayer::LineJoin::Round);
  return l;
}

}  // namespace

ProgressHUD::ProgressHUD() {
  setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
  setOpaque(false);
  setAccessibilityIdentifier("ProgressHUD");

  box_ = std::make_shared<View>();
  box_->setBackgroundColor(Color::colorWithWhite(0, 0.8));
  box_->layer().setCornerRadius(14);
  box_->setUserInteractionEnabled(false);

  icon_ = std::make_shared<View>(Rect(0, 0, kIconSide, kIconSide));
  icon_->setUserInteractionEnabled(false);
  spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge);
  spinner_->setCenter({kIconSide / 2, kIconSide / 2});
  ringTrack_ = strokeLayer(Color::colorWithWhite(1, 0.25), 3);
  ringTrack_->setPath(ringPath());
  ring_ = strokeLayer(Color::white(), 3);
  ring_->setPath(ringPath());
  ring_->setStrokeEnd(0);
  mark_ = strokeLayer(Color::white(), 3);

  label_ = std::make_shared<Label>();
  label_->setFont(Font::systemFontOfSize(15));
  label_->setTextColor(Color::white());
  label_->setTextAlignment(TextAlignment::Center);
  label_->setNumberOfLines(0);
  label_->setLineBreakMode(LineBreakMode::WordWrapping);
}

ProgressHUD::~ProgressHUD() {
  if (dismissWork_) RunLoop::main().cancel(dismissWork_);
}

std::shared_ptr<ProgressHUD> ProgressHUD::shared() {
  auto& st = hudState();
  if (!st.hud) {
    st.hud = std::make_shared<ProgressHUD>();
    // The parts join the tree once the view is owned.
    st.hud->addSubview(st.hud->box_);
    st.hud->box_->addSubview(st.hud->icon_);
    st.hud->box_->addSubview(st.hud->label_);
    st.hud->icon_->addSubview(st.hud->spinner_);
    st.hud->icon_->layer().addSublayer(st.hud->ringTrack_);
    st.hud->icon_->layer().addSublayer(st.hud->ring_);
    st.hud->icon_->layer().addSublayer(st.hud->mark_);
  }
  return st.hud;
}

bool ProgressHUD::isVisible() {
  auto& st = hudState();
  return st.hud && st.hud->showing_;
}

void ProgressHUD::setDefaultMaskType(MaskType type) { hudState().defaultMask = type; }
ProgressHUD::MaskType ProgressHUD::defaultMaskType() { return hudState().defaultMask; }

double ProgressHUD::displayDurationForText(const std::string& text) {
  double units = static_cast<double>(text::utf16Length(text));
  // Up to 10 UTF-16 units give the 1.5 s minimum, 20 give 0.5 + 2.0 = 2.5 s, and from 45 on the 5
  // s maximum holds.
  return std::clamp(0.5 + 0.1 * units, kMinimumDisplayDuration, kMaximumDisplayDuration);
}

void ProgressHUD::show(const std::string& status) {
  if (!onMainThread([status] { show(status); })) return;
  shared()->present(Kind::Busy, status, 0);
}

void ProgressHUD::showSuccess(const std::string& status) {
  if (!onMainThread([status] { showSuccess(status); })) return;
  auto hud = shared();
  hud->present(Kind::Success, status, 0);
  // present() returns without showing anything when there is no key window, so the timer depends
  // on the indicator being up.
  if (hud->showing_) hud->scheduleDismiss(displayDurationForText(status), nullptr);
}

void ProgressHUD::showError(const std::string& status) {
  if (!onMainThread([status] { showError(status); })) return;
  auto hud = shared();
  hud->present(Kind::Error, status, 0);
  if (hud->showing_) hud->scheduleDismiss(displayDurationForText(status), nullptr);
}

void ProgressHUD::showProgress(double progress, const std::string& status) {
  if (!onMainThread([progress, status] { showProgress(progress, status); })) return;
  // NaN and both infinities count as 0: positive infinity gives an empty ring, not a full one.
  double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
  shared()->present(Kind::Progress, status, p);
}

void ProgressHUD::dismiss(std::function<void()> completion) {
  if (!onMainThread([completion] { dismiss(completion); })) return;
  auto& st = hudState();
  if (st.hud) st.hud->hideNow();
  if (completion) completion();
}

void ProgressHUD::dismissWithDelay(double delay, std::function<void()> completion) {
  if (!onMainThread([delay, completion] { dismissWithDelay(delay, completion); })) return;
  auto& st = hudState();
  // Written as a negated comparison so that NaN dismisses at once, like zero and negative delays.
  // With nothing showing there is nothing to wait for, and the completion runs straight away.
  if (!(delay > 0) || !st.hud || !st.hud->showing_) {
    dismiss(std::move(completion));
    return;
  }
  st.hud->scheduleDismiss(delay, std::move(completion));
}

void ProgressHUD::present(Kind kind, const std::string& text, double progress) {
  auto window = Application::shared().keyWindow();
  if (!window) {
    APP_LOG("ui", "no key window for the progress indicator");
    return;
  }
  // A timer left from an earlier success or error would otherwise take the new content away.
  cancelDismiss();
  kind_ = kind;
  text_ = text;
  progress_ = progress;
  applyMask(hudState().defaultMask);

  // The ring and the marks are free-standing layers: they change at once, not
  // by implicit animations.
  Transaction::begin();
  Transaction::setDisableActions(true);
  spinner_->setHidden(kind != Kind::Busy);
  if (kind == Kind::Busy) spinner_->startAnimating();
  else spinner_->stopAnimating();
  ringTrack_->setHidden(kind != Kind::Progress);
  ring_->setHidden(kind != Kind::Progress);
  ring_->setStrokeEnd(progress);
  mark_->setHidden(kind != Kind::Success && kind != Kind::Error);
  if (kind == Kind::Success) mark_->setPath(tickPath());
  else if (kind == Kind::Error) mark_->setPath(crossPath());
  Transaction::commit();
  label_->setText(text);
  label_->setHidden(text.empty());

  // The key window may be another one than last time, so the view moves over to it; in the same
  // window it only comes back above views added since.
  if (superview().get() != window.get()) {
    removeFromSuperview();
    window->addSubview(sharedAs<ProgressHUD>());
  } else {
    window->bringSubviewToFront(sharedAs<ProgressHUD>());
  }
  setFrame(window->bounds());
  showing_ = true;
  // Text and kind can change while the frame stays the same, so layout is requested explicitly and
  // done before this call returns.
  setNeedsLayout();
  layoutIfNeeded();
}

void ProgressHUD::applyMask(MaskType type) {
  maskType_ = type;
  setUserInteractionEnabled(type != MaskType::None);
  setBackgroundColor(type == MaskType::Black ? std::optional<Color>(Color::colorWithWhite(0, 0.4)) : std::nullopt);
}

void ProgressHUD::hideNow() {
  cancelDismiss();
  if (!showing_) return;
  showing_ = false;
  spinner_->stopAnimating();
  removeFromSuperview();
}

void ProgressHUD::scheduleDismiss(double delay, std::function<void()> completion) {
  cancelDismiss();
  // The queued work holds the view weakly and does not keep it alive; once the view is gone,
  // neither the hiding nor the completion runs.
  std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
  dismissAt_ = RunLoop::main().now() + delay;
  dismissWork_ = RunLoop::main().postAfter(delay, [weak, completion] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared first because hideNow() calls cancelDismiss(), which would otherwise cancel the very
    // work that is running. The completion comes last and finds the indicator already hidden.
    self->dismissWork_ = 0;
    self->dismissAt_ = -1;
    self->hideNow();
    if (completion) completion();
  });
}

void ProgressHUD::cancelDismiss() {
  if (dismissWork_) RunLoop::main().cancel(dismissWork_);
  dismissWork_ = 0;
  dismissAt_ = -1;
}

void ProgressHUD::layoutSubviews() {
  const Rect b = bounds();
  Size textSize{};
  if (!text_.empty()) {
    // Four paddings stay free, 16 inside and 16 outside the box on each side. In a 320-point
    // window 320 - 64 = 256, so the 200 maximum applies; at 240 the limit is 176.
    double limit = std::min(kMaximumTextWidth, std::max(0.0, b.width() - 4 * kPadding));
    textSize = label_->sizeThatFits(Size{limit, 0});
    textSize.width = std::min(textSize.width, limit);
    textSize.height = std::min(textSize.height, std::max(0.0, b.height() * 0.6));
  }
  // Without text, 40 + 32 stays below 100 and the box is the 100 by 100 minimum, with the icon at
  // top = 30. A text of 150 by 36 gives a width of 182 and a content of 40 + 12 + 36 = 88, so a
  // height of 120 and top = 16.
  double width = std::max(kMinimumBoxSide, std::max(kIconSide, textSize.width) + 2 * kPadding);
  double content = kIconSide + (text_.empty() ? 0 : kSpacing + textSize.height);
  double height = std::max(kMinimumBoxSide, content + 2 * kPadding);
  box_->setFrame(Rect(std::round(b.midX() - width / 2), std::round(b.midY() - height / 2), width, height));
  double top = (height - content) / 2;
  icon_->setFrame(Rect((width - kIconSide) / 2, top, kIconSide, kIconSide));
  label_->setFrame(Rect((width - textSize.width) / 2, top + kIconSide + kSpacing, textSize.width, textSize.height));
}

std::shared_ptr<View> ProgressHUD::hitTest(Point point, const Event* event) {
  if (!showing_ || maskType_ == MaskType::None || isHidden()) return nullptr;
  if (!pointInside(point, event)) return nullptr;
  // The whole window is held back behind the box.
  return sharedAs<ProgressHUD>();
}

}  // namespace platform::ui
