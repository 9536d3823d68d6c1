/*
 * Switches one full-screen overlay between a spinner with a waiting line and a failure panel. The
 * spinner is built with the view, the panel on the first failure, after which it is hidden and
 * shown again as needed. Both buttons first change the overlay's own state and then pass an index
 * to the delegate, which is left to act on the retry or the cancel.
 */
#include "face-check/views/SendFailView.h"

#include "face-check/views/FaceScreenScale.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace ui = platform::ui;

std::shared_ptr<SendFailView> SendFailView::create() {
  auto view = std::make_shared<SendFailView>();
  view->build();
  return view;
}

SendFailView::SendFailView() : View(ui::Screen::mainScreen().bounds()) {}

void SendFailView::build() {
  const FaceScreenScale s;
  setBackgroundColor(ui::Color{0, 0, 0, 0.8});
  setUserInteractionEnabled(true);
  activityIndicator_ = ui::ActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorView::Style::WhiteLarge);
  activityIndicator_->setColor(ui::Color::white());
  activityIndicator_->setHidesWhenStopped(true);
  activityIndicator_->setCenter(ui::Point{s.width / 2, s.h(210)});
  addSubview(activityIndicator_);
  // The line starts 40 points below the spinner's centre, a fixed gap that does not scale with the
  // screen.
  labelText_ = ui::Label::initWithFrame(ui::Rect(0, s.h(210) + 40, s.width, 40));
  labelText_->setText(kWaitingText);
  labelText_->setFont(ui::Font::systemFontOfSize(18));
  labelText_->setTextColor(ui::Color::white());
  labelText_->setBackgroundColor(ui::Color::clear());
  labelText_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(labelText_);
}

void SendFailView::startLoading() {
  // A cancel hides the overlay but leaves the panel inside it unhidden, so without this line the
  // panel would come back together with the spinner.
  if (alterBg_) alterBg_->setHidden(true);
  setHidden(false);
  labelText_->setHidden(false);
  activityIndicator_->startAnimating();
}

void SendFailView::stopLoading() {
  setHidden(true);
  activityIndicator_->stopAnimating();
  labelText_->setHidden(true);
}

// Swaps the contents without unhiding the overlay itself, so the failure is seen only if the
// overlay is already visible, as startLoading leaves it.
void SendFailView::loadFail(const std::string& text) {
  activityIndicator_->stopAnimating();
  labelText_->setHidden(true);
  if (alterBg_) alterBg_->setHidden(false);
  else createFailView(text);
}

void SendFailView::createFailView(const std::string& text) {
  const FaceScreenScale s;
  alterBg_ = ui::ImageView::initWithFrame(ui::Rect(s.w(40), s.h(150), s.w(240), s.h(140)));
  alterBg_->setImage(ui::Image::imageNamed("myface.bundle/Face_alterBg"));
  // The buttons are subviews of this picture, so touches have to be enabled on it for taps to
  // reach them.
  alterBg_->setUserInteractionEnabled(true);
  addSubview(alterBg_);
  const double panelWidth = alterBg_->frame().size.width;

  auto title = ui::Label::initWithFrame(ui::Rect(0, s.h(15), panelWidth, s.h(25)));
  title->setText("温馨提示");
  title->setFont(ui::Font::boldSystemFontOfSize(s.w(19)));
  title->setTextColor(ui::Color::black());
  title->setBackgroundColor(ui::Color::clear());
  title->setTextAlignment(ui::TextAlignment::Center);
  alterBg_->addSubview(title);

  const ui::Rect t = title->frame();
  message_ = ui::Label::initWithFrame(ui::Rect(0, t.origin.y + t.size.height + s.h(10), panelWidth, s.h(25)));
  message_->setText(text);
  message_->setFont(ui::Font::systemFontOfSize(s.w(15)));
  message_->setTextColor(ui::Color::black());
  message_->setBackgroundColor(ui::Color::clear());
  message_->setTextAlignment(ui::TextAlignment::Center);
  alterBg_->addSubview(message_);

  const ui::Rect m = message_->frame();
  // The helper may capture locals by reference because it is called only inside this function. The
  // tap handler outlives the function, so it owns its action and holds the view weakly, as the
  // view itself keeps the buttons.
  auto button = [&](const char* label, const ui::Rect& frame, std::function<void(SendFailView&)> tap) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundImage(ui::Image::imageNamed("myface.bundle/Face_alterBut_N"), ui::control_state::kNormal);
    b->setBackgroundImage(ui::Image::imageNamed("myface.bundle/Face_alterBut_S"), ui::control_state::kHighlighted);
    b->setTitle(std::string(label), ui::control_state::kNormal);
    b->setTitleColor(ui::Color::white(), ui::control_state::kNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(s.w(15)));
    b->addTarget(
        this,
        [weak = std::weak_ptr<SendFailView>(std::static_pointer_cast<SendFailView>(shared_from_this())),
         tap = std::move(tap)](ui::Control&) {
          if (auto self = weak.lock()) tap(*self);
        },
        ui::control_event::kTouchUpInside);
    alterBg_->addSubview(b);
    return b;
  };
  // Before scaling, the widths add up to 32 + 75 + 26 + 75 = 208 of the panel's 240, which leaves
  // 32 on the right to match the left margin.
  cancel_ = button("取消", ui::Rect(s.w(32), m.origin.y + m.size.height + s.h(15), s.w(75), s.h(30)),
                   [](SendFailView& v) { v.cancel(); });
  const ui::Rect c = cancel_->frame();
  retry_ = button("重试", ui::Rect(c.origin.x + c.size.width + s.w(26), c.origin.y, c.size.width, c.size.height),
                  [](SendFailView& v) { v.resend(); });
}

void SendFailView::resend() {
  // The spinner is back before the delegate hears of the retry, so a loadFail made from within
  // that call is not undone afterwards.
  startLoading();
  if (auto d = delegate()) d->sendViewClickedButtonAtIndex(1);
}

void SendFailView::cancel() {
  stopLoading();
  if (auto d = delegate()) d->sendViewClickedButtonAtIndex(0);
}
