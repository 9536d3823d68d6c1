/*
 * Shows the current action as a picture, a text and an optional countdown ring, and slides from
 * one action to the next. Two panes of equal size do this: A rests in view and B waits outside to
 * the right. A change slides both to the left; its end step puts them back at once and hands B's
 * picture to A, so A is in view again for the next change. The panes must be built by
 * initWithTheCountDown before an action has any effect, and recovery makes the next action appear
 * without a slide.
 */
#include "face-check/views/JQBottomView.h"

#include "face-check/views/FaceConstraints.h"
#include "face-check/views/FaceScreenScale.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace ui = platform::ui;
using A = ui::LayoutAttribute;
using face_constraints::equal;

namespace {

std::shared_ptr<ui::Image> picture(const std::string& name) { return ui::Image::imageNamed("myface.bundle/" + name); }

std::shared_ptr<ui::Label> instructionLabel(double k, const ui::Color& colour) {
  auto label = ui::Label::create();
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setFont(ui::Font::systemFontOfSize(18 * k));
  label->setTextColor(colour);
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

}  // namespace

// The order is the playing order, and the first name also serves as the still picture during a
// slide. Type 3 lists Face_head_blink twice so that it comes between left and right in both
// directions. An unknown type gives an empty list, on which willChangeAnimation stops early.
std::vector<std::string> JQBottomView::framesForAction(long type) {
  switch (type) {
    case 1: return {"Face_head_eye", "Face_head_blink"};
    case 2: return {"Face_head_mouse", "Face_head_blink"};
    case 3: return {"Face_head_left", "Face_head_blink", "Face_head_right", "Face_head_blink"};
    case 4: return {"Face_head_down", "Face_head_blink"};
    default: return {};
  }
}

// Uses the same type numbers as framesForAction. Extend both together: a type known only there
// would slide in without a text.
std::string JQBottomView::instructionForAction(long type) {
  switch (type) {
    case 1: return "缓慢眨眼";
    case 2: return "缓慢张嘴";
    case 3: return "缓慢摇头";
    case 4: return "缓慢点头";
    default: return "";
  }
}

void JQBottomView::initWithTheCountDown(bool countDown, bool faceConter) {
  countDown_ = countDown;
  // Fonts grow with the screen's width: at 375 points, 18 becomes 18 * 375 / 320, about 21.1.
  const double k = FaceScreenScale{}.width / 320;
  imageViewA_ = ui::ImageView::initWithFrame({});
  imageViewB_ = ui::ImageView::initWithFrame({});
  for (auto& pane : {imageViewA_, imageViewB_}) {
    pane->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(pane);
  }
  // Both panes must already be subviews, since these constraints tie them to this view.
  installRestingConstraints();
  imageA_ = ui::ImageView::initWithFrame({});
  imageB_ = ui::ImageView::initWithFrame({});
  for (auto [image, pane] : {std::pair{imageA_, imageViewA_}, std::pair{imageB_, imageViewB_}}) {
    image->setTranslatesAutoresizingMaskIntoConstraints(false);
    pane->addSubview(image);
    // Both sides are taken from the pane's height, which keeps the picture square: a pane 100 high
    // gives 80 x 80.
    addConstraints({equal(image, A::CenterX, pane, A::CenterX), equal(image, A::CenterY, pane, A::CenterY),
                    equal(image, A::Width, pane, A::Height, 0.8), equal(image, A::Height, pane, A::Height, 0.8)});
  }
  // Created even without a countdown, because recovery and the slide use the rings without a null
  // check; only the countdown case puts them on screen.
  rightRingA_ = JQCircularRing::create();
  rightRingB_ = JQCircularRing::create();
  if (countDown_) {
    for (auto [ring, pane] : {std::pair{rightRingA_, imageViewA_}, std::pair{rightRingB_, imageViewB_}}) {
      ring->setTranslatesAutoresizingMaskIntoConstraints(false);
      pane->addSubview(ring);
      addConstraints({equal(ring, A::Right, pane, A::Right, 0.9), equal(ring, A::CenterY, pane, A::CenterY),
                      equal(ring, A::Width, pane, A::Height, 0.3), equal(ring, A::Height, pane, A::Height, 0.3)});
    }
  }
  messageLabelA_ = instructionLabel(k, ui::Color::white());
  messageLabelB_ = instructionLabel(k, ui::Color{93 / 255.0, 88 / 255.0, 88 / 255.0, 1});
  for (auto [label, image, pane] : {std::tuple{messageLabelA_, imageA_, imageViewA_}, std::tuple{messageLabelB_, imageB_, imageViewB_}}) {
    pane->addSubview(label);
    // Only the left and bottom edges are pinned, so the label's size is left to its text.
    addConstraints({equal(label, A::Left, image, A::Right, 1, 10), equal(label, A::Bottom, image, A::Bottom)});
  }
  faceConter_ = faceConter;
}

void JQBottomView::installRestingConstraints() {
  // Dropping the former set first keeps repeated calls from piling up duplicates; on the first
  // call it is empty.
  removeConstraints(resting_);
  auto panel = self();
  resting_ = {equal(imageViewA_, A::Left, panel, A::Left),   equal(imageViewA_, A::Top, panel, A::Top),
              equal(imageViewA_, A::Width, panel, A::Width), equal(imageViewA_, A::Height, panel, A::Height),
              equal(imageViewB_, A::Left, panel, A::Right),  equal(imageViewB_, A::Top, panel, A::Top),
              equal(imageViewB_, A::Width, panel, A::Width), equal(imageViewB_, A::Height, panel, A::Height)};
  addConstraints(resting_);
  // Slides set frames directly, so a layout pass is requested to bring the panes back to where the
  // constraints put them.
  setNeedsLayout();
}

void JQBottomView::showPromtpView() {
  // Clears the current action first. A prompt that is already up is then kept, so repeated calls
  // do not stack a second one.
  recovery();
  if (imageBackGround_) return;
  const double k = FaceScreenScale{}.width / 320;
  auto panel = self();
  imageBackGround_ = std::make_shared<ui::View>();
  imageBackGround_->setTranslatesAutoresizingMaskIntoConstraints(false);
  imageBackGround_->setBackgroundColor(ui::Color::clear());
  addSubview(imageBackGround_);
  addConstraints({equal(imageBackGround_, A::Left, panel, A::Left), equal(imageBackGround_, A::Right, panel, A::Right),
                  equal(imageBackGround_, A::Bottom, panel, A::Bottom), equal(imageBackGround_, A::Height, panel, A::Height)});
  auto prompt = ui::Label::create();
  prompt->setTranslatesAutoresizingMaskIntoConstraints(false);
  prompt->setText(kPrompt);
  prompt->setFont(ui::Font::boldSystemFontOfSize((countDown_ ? 22 : 25) * k));
  prompt->setTextColor(ui::Color::white());
  prompt->setTextAlignment(ui::TextAlignment::Center);
  prompt->setBackgroundColor(ui::Color::clear());
  imageBackGround_->addSubview(prompt);
  addConstraints({equal(prompt, A::CenterX, imageBackGround_, A::CenterX), equal(prompt, A::CenterY, imageBackGround_, A::CenterY),
                  equal(prompt, A::Height, imageBackGround_, A::Height, 0.9),
                  equal(prompt, A::Width, imageBackGround_, A::Width, 0.5)});
}

void JQBottomView::closePromtpView() {
  if (imageBackGround_) imageBackGround_->removeFromSuperview();
  // The null pointer is what lets showPromtpView build a new prompt later.
  imageBackGround_ = nullptr;
}

void JQBottomView::recovery() {
  // Set ahead of the check below, so a slide still under way finds the flag in its end step and
  // does not restart the picture loop.
  stopAnimaiton_ = true;
  isFirst_ = true;
  // A null here means the view was never built. Pictures, rings and labels are all made in the
  // same call, so this one check covers them.
  if (!imageA_) return;
  rightRingA_->stopAnimation();
  rightRingB_->stopAnimation();
  for (auto& image : {imageA_, imageB_}) {
    image->stopAnimating();
    image->setAnimationImages({});
    image->setImage(nullptr);
  }
  installRestingConstraints();
  messageLabelA_->setText("");
  messageLabelB_->setText("");
}

void JQBottomView::willChangeAnimation(long type, float seconds) {
  if (!imageA_) return;
  imageA_->stopAnimating();
  // Allows the end step of this slide to start the loop; recovery or stopRollAnimation may set the
  // flag again while the slide runs.
  stopAnimaiton_ = false;
  rightRingA_->stopAnimation();
  rightRingB_->setMaxTime(seconds);
  const auto names = framesForAction(type);
  // For an unknown type, A's loop and ring are already stopped here, while the pictures and texts
  // stay as they were.
  if (names.empty()) return;
  std::vector<std::shared_ptr<ui::Image>> frames;
  for (const auto& n : names) frames.push_back(picture(n));
  const ui::Size s = imageA_->frame().size;
  const double W = FaceScreenScale{}.width;
  // Three places side by side: on a screen 320 wide, `out` starts at -320, `rest` at 0 and
  // `waiting` at 320.
  const ui::Rect rest(0, 0, s.width, s.height), out(-W, 0, s.width, s.height), waiting(W, 0, s.width, s.height);
  messageLabelA_->setText(instructionForAction(type));
  messageLabelB_->setText(instructionForAction(type));
  imageB_->setImage(frames.front());
  // After a start or a recovery there is no earlier action to slide away, so A shows this one in
  // place and no end step is needed.
  if (isFirst_) {
    isFirst_ = false;
    rightRingA_->setMaxTime(seconds);
    rightRingA_->startAnimation();
    imageA_->setImage(frames.front());
    imageViewA_->setFrame(rest);
    imageViewB_->setFrame(waiting);
    imageA_->setAnimationImages(frames);
    imageA_->setAnimationRepeatCount(999);
    imageA_->setAnimationDuration(1.5);
    imageA_->startAnimating();
    return;
  }
  // The end step holds the view weakly, so a pending slide does not keep it alive.
  auto weak = std::weak_ptr<JQBottomView>(std::static_pointer_cast<JQBottomView>(shared_from_this()));
  ui::ViewAnimation::animateWithDuration(
      kRollSeconds,
      [this, out, rest] {
        imageViewA_->setFrame(out);
        imageViewB_->setFrame(rest);
      },
      [weak, frames, rest, waiting, seconds](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->rightRingA_->setMaxTime(seconds);
        self->rightRingA_->startAnimation();
        // The panes jump back without animation. A receives B's picture in the same callback, so
        // the action that slid in appears to stay where it is.
        self->imageViewA_->setFrame(rest);
        self->imageViewB_->setFrame(waiting);
        if (!self->stopAnimaiton_) {
          self->imageA_->setImage(self->imageB_->image());
          self->imageA_->setAnimationImages(frames);
          self->imageA_->setAnimationRepeatCount(999);
          self->imageA_->setAnimationDuration(1.0);
          self->imageA_->startAnimating();
          self->restingPicture_.clear();
        } else {
          // The slide was stopped on its way: the frames are dropped so that the single still
          // picture shows, and restingPicture_ records its name.
          self->imageA_->setAnimationImages({});
          self->imageA_->setImage(picture("Face_head_blink"));
          self->restingPicture_ = "Face_head_blink";
        }
      });
}

void JQBottomView::stopRollAnimation() {
  // Reaches a slide still under way through the flag. Unlike recovery, this leaves the texts, the
  // constraints and isFirst_ alone, so the next action still slides in.
  stopAnimaiton_ = true;
  if (!imageA_) return;
  imageA_->stopAnimating();
  imageB_->stopAnimating();
  rightRingA_->stopAnimation();
  rightRingB_->stopAnimation();
}
