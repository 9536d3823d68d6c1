/*
 * Runs the signature step: after a short delay it gives the signer to the facade, shows the
 * facade's drawing pad and adds its own buttons, logo and tip. Confirm refuses an empty pad, then
 * either submits at once or goes through the check screen, whose buttons submit or return to the
 * pad. Submitting closes the dialog and reads the image a moment later. Failures and cancels go
 * through fail(). done_ is shared by both ways out, so the delegate hears one outcome.
 */
#include "signature/wrapper/SignViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/wrapper/SignStatus.h"

namespace ui = platform::ui;

namespace {
ui::TextAttributes textStyle(double size, ui::Color colour) {
  ui::TextAttributes a;
  a.font = ui::Font::systemFontOfSize(size);
  a.foregroundColor = colour;
  return a;
}
}  // namespace

SignViewController::~SignViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void SignViewController::viewDidLoad() {
  const ui::Rect b = ui::Screen::mainScreen().bounds();
  screenWidth_ = b.width();
  screenHeight_ = b.height();
  view()->setBackgroundColor(ui::Color::white());
  std::weak_ptr<SignViewController> weak = std::static_pointer_cast<SignViewController>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, "myPicture", nullptr, [](const platform::Notification&) {}, weak);
  center.addObserver(
      this, "cancelSign", nullptr,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->fail(sign_status::kUserCancelled, sign_status::kUserCancelledMessage);
      },
      weak);
  // The dialog opens after viewDidLoad has returned, so a refused signer is reported from a later
  // turn of the loop.
  platform::RunLoop::main().postAfter(0.1, [weak] {
    if (auto self = weak.lock()) self->startDialog();
  });
}

signerInformation SignViewController::signer() {
  signerInformation s;
  // An empty field goes to the facade as nothing, not as empty text.
  auto given = [](const std::string& t) { return t.empty() ? std::optional<std::string>() : std::optional<std::string>(t); };
  // The checks overwrite one another: with name, number and keyword all empty, the keyword's
  // message remains. They refuse nothing here; startDialog() passes the message on if the facade
  // turns the signer down.
  if (clientName.empty()) errorMessage_ = sign_status::kNoClientName;
  if (idNumber.empty()) errorMessage_ = sign_status::kNoIdNumber;
  if (pdfKey.empty()) errorMessage_ = sign_status::kNoKeyword;
  s.UName = given(clientName);
  s.IDNumber = given(idNumber);
  s.RuleType = "0";
  s.Tid = "1032";
  s.KW = given(pdfKey);
  s.KWPos = Position;
  s.KWOffset = "0";
  s.KWIndex = "0";
  s.XOffset = "0";
  s.YOffset = "0";
  s.Left = "11.01";
  s.Top = "11.02";
  s.Right = "40.00";
  s.Bottom = "40.00";
  s.Pageno = "1";
  s.signSize = signImageSize;
  s.isViewMyself = true;
  s.scale = signScale;
  s.strokeWidth = 6.0f;
  return s;
}

void SignViewController::startDialog() {
  auto self = std::static_pointer_cast<SignViewController>(shared_from_this());
  if (!wexoview) wexoview = WexoInterfaceView::create();
  wexoview->setDelegate(self);
  if (!wexoview->showInputDialog(kSignatureId, "myPicture", signer())) {
    // errorMessage_ is still nothing when the refusal had another cause than an empty field.
    fail(sign_status::kSignerRefused, errorMessage_);
    return;
  }
  signatureView_ = wexoview->getDoodleView();
  view()->addSubview(signatureView_);

  double W = screenWidth_, H = screenHeight_;
  // The size was read in viewDidLoad and can have portrait sides while the status bar is
  // landscape; W must be the side along which the buttons stand.
  if (H > W && ui::isLandscape(ui::Application::shared().statusBarOrientation())) std::swap(W, H);
  double K, I, J;
  if (DeviceInfo::interfaceIdiom() == 1) {
    K = 0.16 * H;
    I = K / 3;
    J = 0.893 * H;
  } else if (!ui::isLandscape(ui::Application::shared().statusBarOrientation())) {
    I = 0.06 * H;
    J = 0.89 * H;
    K = 3 * I;
  } else {
    I = 0.12 * H;
    J = 0.86 * H;
    K = 3 * I;
  }
  // The three buttons leave four equal gaps. Outside idiom 1, portrait 375 by 667 gives I = 40.02,
  // K = 120.06 and G = 3.705, so the buttons start at 3.705, 127.47 and 251.235; landscape 667 by
  // 375 gives K = 135 and G = 65.5.
  const double G = (W - 3 * K) / 4;
  std::weak_ptr<SignViewController> weak = self;
  auto button = [&](double x, const char* normal, const char* pressed, void (SignViewController::*action)()) {
    auto b = sign_bundle::imageButton(normal, pressed);
    b->setFrame(ui::Rect(x, J, K, I));
    // The button belongs to this controller's view, so a strong capture would keep the controller
    // alive in a cycle.
    b->addTarget(this, [weak, action](ui::Control&) {
      if (auto s = weak.lock()) ((*s).*action)();
    }, ui::control_event::kTouchUpInside);
    view()->addSubview(b);
    return b;
  };
  saveSignBTN_ = button(G, "ok_red.png", "ok_red_pressed.png", &SignViewController::confirmSign);
  clearSignBTN_ = button((W - K) / 2, "clear_red.png", "clear_red_pressed.png", &SignViewController::clearSign);
  cancelSignBTN_ = button((3 * W - K) / 4, "cancel_red.png", "cancel_red_pressed.png", &SignViewController::cancelSign);

  logoimageView_ = ui::ImageView::initWithImage(sign_bundle::image("JQlogo.png"));
  logoimageView_->setFrame(ui::Rect(10, 0, logoimageView_->frame().width(), logoimageView_->frame().height()));
  view()->addSubview(logoimageView_);

  if (AlertTitle && !AlertTitle->empty()) {
    ui::AttributedString text(*AlertTitle, textStyle(20, ui::Color::lightGray()));
    // Places and lengths are counted in UTF-16 units; byte offsets of the UTF-8 text would be too
    // large, since a common Chinese character takes three bytes but one unit.
    const std::u16string whole = platform::text::utf8ToUtf16Lossy(*AlertTitle);
    for (const auto& part : BigTitleArr) {
      const std::u16string p = platform::text::utf8ToUtf16Lossy(part);
      // An empty part would be found at 0 with length 0. A part that the title does not hold is
      // skipped, and of a repeated one only the first occurrence is marked.
      if (p.empty()) continue;
      const auto at = whole.find(p);
      if (at == std::u16string::npos) continue;
      text.addFont(ui::Font::systemFontOfSize(26), at, p.size());
      text.addForegroundColor(ui::Color::rgb255(252, 75, 8, 1), at, p.size());
    }
    TipLable_ = ui::Label::initWithFrame({});
    TipLable_->setAttributedText(text);
    TipLable_->setTextAlignment(ui::TextAlignment::Center);
    TipLable_->setAdjustsFontSizeToFitWidth(true);
    TipLable_->setNumberOfLines(0);
    const double doodleW = signatureView_ ? signatureView_->frame().width() : W;
    const double doodleH = signatureView_ ? signatureView_->frame().height() : H;
    ui::Label measure;
    measure.setFont(ui::Font::systemFontOfSize(18));
    measure.setNumberOfLines(0);
    measure.setText(*AlertTitle);
    const double height = measure.sizeThatFits({doodleW - 20, doodleH}).height;
    const double logoW = logoimageView_->frame().width();
    TipLable_->setFrame(ui::Rect(logoW + 20, 20, doodleW - 30 - logoW, height));
    view()->addSubview(TipLable_);
  }
}

void SignViewController::confirmSign() {
  // After the alert an untouched pad leaves the step as it was. submit() uses wexoview without a
  // test of its own and relies on this one.
  if (!wexoview || !wexoview->isDrawn()) {
    sign_bundle::alert("请输入签名信息", "确定");
    return;
  }
  if (isPreView.value_or("") != "Y") {
    submit();
    return;
  }
  // The check screen.
  if (logoimageView_) logoimageView_->setHidden(true);
  if (TipLable_) TipLable_->setHidden(true);
  // The strokes must stay as shown while the signer checks them; checkScreenButton() gives the
  // touches back.
  if (signatureView_) signatureView_->setUserInteractionEnabled(false);
  const double W = view()->bounds().width(), H = view()->bounds().height();
  const std::string tip = "温馨提示：亲～提交之后签名无法修改，记得认真核对哦～";
  ui::AttributedString head(tip, textStyle(16, ui::Color::lightGray()));
  const std::u16string whole = platform::text::utf8ToUtf16Lossy(tip);
  for (const char* part : {"温馨提示：", "核对"}) {
    const std::u16string p = platform::text::utf8ToUtf16Lossy(part);
    if (auto at = whole.find(p); at != std::u16string::npos) head.addFont(ui::Font::systemFontOfSize(18), at, p.size());
  }
  HeadLable_ = ui::Label::initWithFrame(ui::Rect(0, 0, W, 0.17 * H));
  HeadLable_->setAttributedText(head);
  HeadLable_->setTextAlignment(ui::TextAlignment::Center);
  view()->addSubview(HeadLable_);
  FootView_ = ui::View::initWithFrame(ui::Rect(0, H - 0.17 * H, W, 0.17 * H));
  FootView_->setBackgroundColor(ui::Color::rgb255(211, 215, 219));
  std::weak_ptr<SignViewController> weak = std::static_pointer_cast<SignViewController>(shared_from_this());
  auto button = [&](double x, const char* image, long tag) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(ui::Rect(x, (0.17 * H - 40) / 2, 100, 40));
    b->layer().setCornerRadius(5);
    b->setTag(tag);
    b->setImage(sign_bundle::image(image), ui::control_state::kNormal);
    b->addTarget(this, [weak, tag](ui::Control&) {
      if (auto s = weak.lock()) s->checkScreenButton(tag);
    }, ui::control_event::kTouchUpInside);
    FootView_->addSubview(b);
  };
  // The pair is centred: at a width of 375 the buttons span 67.5 to 167.5 and 207.5 to 307.5. Only
  // the tag tells checkScreenButton() which one was pressed.
  button(W / 2 - 120, "btn_Resign", 100);
  button(W / 2 + 20, "btn_Sign.png", 0);
  view()->addSubview(FootView_);
}

void SignViewController::checkScreenButton(long tag) {
  // The pad's state is restored for both buttons, before submit(), so going back needs nothing
  // more.
  if (HeadLable_) HeadLable_->removeFromSuperview();
  if (FootView_) FootView_->removeFromSuperview();
  HeadLable_.reset();
  FootView_.reset();
  if (logoimageView_) logoimageView_->setHidden(false);
  if (TipLable_) TipLable_->setHidden(false);
  if (signatureView_) signatureView_->setUserInteractionEnabled(true);
  if (tag == 100) submit();
}

void SignViewController::submit() {
  wexoview->confirm();
  wexoview->dismiss();
  std::weak_ptr<SignViewController> weak = std::static_pointer_cast<SignViewController>(shared_from_this());
  // The image is fetched 0.1 s after the dialog was told to close. done_ is set only then, so a
  // cancel in between wins and the timer ends without a report; the timer of a second submit finds
  // done_ set as well.
  platform::RunLoop::main().postAfter(0.1, [weak] {
    auto self = weak.lock();
    if (!self || self->done_) return;
    self->done_ = true;
    auto image = self->wexoview->getOrignalSignature();
    if (auto d = self->delegate.lock()) d->signViewCallBackWithSignImage(image);
    self->finish();
  });
}

void SignViewController::clearSign() {
  if (wexoview) wexoview->clearDrawing();
}

void SignViewController::cancelSign() {
  if (wexoview) {
    wexoview->cancel();
    wexoview->dismiss();
  }
  fail(sign_status::kUserCancelled, sign_status::kUserCancelledMessage);
}

void SignViewController::fail(const std::string& code, const std::optional<std::string>& message) {
  if (done_) return;
  done_ = true;
  // Keeps the controller alive while the delegate, which may let go of it, runs and finish()
  // follows.
  auto keep = shared_from_this();
  if (auto d = delegate.lock()) d->signViewFaileCallBackWithCode(code, message);
  finish();
}

void SignViewController::finish() {
  if (presentingViewController()) dismissViewControllerAnimated(false);
}
