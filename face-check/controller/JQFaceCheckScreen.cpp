// The face check's screen: its bars and frame picture, the action panel in
// the bottom strip, the back button, the start-up banner, the face-search
// countdown, the action prompts and the sending panel.
#include <string>

#include "face-check/controller/JQFaceCheck.h"
#include "face-check/views/FaceConstraints.h"
#include "face-check/views/FaceScreenScale.h"
#include "face-check/views/FaceSpin.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace ui = platform::ui;
using A = ui::LayoutAttribute;
using face_constraints::equal;

namespace {

std::shared_ptr<ui::Image> picture(const std::string& name) { return ui::Image::imageNamed("myface.bundle/" + name); }

const char* framePicture(double width) {
  if (width == 320) return "bg6401136";
  if (width == 375) return "bg7501334";
  return "bg12422208";
}

}  // namespace

void JQFaceCheck::initBar() {
  const FaceScreenScale s;
  auto root = view();
  bg_ = ui::ImageView::initWithFrame(ui::Rect(0, 0, s.width, s.height));
  bg_->setImage(picture(framePicture(s.width)));
  bg_->setUserInteractionEnabled(true);
  root->addSubview(bg_);

  topBar_ = ui::ImageView::initWithFrame(ui::Rect(0, s.h(-20), s.width, s.h(75)));
  topBar_->setUserInteractionEnabled(true);
  root->addSubview(topBar_);
  barImage_ = ui::ImageView::initWithFrame(ui::Rect(s.w(70), s.h(43), s.w(205), s.h(14)));
  barImage_->setBackgroundColor(ui::Color::clear());
  topBar_->addSubview(barImage_);
  barStep_ = ui::Label::initWithFrame(ui::Rect(s.w(285), s.h(41), s.w(45), s.h(22)));
  barStep_->setFont(ui::Font::systemFontOfSize(s.w(15)));
  barStep_->setTextColor(ui::Color::white());
  barStep_->setBackgroundColor(ui::Color::clear());
  topBar_->addSubview(barStep_);

  auto labelBG = picture("Face_labelBG");
  const ui::Size tag = labelBG ? labelBG->size() : ui::Size{};
  promptTitle_ = ui::ImageView::initWithFrame(ui::Rect(s.w(150), s.h(400), tag.width, tag.height));
  root->addSubview(promptTitle_);

  // The bottom shade and the strip: 10 points past both sides, a fifth of the screen high.
  auto shade = ui::ImageView::initWithImage(picture("mb"));
  shade->setBackgroundColor(ui::Color::clear());
  FaceCheckBV_ = std::make_shared<ui::View>();
  FaceCheckBV_->setBackgroundColor(ui::Color::clear());
  for (const auto& band : {std::static_pointer_cast<ui::View>(shade), FaceCheckBV_}) {
    band->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(band);
    root->addConstraints({equal(band, A::Left, root, A::Left, 1, -10), equal(band, A::Right, root, A::Right, 1, 10),
                          equal(band, A::Bottom, root, A::Bottom), equal(band, A::Height, root, A::Height, 0.2)});
  }
  if (!advertisingSwitch_) return;
  const std::string text = advertisingStr_.value_or("");
  const ui::Font font = ui::Font::systemFontOfSize(16);
  const double height = text.empty() ? 0 : ui::sizeWithFont(text, font, ui::Size{s.width, 0}).height;
  advertising_ = ui::Label::create();
  advertising_->setTranslatesAutoresizingMaskIntoConstraints(false);
  advertising_->setText(text);
  advertising_->setFont(font);
  advertising_->setTextColor(ui::Color::white());
  advertising_->setAlpha(0.6);
  advertising_->setTextAlignment(ui::TextAlignment::Center);
  advertising_->setNumberOfLines(0);
  advertising_->setLineBreakMode(ui::LineBreakMode::WordWrapping);
  root->addSubview(advertising_);
  root->addConstraints({equal(advertising_, A::Left, root, A::Left), equal(advertising_, A::Right, root, A::Right),
                        equal(advertising_, A::Bottom, FaceCheckBV_, A::Top, 1, -10),
                        ui::LayoutConstraint::constraintWithItem(advertising_, A::Height, ui::LayoutRelation::Equal,
                                                                 nullptr, A::NotAnAttribute, 1, height)});
}

void JQFaceCheck::initFaceActionView() {
  bottomView_ = JQBottomView::create();
  bottomView_->initWithTheCountDown(countDown_, faceControl_);
  bottomView_->setBackgroundColor(ui::Color::clear());
  bottomView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  FaceCheckBV_->addSubview(bottomView_);
  FaceCheckBV_->addConstraints(face_constraints::fill(bottomView_, FaceCheckBV_));
}

void JQFaceCheck::createTheBackButton() {
  backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
  backButton_->setBackgroundColor(ui::Color::clear());
  backButton_->setBackgroundImage(picture("Face_backBut"), ui::control_state::kNormal);
  backButton_->addTarget(
      this,
      [weak = std::weak_ptr<JQFaceCheck>(self())](ui::Control& sender) {
        if (auto check = weak.lock()) check->backToAppAnimatedWhenClickBlack(sender);
      },
      ui::control_event::kTouchDown);
  backButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
  FaceCheckBV_->addSubview(backButton_);
  FaceCheckBV_->addConstraints({equal(backButton_, A::Left, FaceCheckBV_, A::Right, 0.1),
                                equal(backButton_, A::CenterY, FaceCheckBV_, A::CenterY),
                                equal(backButton_, A::Width, FaceCheckBV_, A::Height, 0.35),
                                equal(backButton_, A::Height, FaceCheckBV_, A::Height, 0.35)});
}

void JQFaceCheck::createJQPromptView() {
  const FaceScreenScale s;
  promptView_ = JQPromptView::initWithFrame(ui::Rect(s.w(20), s.h(80), s.width, s.h(200)), soundContor_);
  promptView_->setBackgroundColor(ui::Color::clear());
  promptView_->setDelegate(std::weak_ptr<JQPromptDelegate>(self()));
  promptView_->setHidden(true);
  promptView_->showPrompt();
  view()->addSubview(promptView_);
}

void JQFaceCheck::createNoFaceContorTimeView(int seconds) {
  count_ = 0;
  maxTime_ = seconds;
  const FaceScreenScale s;
  auto root = view();
  root->layoutIfNeeded();
  const double stripHeight = FaceCheckBV_->frame().size.height;
  rotationView_ = ui::ImageView::initWithImage(picture("Face_timeAnimation"));
  numLabel_ = ui::Label::create();
  numLabel_->setTextAlignment(ui::TextAlignment::Center);
  numLabel_->setFont(ui::Font::systemFontOfSize(s.w(18)));
  numLabel_->setTextColor(ui::Color{93 / 255.0, 88 / 255.0, 88 / 255.0, 1});
  numLabel_->setBackgroundColor(ui::Color::clear());
  numLabel_->setText(std::to_string(seconds));
  for (const auto& v : {std::static_pointer_cast<ui::View>(numLabel_), std::static_pointer_cast<ui::View>(rotationView_)}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    FaceCheckBV_->addSubview(v);  // the label first, so the ring lies above it
    v->setHidden(true);
  }
  root->addConstraints({equal(rotationView_, A::Right, FaceCheckBV_, A::Right, 1, -0.35 * stripHeight),
                        equal(rotationView_, A::CenterY, FaceCheckBV_, A::CenterY),
                        equal(rotationView_, A::Width, FaceCheckBV_, A::Height, 0.35),
                        equal(rotationView_, A::Height, FaceCheckBV_, A::Height, 0.35),
                        equal(numLabel_, A::CenterX, rotationView_, A::CenterX),
                        equal(numLabel_, A::CenterY, rotationView_, A::CenterY),
                        equal(numLabel_, A::Width, FaceCheckBV_, A::Height, 0.35),
                        equal(numLabel_, A::Height, FaceCheckBV_, A::Height, 0.35)});
}

void JQFaceCheck::startAnimation() {
  if (rotationView_ && numLabel_) {
    rotationView_->setHidden(!countDown_);
    numLabel_->setHidden(!countDown_);
    // Above every other view of the screen.
    view()->addSubview(rotationView_);
    view()->addSubview(numLabel_);
  }
  if (!timerCoundDown_) {
    timerCoundDown_ = platform::Timer::timer(1.0, true, [weak = std::weak_ptr<JQFaceCheck>(self())](platform::Timer&) {
      if (auto check = weak.lock()) check->timeChanges();
    });
    timerCoundDown_->addToRunLoop(platform::RunLoop::Mode::Default);
  }
  timerCoundDown_->fire();
  if (maxTime_ == 0) {
    stopAnimations();
    onMainWhileOpen([](JQFaceCheck& check) {
      if (!check.sending_) check.checkFail(kTimeout);
    });
    return;
  }
  if (rotationView_) addFaceSpin(rotationView_->layer(), 10);
}

void JQFaceCheck::timeChanges() {
  ++count_;
  if (numLabel_) numLabel_->setText(std::to_string(maxTime_ - count_ + 1));
  if (count_ != maxTime_) return;
  stopcheckFace();
  stopAnimations();
  onMainWhileOpen([](JQFaceCheck& check) {
    if (!check.sending_) check.checkFail(kTimeout);
  });
}

void JQFaceCheck::stopAnimations() {
  if (!timerCoundDown_) return;
  if (rotationView_) rotationView_->layer().removeAllAnimations();
  timerCoundDown_->invalidate();
  timerCoundDown_ = nullptr;
  if (rotationView_) rotationView_->setHidden(true);
  if (numLabel_) numLabel_->setHidden(true);
}

void JQFaceCheck::starAnimation(long type) {
  if (!faceControl_) return;
  playerWith(type);
  if (bottomView_) bottomView_->willChangeAnimation(type, static_cast<float>(kStepTimeLimit));
}

void JQFaceCheck::showSendIngView() {
  // One panel, shown again when the sending path asks twice.
  if (!sendView_) {
    sendView_ = SendFailView::create();
    sendView_->setDelegate(std::weak_ptr<SendViewDelegate>(self()));
  }
  view()->addSubview(sendView_);
  sendView_->startLoading();
}

void JQFaceCheck::orientation() const {
  const FaceScreenScale s;
  APP_LOG(kLogTag, "------------" + std::to_string(static_cast<long>(ui::Device::currentDevice().orientation())));
  // The live picture stays upright and unmirrored in every orientation.
  if (previewLayer_) {
    previewLayer_->setTransform(ui::Transform3D{});
    previewLayer_->setFrame(ui::Rect(0, 0, s.width, s.height));
  }
  if (bg_) bg_->setFrame(ui::Rect(0, 0, s.width, s.height));
}
