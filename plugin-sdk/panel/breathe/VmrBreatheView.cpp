/*
 * Builds the bar as nested views, paints two of them from user defaults, and runs the breathing
 * cycle and the carousel independently of each other. startBreathe plays a cycle at once and
 * leaves the following ones to a repeating timer, while a notification triggers a repaint. The
 * callbacks of timer, button and notification hold the bar weakly and lock it before use.
 */
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/breathe/VmrCarouselView.h"

using namespace platform::ui;

namespace {


}  // namespace

std::shared_ptr<VmrBreatheView> VmrBreatheView::initWithFrame(const Rect& frame) {
  auto bar = std::make_shared<VmrBreatheView>(frame);
  // Drawing waits until make_shared has returned, because weakSelf relies on shared_from_this,
  // which has no owner to share while the constructor runs.
  bar->drawBreathView();
  return bar;
}

VmrBreatheView::~VmrBreatheView() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (breathTimer_) breathTimer_->invalidate();
}

std::weak_ptr<VmrBreatheView> VmrBreatheView::weakSelf() {
  return std::static_pointer_cast<VmrBreatheView>(shared_from_this());
}

void VmrBreatheView::drawBreathView() {
  const double width = VmrScreenAdaptation::panelWidth();
  darkBreatheView_ = View::initWithFrame(Rect(0, 0, width, kHeight));
  darkBreatheView_->setTag(kBackgroundTag);
  addSubview(darkBreatheView_);

  lightBreatheView_ = View::initWithFrame(Rect(0, 0, width, kHeight));
  lightBreatheView_->setAlpha(kRestingAlpha);
  darkBreatheView_->addSubview(lightBreatheView_);

  // 20 points stay free on each side: a frame 320 wide gives a label 280 wide.
  carouseLabel_ = VmrCarouselView::initWithFrame(Rect(20, 0, frame().width() - 40, frame().height()));
  darkBreatheView_->addSubview(carouseLabel_);

  // Added last and as large as the background, the button lies above the label and takes the taps.
  breathBtn_ = Button::buttonWithType(ButtonType::Custom);
  breathBtn_->setFrame(Rect(0, 0, width, kHeight));
  breathBtn_->setAccessibilityLabel("lineMessage");
  auto weak = weakSelf();
  breathBtn_->addTarget(
      this,
      [weak](Control&) {
        if (auto bar = weak.lock()) bar->clickBreatheView();
      },
      control_event::kTouchUpInside);
  darkBreatheView_->addSubview(breathBtn_);

  // Both layers must exist by now, as this call paints them.
  configBreatheColor();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kBreatheInfoNotification, nullptr,
      [weak](const platform::Notification&) {
        if (auto bar = weak.lock()) bar->configBreatheColor();
      },
      weak);
}

std::optional<Color> VmrBreatheView::storedColor(const char* key, const Color& fallback, std::optional<Color>& stored) {
  const auto text = platform::UserDefaults::standard()->stringForKey(key);
  if (!text || text->empty()) {
    // Clearing matters for the glow: breathAnimation takes startColor_, so a fallback background
    // comes with no shadow colour.
    stored.reset();
    return fallback;
  }
  stored = VmrTools::colorWithColorString(*text, 1);
  return stored;
}

void VmrBreatheView::configBreatheColor() {
  VMR_LOG("配置蓝条颜色信息");
  darkBreatheView_->setBackgroundColor(storedColor(kStartColorKey, defaultStartColor(), startColor_));
  lightBreatheView_->setBackgroundColor(storedColor(kEndColorKey, defaultEndColor(), endColor_));
}

void VmrBreatheView::startBreathe() {
  breathAction();
  isStartBreath_ = true;
}

void VmrBreatheView::breathAction() {
  // A second timer would start overlapping cycles. stopBreathe resets the pointer, so this check
  // lets a later start through.
  if (breathTimer_) return;
  breathAnimation();
  auto weak = weakSelf();
  breathTimer_ = platform::Timer::timer(kBreathInterval, true, [weak](platform::Timer&) {
    if (auto bar = weak.lock()) bar->breathAnimation();
  });
  breathTimer_->addToRunLoop(platform::RunLoop::Mode::Common);
}

void VmrBreatheView::breathAnimation() {
  auto light = lightBreatheView_;
  // The steps own copies of the view pointer and the colour, so they do not need the bar itself,
  // and a changed colour shows from the next cycle on. Three steps of 1.5 s fill the 4.5 s timer
  // interval.
  const std::optional<Color> glow = startColor_;
  ViewAnimation::animateWithDuration(
      kBreathStepDuration, 0, 0,
      [light, glow] {
        light->setAlpha(1.0);
        auto& layer = light->layer();
        layer.setShadowColor(glow);
        layer.setShadowOffset(Size{1, 1});
        layer.setShadowRadius(5);
        layer.setShadowOpacity(1.0);
      },
      [light](bool) {
        ViewAnimation::animateWithDuration(
            kBreathStepDuration, 0, 0, [light] { light->setAlpha(0); },
            [light](bool) {
              ViewAnimation::animateWithDuration(kBreathStepDuration, 0, 0,
                                                 [light] { light->setAlpha(kRestingAlpha); }, nullptr);
            });
      });
}

void VmrBreatheView::stopBreathe() {
  if (breathTimer_ && breathTimer_->isValid()) breathTimer_->invalidate();
  breathTimer_.reset();
  // No step of the cycle takes the glow back, so it is cleared here; the next cycle sets the
  // colour again.
  lightBreatheView_->layer().setShadowColor(Color::clear());
  isStartBreath_ = false;
}

void VmrBreatheView::startCarouse() {
  carouseLabel_->loadMessage();
  carouseLabel_->startCarouse();
  isStartCarouse_ = true;
}

void VmrBreatheView::stopCarouse() {
  carouseLabel_->stopCarouse();
  isStartCarouse_ = false;
}

void VmrBreatheView::setBreatheButtonEnabel(bool enabled) { breathBtn_->setEnabled(enabled); }

void VmrBreatheView::clickBreatheView() {
  // The local strong pointer keeps the delegate alive during the call.
  auto target = delegate();
  if (!target) return;
  const std::string url = carouseLabel_->getMessageURL();
  const int type = carouseLabel_->currentMessageIndex() != 0 ? 1 : 0;
  target->clickAnimationDown(url, type);
}
