/*
 * Turns a message list into a ticker built from two stacked labels. loadMessage fills the list and
 * shows the current entry; a timer then moves the index, and the slide ends by copying the new
 * text back into the visible label, so the pair is ready for the next tick. List, index and unread
 * flag are shared by the display and getMessageURL. Call loadMessage before startCarouse: a tick
 * on an unfilled list blanks the labels and stops the timer.
 */
#include "plugin-sdk/panel/breathe/VmrCarouselView.h"

#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Animation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgManager.h"

using namespace platform::ui;

namespace {

// A dictionary's text value, "" when absent or no text.
std::string textOf(const platform::Json& entry, const char* key) {
  if (!entry.is_object()) return "";
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::shared_ptr<VmrCarouselView> VmrCarouselView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrCarouselView>(frame);
  view->defaultConfig();
  view->initCarouseLabel();
  std::make_shared<VmrCarouseMsgManager>()->loadLocalDataToGlobalVar();
  return view;
}

VmrCarouselView::~VmrCarouselView() {
  // The timer's callback holds the view weakly, so the view can go while the timer is still
  // scheduled; without this it would keep firing for nobody.
  if (animationTimer_) animationTimer_->invalidate();
}

void VmrCarouselView::defaultConfig() {
  setBackgroundColor(Color::clear());
  // In a bar 30 high the second label waits at y = 30, just outside the bounds; clipping keeps it
  // hidden until it slides in.
  setClipsToBounds(true);
}

std::shared_ptr<Label> VmrCarouselView::makeLabel(double y) {
  auto label = Label::initWithFrame(Rect(0, y, frame().width(), kLabelHeight));
  label->setTextColor(messageFontColor_);
  label->setFont(Font::systemFontOfSize(messageFontSize_));
  label->setNumberOfLines(1);
  label->setBackgroundColor(Color::clear());
  addSubview(label);
  return label;
}

void VmrCarouselView::initCarouseLabel() {
  currentMessageLabel_ = makeLabel(0);
  nextMessageLabel_ = makeLabel(kLabelHeight);
}

void VmrCarouselView::loadMessage() {
  carouseMessageArray_ = platform::Json::array();
  const auto& published = VmrGlobalVar::sharedVmrGlobalVar()->blueOperationMsgArr();
  if (published.is_array())
    for (const auto& entry : published) carouseMessageArray_.push_back(entry);
  loadUnreadMessage();
  // Reached only when neither source gave an entry. It carries no "url", so a tap on it yields "".
  if (carouseMessageArray_.empty()) carouseMessageArray_.push_back({{"message", kDefaultMessage}});
  loadIndexMessage();
}

void VmrCarouselView::loadUnreadMessage() {
  // Cleared on every rebuild: an unread entry of an earlier list must not
  // lend the message-center address to the operation message now first.
  hasUnReadMsg_ = false;
  if (!platform::text::equalsIgnoreCase(VmrGlobalVar::sharedVmrGlobalVar()->isOpenMsgCenter(), "Y")) {
    VMR_LOG("MessageCenterSwitch is not Y");
    return;
  }
  const auto unread = VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageLists(1);
  const std::size_t count = unread && unread->is_array() ? unread->size() : 0;
  VMR_LOG("UndisplayMessage Count :" + std::to_string(count));
  if (count == 0) return;
  // Inserted even when its text is empty, because the flag below, not the text, decides which
  // address position 0 gets.
  carouseMessageArray_.insert(carouseMessageArray_.begin(), platform::Json{{"message", textOf((*unread)[0], "msgContent")}});
  hasUnReadMsg_ = true;
}

void VmrCarouselView::loadIndexMessage() {
  if (carouseMessageArray_.empty()) {
    currentMessageLabel_->setText("");
    nextMessageLabel_->setText("");
    return;
  }
  // Example: index 2 after a reload to two entries becomes 1. The empty list has returned above,
  // so size() - 1 cannot wrap.
  if (currentMessageIndex_ >= carouseMessageArray_.size())
    currentMessageIndex_ = static_cast<std::uint32_t>(carouseMessageArray_.size() - 1);
  const auto& entry = carouseMessageArray_[currentMessageIndex_];
  if (entry.is_object()) currentMessageLabel_->setText(textOf(entry, "message"));
}

void VmrCarouselView::startCarouse() {
  if (!animationTimer_) {
    // A strong pointer here would form a cycle of view, timer and callback, and the destructor
    // would not run.
    std::weak_ptr<VmrCarouselView> weak = std::static_pointer_cast<VmrCarouselView>(shared_from_this());
    animationTimer_ = platform::Timer::timer(kInterval, true, [weak](platform::Timer&) {
      if (auto view = weak.lock()) view->startCarouseAnimation();
    });
    animationTimer_->addToRunLoop(platform::RunLoop::Mode::Common);
  }
  carouseState_ = CarouseState::Running;
}

void VmrCarouselView::stopCarouse() {
  if (animationTimer_ && animationTimer_->isValid()) animationTimer_->invalidate();
  // Dropping the pointer lets a later startCarouse create a fresh timer, since it tests only for
  // null.
  animationTimer_.reset();
  carouseState_ = CarouseState::Stopped;
}

void VmrCarouselView::startCarouseAnimation() {
  if (carouseMessageArray_.size() < 2) {
    loadIndexMessage();
    stopCarouse();
    return;
  }
  // With four entries, index 3 goes to 0. The index moves before the slide, so getMessageURL
  // already answers for the incoming entry.
  currentMessageIndex_ = currentMessageIndex_ + 1 >= carouseMessageArray_.size() ? 0 : currentMessageIndex_ + 1;
  doCarouseAnimation();
}

void VmrCarouselView::doCarouseAnimation() {
  const auto& entry = carouseMessageArray_[currentMessageIndex_];
  if (!entry.is_object()) return;
  // The closures own the labels and don't capture the view, so a slide in flight can finish after
  // the view is gone.
  auto current = currentMessageLabel_;
  auto next = nextMessageLabel_;
  const double height = frame().height();
  const std::string text = textOf(entry, "message");
  ViewAnimation::animateWithDuration(
      kSlideDuration,
      [current, next, height, text] {
        next->setText(text);
        current->setFrame(current->frame().offsetBy(0, -height));
        next->setFrame(next->frame().offsetBy(0, -height));
      },
      [current, next, height](bool) {
        // The text is copied before the frames jump back: the visible label returns to y = 0
        // already showing what the other one slid in.
        current->setText(next->text());
        current->setFrame(current->frame().offsetBy(0, height));
        next->setFrame(next->frame().offsetBy(0, height));
      });
}

std::string VmrCarouselView::getMessageURL() const {
  if (currentMessageIndex_ == 0 && hasUnReadMsg_)
    return platform::UserDefaults::standard()->stringForKey(kMsgCenterUrlKey).value_or("");
  // Before the first loadMessage the list is empty and index 0 is out of range, hence "".
  if (currentMessageIndex_ < carouseMessageArray_.size())
    return textOf(carouseMessageArray_[currentMessageIndex_], "url");
  return "";
}
