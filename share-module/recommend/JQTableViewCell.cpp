/*
 * Lays out two tiles per row and turns taps on their inner buttons into a popup or a selection.
 * Each button's handler finds its tile through the button's superview and takes the record from
 * the tile, so one pair of handlers serves both sides. The row does not change the selection
 * itself: it starts the logo's flight if needed and passes the record to the delegate. Delayed
 * steps come back through the main run loop and do nothing if the row is gone by then.
 */
#include "share-module/recommend/JQTableViewCell.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "share-module/recommend/popup/JQtwoDimenCodeView.h"

using platform::ui::Point;
using platform::ui::Rect;

std::shared_ptr<JQTableViewCell> JQTableViewCell::initCellWithTableView(platform::ui::TableView& table) {
  if (auto reused = std::dynamic_pointer_cast<JQTableViewCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
    return reused;
  // The tiles are made after make_shared, not in the constructor, because their handlers need
  // weak_from_this(), which is still empty while the object is being constructed. setLeft() and
  // setRight() rely on the tiles being there.
  auto row = std::make_shared<JQTableViewCell>();
  row->setupImageViews();
  return row;
}

JQTableViewCell::~JQTableViewCell() {
  if (calyer_) calyer_->removeFromSuperlayer();
}

void JQTableViewCell::setupImageViews() {
  setSelectedBackgroundView(platform::ui::View::initWithFrame({}));
  leftTile_ = addOneImageView();
  rightTile_ = addOneImageView();
}

std::shared_ptr<JQrecommendButton> JQTableViewCell::addOneImageView() {
  auto tile = JQrecommendButton::create();
  tile->setUserInteractionEnabled(true);
  contentView()->addSubview(tile);
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  // Wraps a member function as a control action. The row is locked for the length of the call, and
  // a sender that is not a Button is ignored.
  auto action = [weak](void (JQTableViewCell::*click)(platform::ui::Button&)) {
    return [weak, click](platform::ui::Control& control) {
      auto self = std::static_pointer_cast<JQTableViewCell>(weak.lock());
      if (auto* button = dynamic_cast<platform::ui::Button*>(&control); self && button) ((*self).*click)(*button);
    };
  };
  tile->TopclearButton()->addTarget(this, action(&JQTableViewCell::Topclick),
                                    platform::ui::control_event::kTouchUpInside);
  tile->BoderclearButton()->addTarget(this, action(&JQTableViewCell::Boderclick),
                                      platform::ui::control_event::kTouchUpInside);
  return tile;
}

void JQTableViewCell::setLeft(const std::shared_ptr<JQappModer>& record) {
  left_ = record;
  leftTile_->setModer(record);
}

void JQTableViewCell::setRight(const std::shared_ptr<JQappModer>& record) {
  right_ = record;
  rightTile_->setModer(record);
}

void JQTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double w = platform::ui::Screen::mainScreen().bounds().size.width, h = platform::ui::Screen::mainScreen().bounds().size.height;
  const double margin = 17 * w / 320, gap = w / 16, top = 6.5 * h / 568, height = 84 * h / 568;
  // What is left after two margins and the gap, halved. At 320 × 568: (320 − 34 − 20) ÷ 2 = 133,
  // so the tiles span 17 to 150 and 170 to 303, each 84 high.
  const double width = (w - 2 * margin - gap) / 2;
  leftTile_->setFrame(Rect(margin, top, width, height));
  rightTile_->setFrame(Rect(margin + width + gap, top, width, height));
}

void JQTableViewCell::Topclick(platform::ui::Button& button) {
  auto* tile = dynamic_cast<JQrecommendButton*>(button.superview().get());
  auto window = platform::ui::Application::shared().keyWindow();
  // Leaves before touches are turned off, so they never go off without the call that turns them on
  // again.
  if (!tile || !window) return;
  auto popup = JQtwoDimenCodeView::sharedManager();
  popup->setFrame(platform::ui::Screen::mainScreen().bounds());
  popup->setModer(tile->moder());
  // Joining the window starts the popup's rise, so its frame and record are set before this.
  window->addSubview(popup);
  setUserInteractionEnabled(false);
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  platform::RunLoop::main().performAfter(this, "ableTouch", kTouchPause, [weak] {
    if (auto self = std::static_pointer_cast<JQTableViewCell>(weak.lock())) self->ableTouch();
  });
}

void JQTableViewCell::Boderclick(platform::ui::Button& button) {
  auto* tile = dynamic_cast<JQrecommendButton*>(button.superview().get());
  auto record = tile ? tile->moder() : nullptr;
  if (!record) return;
  // Read before the delegate is called, since the list flips the flag there; afterwards the logo
  // would fly on deselection instead.
  if (!record->isSeleted()) startAnimation(*tile);
  if (auto delegate = delegate_.lock()) delegate->selectedItem(record->iosUrl, record);
}

void JQTableViewCell::startAnimation(JQrecommendButton& tile) {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window) return;
  auto logo = tile.logoButton();
  // One layer serves all flights of the row. CAlayerHidden() only hides it, so each flight shows
  // it again.
  if (!calyer_) calyer_ = platform::ui::Layer::layer();
  calyer_->setHidden(false);
  logo->setHidden(false);

  platform::ui::Transaction::begin();
  // With implicit animations off, the layer jumps to the logo's place and picture at once instead
  // of gliding there from its last flight.
  platform::ui::Transaction::setDisableActions(true);
  calyer_->setOpacity(1);
  calyer_->setContents(logo->imageForState(platform::ui::control_state::kNormal));
  calyer_->setFrame(logo->convertRectToView(logo->bounds(), nullptr));
  window->layer().addSublayer(calyer_);
  platform::ui::Transaction::commit();

  const double w = platform::ui::Screen::mainScreen().bounds().size.width, h = platform::ui::Screen::mainScreen().bounds().size.height;
  const Point start = calyer_->position();
  platform::ui::BezierPath path;
  path.moveToPoint(start);
  // The end point comes first, then the control point 300 above the start. From (40, 200) on a 320
  // × 568 screen the control point is (160, −100) and the end (160, 519), so the logo passes (130,
  // 129.75) halfway along the curve parameter: up first, then down.
  path.addQuadCurveToPoint(Point{w / 2, h - 49}, Point{w / 2, start.y - 300});
  auto move = platform::ui::KeyframeAnimation::animationWithKeyPath("position");
  move->setPath(path);
  // The whole flight: an animation in a group keeps its own duration (0.25 s
  // when unset), and the logo would fall back to its tile after that.
  move->setDuration(kFlightDuration);
  move->setRemovedOnCompletion(true);
  auto group = platform::ui::AnimationGroup::animation();
  group->setAnimations({move});
  group->setBeginTime(platform::ui::currentMediaTime());
  group->setDuration(kFlightDuration);
  group->setTimingFunction(
      platform::ui::MediaTimingFunction::functionWithName(platform::ui::kMediaTimingFunctionEaseOut));
  group->setFillMode(platform::ui::kFillModeForwards);
  // The layer's own position stays at the tile, where it would show again once the animation is
  // removed at 0.7 s. Hiding it at 0.5 s covers that, so kLayerHiddenAfter must stay below
  // kFlightDuration.
  group->setRemovedOnCompletion(true);
  group->setAutoreverses(false);
  calyer_->addAnimation(group, kFlightKey);

  // Set before the timers start: logoHidden() reads this member when it fires.
  currentLogo_ = logo;
  scheduleOnRow(kLayerHiddenAfter, &JQTableViewCell::CAlayerHidden);
  scheduleOnRow(kLogoHiddenAfter, &JQTableViewCell::logoHidden);
}

void JQTableViewCell::scheduleOnRow(double delay, void (JQTableViewCell::*action)()) {
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  platform::RunLoop::main().postAfter(
      delay,
      [weak, action] {
        if (auto self = std::static_pointer_cast<JQTableViewCell>(weak.lock())) ((*self).*action)();
      },
      platform::RunLoop::Mode::Common);
}

void JQTableViewCell::CAlayerHidden() {
  if (calyer_) calyer_->setHidden(true);
}

void JQTableViewCell::logoHidden() {
  if (currentLogo_) currentLogo_->setHidden(true);
}
