// The tap game of the loading view: the guide with its demonstration shots,
// the entry on the first tap, the shots, the score and the ring's speed.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/panel/loading/VmrBlackBallView.h"
#include "plugin-sdk/panel/loading/VmrCircleRotationView.h"
#include "plugin-sdk/panel/loading/VmrHorizonStickView.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"
#include "plugin-sdk/panel/loading/VmrScoreCircleView.h"

using namespace platform::ui;

namespace {

// Name under which resetBlackBall registers the delayed demonstration shot on the view.
constexpr const char* kResumeSelector = "resumeShoot";
// Degrees per frame: at 60 frames a second the ring turns 40 degrees a second. The game also
// starts at this speed and falls back to it after a hit.
constexpr double kGuideSpeed = 2.0 / 3.0;
// The ring and the disc grow over this same time, so they have to share it to arrive together.
constexpr double kAnimation = 0.5;
// A ball within this of the centre line, or of its end off the left edge,
// is there (the moves are equal steps that need not add up exactly).
constexpr double kArrivalTolerance = 1e-6;

std::string unsignedText(unsigned value) { return std::to_string(value); }

}  // namespace

// The list is built on the first call and lives on, so the returned reference stays valid. Its
// order is the order in which the disc changes colour.
const std::vector<Color>& VmrLoadingGameView::ballColors() {
  static const std::vector<Color> colors = {
      Color::rgb255(76, 146, 223), Color::rgb255(71, 141, 169), Color::rgb255(29, 182, 140),
      Color::rgb255(184, 231, 140), Color::rgb255(245, 229, 59), Color::rgb255(241, 166, 54),
      Color::rgb255(203, 17, 84),  Color::rgb255(192, 31, 200), Color::rgb255(141, 44, 250),
  };
  return colors;
}

// Each animation captures generation_ when it starts. A differing value means the screen it was
// preparing has been left, and then not even a finished animation may go on.
bool VmrLoadingGameView::proceeds(bool finished, unsigned generation) const {
  return generation == generation_ && (finished || isEnterBackground_);
}

void VmrLoadingGameView::setRingSpeed(double degreesPerFrame) {
  if (activityIndicator_) activityIndicator_->setRotationSpeed(degreesPerFrame);
}

// ---- the guide

void VmrLoadingGameView::createGameStartRemindLabel() {
  const double width = VmrScreenAdaptation::panelWidth();
  const double loadingHeight = VmrLoadingAdapter::getLeadingUILoadingTextHeight();
  // Both labels start transparent and too low, and changeIndicatorRadius lifts them into place.
  // The first starts 20 points low. The second is placed below that lowered label with 20 more, so
  // it rises 40. leadBgView_ must exist by now.
  loadingLabel_ = Label::initWithFrame(Rect(
      0, leadBgView_->frame().maxY() + VmrLoadingAdapter::getLeadingUILeadingBgTextGap() + 20, width, loadingHeight));
  loadingLabel_->setAlpha(0);
  loadingLabel_->setText(kLoadingText);
  loadingLabel_->setTextAlignment(TextAlignment::Center);
  loadingLabel_->setFont(Font::systemFontOfSize(loadingHeight));
  addSubview(loadingLabel_);

  const double startHeight = VmrLoadingAdapter::getHitScreenStartTextHeight();
  startLabel_ = Label::initWithFrame(
      Rect(0, loadingLabel_->frame().maxY() + VmrLoadingAdapter::getLeadingUITextGap() + 20, width, startHeight));
  startLabel_->setAlpha(0);
  startLabel_->setText(kStartText);
  startLabel_->setTextAlignment(TextAlignment::Center);
  startLabel_->setFont(Font::systemFontOfSize(startHeight));
  startLabel_->setTextColor(Color::orange());
  addSubview(startLabel_);
}

// Leads from the spinner to the guide in two chained animations: first the ring widens around the
// growing disc, then the balls are made and the labels rise. Taps are refused until the second one
// completes and sets preparedLeadingGameInterface_.
void VmrLoadingGameView::changeIndicatorRadius() {
  if (!activityIndicator_ || !scoreCircleView_) return;
  if (contentTipsLabel_) {
    contentTipsLabel_->removeFromSuperview();
    contentTipsLabel_.reset();
  }
  const double cx = VmrLoadingLayout::centerX();
  const double cy = VmrLoadingLayout::centerY(frame().height());
  const double discRadius = VmrLoadingAdapter::getScoreCircleRadius();
  // A view's frame is not meaningful under a rotation, so the ring is set upright before its frame
  // changes. The stored angle is zeroed with it so that the two agree.
  activityIndicator_->setTransform(AffineTransform::identity());
  activityIndicator_->setNowRotation(0);
  scoreCircleView_->setScoreCircleRadius(discRadius);
  scoreCircleView_->setFrame(Rect(cx - discRadius, cy - discRadius, 2 * discRadius, 2 * discRadius));

  const Size bar = VmrLoadingAdapter::getFirstScaleStepSize();
  const double barRadius = VmrLoadingLayout::ringBarRadius();
  // The ring's square has to hold the bars out to their far ends. With a bar radius of 50 and a
  // bar height of 10, half is 60 and the square is 120 wide, centred on the disc.
  const double half = barRadius + bar.height;
  auto ring = activityIndicator_;
  ViewAnimation::animateWithDuration(
      kAnimation,
      [ring, bar, barRadius, half, cx, cy] {
        ring->setStepSize(bar);
        ring->setFrame(Rect(cx - half, cy - half, 2 * half, 2 * half));
        ring->setIndicatorRadius(barRadius);
      },
      [weak = weakSelf(), generation = generation_](bool finished) {
        auto self = weak.lock();
        // Going on after a return to the spinner would put balls and labels over it, so the view
        // and the generation are checked before anything is built.
        if (!self || !self->proceeds(finished, generation)) return;
        self->loadingState_ = VmrLoadingState::Guide;
        self->setRingSpeed(kGuideSpeed);
        self->createBlackBallView();
        // The labels are captured themselves, so the block does not depend on the members still
        // pointing to them when it runs.
        auto loading = self->loadingLabel_;
        auto start = self->startLabel_;
        const double top = self->leadBgView_->frame().maxY();
        ViewAnimation::animateWithDuration(
            kAnimation,
            [loading, start, top] {
              if (!loading || !start) return;
              Rect frame = loading->frame();
              frame.origin.y = top + VmrLoadingAdapter::getLeadingUILeadingBgTextGap();
              loading->setFrame(frame);
              Rect startFrame = start->frame();
              // Measured from the first label's new frame, not its old one, so the gap between the
              // two texts comes out right.
              startFrame.origin.y = frame.maxY() + VmrLoadingAdapter::getLeadingUITextGap();
              start->setFrame(startFrame);
              loading->setAlpha(1);
              start->setAlpha(1);
            },
            [weak, generation](bool labelsFinished) {
              auto self = weak.lock();
              if (!self || !self->proceeds(labelsFinished, generation)) return;
              // The flag has excused both animations of the guide if they were cut short. It is
              // cleared here so that this trip to the background does not excuse a later one.
              self->isEnterBackground_ = false;
              VMR_LOG("进入引导页");
              // From here a tap enters the game. The first demonstration shot starts at once;
              // resetBlackBall schedules the following ones.
              self->preparedLeadingGameInterface_ = true;
              self->startShoot();
              self->track("游戏引导显示");
            });
      });
  scoreCircleView_->animatingWithDuration(kAnimation);
}

// Both vectors must be empty on entry, since the balls are appended: a second run would leave six
// entries, and startShoot, moveBall and resetBlackBall do nothing unless there are exactly three.
// Index 0 is the ball that is shot next.
void VmrLoadingGameView::createBlackBallView() {
  for (int i = 0; i < kBallCount; ++i) {
    const Rect slot = VmrLoadingLayout::ballSlot(i, frame().height());
    auto ball = VmrBlackBallView::initWithFrame(slot);
    // Inserting at index 0 puts the balls beneath the background's other subviews, and each new
    // ball beneath the one before.
    leadBgView_->insertSubview(ball, 0);
    ball->startAction(1 - 0.2 * i, 18 + 0.1 * i, slot);
    ballFrame_.push_back(slot);
    balls_.push_back(ball);
  }
}

// ---- taps

void VmrLoadingGameView::touchesBegan(const TouchSet& touches, const Event* event) {
  (void)event;
  if (!isNeedEnterGame_ || !preparedLeadingGameInterface_ || loadingState_ == VmrLoadingState::Spinner) return;
  if (!isGameInterface_) {
    // Set at once, not when the animation ends, so that a second tap during the entry cannot start
    // it again. It also keeps resetBlackBall from scheduling another demonstration shot.
    isGameInterface_ = true;
    if (activityIndicator_) activityIndicator_->setIsGameInterface(true);
    enterGameUI();
    return;
  }
  auto touched = touches.empty() ? nullptr : touches.front()->view();
  // A tap on the countdown bar belongs to its own recognizer and must not count as a shot.
  if (touched && loadingCompleteLabel_ && touched == loadingCompleteLabel_) return;
  isUserPlaying_ = true;
  const double now = platform::clock::wallNow();
  // A value near zero means not yet started. The start is set by the first shot and the end moves
  // with each later one, so with shots at 100 s and 112 s the play time is 12 s.
  if (startPlayTime_ < 0.001) startPlayTime_ = now;
  endPlayTime_ = now;
  startShoot();
}

// ---- the game

void VmrLoadingGameView::enterGameUI() {
  track("游戏引导点击");
  for (auto* label : {&loadingLabel_, &startLabel_}) {
    if (*label) (*label)->removeFromSuperview();
    label->reset();
  }
  // A demonstration ball may still be flying. Its link is stopped before the balls are rearranged,
  // or moveBall would go on moving whichever ball is then first.
  endShoot();
  resetBlackBall();
  colorIndex_ = 0;
  if (scoreCircleView_) scoreCircleView_->setScoreCircleColor(ballColors()[0]);
  auto background = leadBgView_;
  // The factor multiplies the present transform: a background shown at 0.6 comes to 0.6 × 1/0.6 =
  // 1, its natural size.
  constexpr double kNatural = 1 / 0.6;
  ViewAnimation::animateWithDuration(
      kAnimation, [background] { background->setTransform(background->transform().scale(kNatural, kNatural)); },
      [weak = weakSelf(), generation = generation_](bool finished) {
        auto self = weak.lock();
        if (!self || !self->proceeds(finished, generation)) return;
        VMR_LOG("进入游戏界面");
        self->loadingState_ = VmrLoadingState::Game;
        self->setRingSpeed(kGuideSpeed);
        self->createHorizonStickBgView();
        self->createScoreRelationLabel();
        // The track takes its frame from the background, whose frame follows its scale, so it is
        // drawn after the growth has ended.
        self->drawCircle();
      });
}

void VmrLoadingGameView::createHorizonStickBgView() {
  const Size bar = VmrLoadingAdapter::getFirstScaleStepSize();
  const double gap = VmrLoadingAdapter::getLeftScreenStickGap();
  // Centres the bar in the height of the pathway: with an upper gap of 60, a pathway 20 wide and a
  // bar 10 high it lies at 60 + 5 = 65, less the status gap.
  const double top = VmrLoadingAdapter::getGameUIUpGap() + (VmrLoadingAdapter::getPathwayWidth() - bar.height) / 2 -
                     VmrLoadingLayout::statusGap(frame().height());
  // The view reaches one bar width past the centre line. With a centre of 160, a gap of 10 and a
  // bar width of 4 it runs from 10 to 164.
  horizonStickBgView_ =
      VmrHorizonStickView::initWithFrame(Rect(gap, top, VmrLoadingLayout::centerX() - gap + bar.width, bar.height));
  leadBgView_->addSubview(horizonStickBgView_);
  // The ring goes back to angle zero as the straight part appears, so that both start from a known
  // position.
  activityIndicator_->setTransform(AffineTransform::identity());
  activityIndicator_->setNowRotation(0);
}

void VmrLoadingGameView::createScoreRelationLabel() {
  const double cx = VmrLoadingLayout::centerX();
  const double cy = VmrLoadingLayout::centerY(frame().height());
  const double discRadius = VmrLoadingAdapter::getScoreCircleRadius();
  const double textHeight = VmrLoadingAdapter::getDoubleHitTextHeight();
  doubleHitStringLabel_ = Label::initWithFrame(Rect(0, 0, discRadius, textHeight));
  // The label's right edge falls half a text height right of the centre. With a radius of 50 and a
  // text height of 12 it ends at cx + 6, and the number begins 5 points further on.
  doubleHitStringLabel_->setCenter({cx - discRadius / 2 + textHeight / 2, cy});
  doubleHitStringLabel_->setText("连击:");
  doubleHitStringLabel_->setTextAlignment(TextAlignment::Right);
  doubleHitStringLabel_->setTextColor(Color::white());
  doubleHitStringLabel_->setFont(Font::systemFontOfSize(textHeight));
  leadBgView_->addSubview(doubleHitStringLabel_);

  const Rect left = doubleHitStringLabel_->frame();
  hitScoreLabel_ = Label::initWithFrame(Rect(left.maxX() + 5, left.y(), discRadius - 5, textHeight));
  hitScoreLabel_->setText(unsignedText(0));
  hitScoreLabel_->setTextAlignment(TextAlignment::Left);
  hitScoreLabel_->setTextColor(Color::white());
  hitScoreLabel_->setFont(Font::systemFontOfSize(textHeight));
  leadBgView_->addSubview(hitScoreLabel_);

  const double bestHeight = VmrLoadingAdapter::getMaxDoubleHitTextHeight();
  maxDoubleHitLabel_ = Label::initWithFrame(Rect(
      0, VmrLoadingAdapter::getMaxDoubleHitScreenGap() - VmrLoadingLayout::statusGap(frame().height()),
      VmrScreenAdaptation::panelWidth(), bestHeight));
  maxDoubleHitLabel_->setText("最大连击数：0");
  maxDoubleHitLabel_->setTextAlignment(TextAlignment::Center);
  maxDoubleHitLabel_->setTextColor(Color::black());
  maxDoubleHitLabel_->setFont(Font::systemFontOfSize(bestHeight));
  leadBgView_->addSubview(maxDoubleHitLabel_);
}

void VmrLoadingGameView::drawCircle() {
  constexpr double kPi = std::numbers::pi;
  const double cx = VmrLoadingLayout::centerX();
  const double cy = VmrLoadingLayout::centerY(frame().height());
  const double radius = VmrLoadingLayout::trackRadius();
  BezierPath path;
  path.moveToPoint({0, cy - radius});
  path.addLineToPoint({cx, cy - radius});
  // The line comes in from the left edge to the top of the circle, and the arc goes on clockwise
  // from there (270 degrees) to the upper left (225 degrees). That is 315 degrees, which leaves
  // the last 45 open.
  path.addArcWithCenter({cx, cy}, radius, 3 * kPi / 2, 5 * kPi / 4, true);
  arcLayer_ = ShapeLayer::layer();
  arcLayer_->setFrame(leadBgView_->frame());
  arcLayer_->setPath(path);
  arcLayer_->setStrokeColor(Color::colorWithWhite(0.5, 0.5));
  arcLayer_->setFillColor(Color::clear());
  arcLayer_->setLineWidth(VmrLoadingAdapter::getPathwayWidth());
  leadBgView_->layer().addSublayer(arcLayer_);
  drawLineAnimation(*arcLayer_);
}

// Animating the stroke's end from 0 to 1 draws the track along its path, the straight entry first
// and then the arc; after 1.5 s half its length shows.
void VmrLoadingGameView::drawLineAnimation(ShapeLayer& layer) {
  auto animation = BasicAnimation::animationWithKeyPath("strokeEnd");
  animation->setFromValue(0.0);
  animation->setToValue(1.0);
  animation->setDuration(3.0);
  layer.addAnimation(animation, "key");
}

// ---- shots

void VmrLoadingGameView::startShoot() {
  if (balls_.size() != kBallCount || ballFrame_.size() != kBallCount) return;
  // The ball flies from the top slot as it stands now, not from where a spring would still take it.
  balls_[0]->layer().removeAllAnimations();
  balls_[0]->setFrame(ballFrame_[0]);
  isHit_ = false;
  // A running link is kept, because a second one would call moveBall twice a frame and double the
  // ball's speed.
  if (moveBallDisplayLink_) return;
  auto weak = weakSelf();
  moveBallDisplayLink_ = platform::DisplayLink::create([weak](platform::DisplayLink&) {
    if (auto strong = weak.lock()) strong->moveBall();
  });
  moveBallDisplayLink_->addToRunLoop(platform::RunLoop::Mode::Common);
}

// May be called with no ball flying. The pointer is cleared as well as the link stopped, since
// startShoot takes a set pointer to mean that a shot is under way.
void VmrLoadingGameView::endShoot() {
  if (!moveBallDisplayLink_) return;
  moveBallDisplayLink_->setPaused(true);
  moveBallDisplayLink_->invalidate();
  moveBallDisplayLink_.reset();
}

void VmrLoadingGameView::resumeShoot() {
  // The delayed call may have been scheduled in the guide and come due after the first tap; in the
  // game the shots come from taps alone.
  if (!isGameInterface_) startShoot();
}

// One frame of a shot. The ball rises towards the centre unless a bar of the ring is in its way,
// in which case it flies off to the lower left. Either end of the flight stops the link and
// reloads.
void VmrLoadingGameView::moveBall() {
  if (balls_.size() != kBallCount || ballFrame_.size() != kBallCount) return;
  const double viewHeight = frame().height();
  const double cx = VmrLoadingLayout::centerX();
  const double cy = VmrLoadingLayout::centerY(viewHeight);
  const double r = VmrLoadingAdapter::getBlackBallRadius();
  const auto& ball = balls_[0];
  Rect f = ball->frame();
  if (isHit_) {
    // A twentieth of the way from x = cx - r to x = -2r, where the ball is just off the left edge.
    // With cx = 160 and r = 10 that is 170 / 20 = 8.5 points a frame.
    const double step = (cx + r) / 20;
    f.origin.x -= step;
    f.origin.y += step;
    ball->setFrame(f);
    // The ball fades as it leaves. With cx = 160 and r = 10 the value is 1 at x = 120, 0.5 at x =
    // 50 and 0 at x = -20, just off the edge.
    ball->setAlpha((f.x() + 2 * r) / (cx - 2 * r));
  } else {
    const double outer = VmrLoadingLayout::outerBarY(viewHeight);
    f.origin.y -= (outer + VmrLoadingAdapter::getBlackBallStickGap() - cy) / 15;
    ball->setFrame(f);
    const double inner = VmrLoadingLayout::innerBarY(viewHeight);
    // A hit needs the ball's top edge within the band of the bars, widened by r on the inside, and
    // the ring to report that it can be hit at this angle. Outside that band the ring's angle does
    // not matter.
    if (f.y() >= inner - r && f.y() <= outer && activityIndicator_ && activityIndicator_->isCanHit()) {
      isHit_ = true;
      // A hit ends the run of successes, so the score and the ring's speed start over. The best
      // score is kept.
      score_ = 0;
      if (hitScoreLabel_) hitScoreLabel_->setText(unsignedText(score_));
      setRingSpeed(kGuideSpeed);
    }
  }
  // A rising ball ends at the centre line. A struck one moves down, away from that line, so it
  // ends through the x condition.
  if (f.y() > cy + kArrivalTolerance && f.x() > -2 * r + kArrivalTolerance) return;
  // Scored before the event is sent, so that the event carries the new count. A struck ball sends
  // 0.
  if (!isHit_) changeScoreAndSpeed();
  if (isUserPlaying_)
    VmrTalkingData::trackEventPluginIdTimeScore(kEvent, "游戏点击", pluginId_, platform::Json(),
                                                unsignedText(score_));
  endShoot();
  resetBlackBall();
}

// Reloads after a shot: the used ball goes to the bottom slot, the other two move up one slot, and
// the vectors are turned so that index 0 is again the ball to shoot.
void VmrLoadingGameView::resetBlackBall() {
  if (balls_.size() != kBallCount || ballFrame_.size() != kBallCount) return;
  for (const auto& ball : balls_) ball->setAlpha(1);
  // Taken before anything moves, since the third ball is about to leave this slot.
  const Rect bottom = balls_[2]->frame();
  balls_[0]->layer().removeAllAnimations();
  balls_[0]->setFrame(bottom);
  balls_[0]->startAction(0.8, 13, bottom);
  // One slot's distance: a ball's diameter plus the gap. With a radius of 10 and a gap of 8 that
  // is 28 points.
  const double up = VmrLoadingAdapter::getBlackBallGap() + 2 * VmrLoadingAdapter::getBlackBallRadius();
  auto second = balls_[1];
  auto third = balls_[2];
  ViewAnimation::animateWithDuration(0.2, [second, third, up] {
    for (const auto& ball : {second, third}) {
      Rect f = ball->frame();
      f.origin.y -= up;
      ball->setFrame(f);
    }
  });
  balls_ = cyclingExchange(balls_);
  // Read again after the moves and the exchange, so that the same index means the same ball and
  // slot in both vectors. startShoot puts the ball back to this frame.
  ballFrame_.clear();
  for (const auto& ball : balls_) ballFrame_.push_back(ball->frame());
  // In the guide each reload schedules the next demonstration shot, which keeps them going. In the
  // game the balls wait for a tap.
  if (isGameInterface_) return;
  auto weak = weakSelf();
  platform::RunLoop::main().performAfter(this, kResumeSelector, kDemonstrationDelay, [weak] {
    if (auto strong = weak.lock()) strong->resumeShoot();
  });
}

std::vector<std::shared_ptr<VmrBlackBallView>> VmrLoadingGameView::cyclingExchange(
    const std::vector<std::shared_ptr<VmrBlackBallView>>& balls) {
  std::vector<std::shared_ptr<VmrBlackBallView>> exchanged(balls);
  // After the first is taken out, two must be left for the insert position to exist; shorter lists
  // come back unchanged. [A, B, C] becomes [B, C, A].
  if (exchanged.size() < 3) return exchanged;
  auto first = exchanged.front();
  exchanged.erase(exchanged.begin());
  exchanged.insert(exchanged.begin() + 2, first);
  return exchanged;
}

// ---- score

void VmrLoadingGameView::changeScoreAndSpeed() {
  // Demonstration shots skip the score and the speed; they just change the disc's colour and make
  // it pulse.
  if (isGameInterface_) {
    ++score_;
    if (hitScoreLabel_) hitScoreLabel_->setText(unsignedText(score_));
    if (score_ >= maxScore_) {
      maxScore_ = score_;
      if (maxDoubleHitLabel_) maxDoubleHitLabel_->setText("最大连击数:" + unsignedText(maxScore_));
    }
    // A score of 0 would give 40 / 60, the guide's speed, so the game speeds up from there without
    // a jump: 1 gives 0.7 and 10 gives 1.0 degrees a frame.
    setRingSpeed(score_ <= 30 ? (2.0 * score_ + 40) / 60 : 7.0 / 6.0);
  }
  // Wraps around after the ninth colour: from index 8 it goes to (8 + 1) % 9 = 0.
  colorIndex_ = (colorIndex_ + 1) % ballColors().size();
  if (scoreCircleView_) scoreCircleView_->setScoreCircleColor(ballColors()[colorIndex_]);
  pulseScoreCircle();
}

void VmrLoadingGameView::pulseScoreCircle() {
  auto disc = scoreCircleView_;
  if (!disc) return;
  // The shrinking starts after the growth, when the disc may already be gone, so the completion
  // holds it weakly.
  std::weak_ptr<VmrScoreCircleView> weakDisc = disc;
  ViewAnimation::animateWithDuration(
      0.2, [disc] { disc->setTransform(disc->transform().scale(1.06, 1.06)); },
      [weakDisc](bool) {
        auto disc = weakDisc.lock();
        if (!disc) return;
        ViewAnimation::animateWithDuration(0.2, [disc] { disc->setTransform(disc->transform().scale(0.943, 0.943)); });
      });
}

// ---- every frame

void VmrLoadingGameView::displayLinkMove() {
  if (!activityIndicator_) return;
  // The straight bars get the ring's own speed so that they keep pace with it. They exist only
  // once the entry into the game has completed; before that just the ring turns.
  if (horizonStickBgView_) horizonStickBgView_->horizonStickMove(activityIndicator_->rotationSpeed());
  activityIndicator_->circleRotationAnimation();
}

// This and stepWillRotationDoublePI pass the ring's reports on to the straight bars, and do
// nothing while there are none.
void VmrLoadingGameView::stepDidRotationDoublePI() {
  if (horizonStickBgView_) horizonStickBgView_->resetStepViewFrameMore();
}

void VmrLoadingGameView::stepWillRotationDoublePI() {
  if (horizonStickBgView_) horizonStickBgView_->resetStepViewFrameLess();
}
