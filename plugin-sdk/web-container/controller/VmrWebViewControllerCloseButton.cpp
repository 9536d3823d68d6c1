// The web container's close button: its creation, the page's show or hide,
// its page-given position, movability and the moves while the page scrolls.
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/overlays/VmrCloseButton.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"

using platform::Json;
using platform::text::equalsIgnoreCase;
using platform::ui::Rect;

namespace {

// Moves one button between two places: the x kept in closeBTNOriginalPosition_, where empty means
// none was given, and the default frame. handleCloseButton stores the position and the movable
// flag and then moves the button; after that, scrolling moves it only while closeBTNCanMove_ is
// set.
constexpr double kMoveDuration = 0.5;
// Scrolled this far down, a movable button goes back to its default place.
constexpr double kScrollAwayOffset = 43;

// A text value of a dictionary, or "" for a missing or non-text one.
std::string textValue(const Json& dictionary, const char* key) {
  if (!dictionary.is_object()) return "";
  auto found = dictionary.find(key);
  return found != dictionary.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void VmrWebViewController::createNavigationView() {
  // A repeated call keeps the existing button with its place and visibility.
  if (closeBTN_) return;
  std::weak_ptr<VmrWebViewController> weak = self();
  // The controller owns the button, so the button's action holds the controller weakly to avoid a
  // cycle.
  closeBTN_ = VmrCloseButton::create(closeButtonDefaultFrame(), false, [weak] {
    if (auto controller = weak.lock()) controller->navigateCloseAction();
  });
  view()->addSubview(closeBTN_);
}

Rect VmrWebViewController::closeButtonDefaultFrame() const {
  return VmrPageLayout::closeButtonDefaultFrame(viewIfLoaded() ? viewIfLoaded()->frame().width() : 0);
}

void VmrWebViewController::handleCloseButtonShowOrHidden(const platform::Notification& notification) {
  if (notification.userInfo.is_null()) return;
  // Only "y" or "Y" shows the button; a missing or non-text "isShow" hides it.
  const bool hidden = !equalsIgnoreCase(textValue(notification.userInfo, "isShow"), "y");
  if (closeBTN_) closeBTN_->setHidden(hidden);
  if (auto open = VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) open->setIsHiddenWebCloseButton(hidden);
}

void VmrWebViewController::handleCloseButton(const platform::Notification& notification) {
  const Json& object = notification.userInfo;
  if (!object.is_object()) return;
  std::optional<std::string> relative;
  // A missing or null position stays unset, which the layout can tell apart from an empty text.
  if (auto position = object.find("position"); position != object.end() && !position->is_null())
    relative = platform::value::stringValue(*position);
  // The position must be stored before the move below, which reads it.
  absolutePositionByDirection(textValue(object, "direction"), relative);
  closeBTNCanMove_ = equalsIgnoreCase(textValue(object, "canMove"), "y");
  moveCloseButtonToOriginalPostion();
}

void VmrWebViewController::absolutePositionByDirection(const std::string& direction,
                                                       const std::optional<std::string>& relativePosition) {
  closeBTNOriginalPosition_ = VmrPageLayout::absolutePositionByDirection(
      direction, relativePosition, viewIfLoaded() ? viewIfLoaded()->frame().width() : 0);
}

void VmrWebViewController::animateCloseButtonTo(const Rect& frame) {
  // The closure holds the button itself, so the animation does not depend on the controller living
  // on.
  auto button = closeBTN_;
  platform::ui::ViewAnimation::animateWithDuration(kMoveDuration, [button, frame] { button->setFrame(frame); });
}

void VmrWebViewController::moveCloseButtonToOriginalPostion() {
  VMR_LOG("移动关闭按钮。。。。");
  if (!closeBTN_) return;
  if (!closeBTNOriginalPosition_.empty()) {
    // Only x changes; y and size stay. With position "200" a button at x 10 moves to 200, and one
    // already at 200 starts no animation.
    const double x = platform::value::doubleValue(closeBTNOriginalPosition_);
    if (closeBTN_->frame().x() != x) {
      Rect frame = closeBTN_->frame();
      frame.origin.x = x;
      animateCloseButtonTo(frame);
    }
    return;
  }
  const Rect defaultFrame = closeButtonDefaultFrame();
  if (closeBTN_->frame().x() != defaultFrame.x()) animateCloseButtonTo(defaultFrame);
}

void VmrWebViewController::moveCloseButtonToDefaultPostion() {
  if (!closeBTN_) return;
  // A given position is compared in place of the button's present x. With a default x of 280,
  // position "280" means no move, while "200" animates to the default.
  const double compared = closeBTNOriginalPosition_.empty() ? closeBTN_->frame().x()
                                                            : platform::value::doubleValue(closeBTNOriginalPosition_);
  const Rect defaultFrame = closeButtonDefaultFrame();
  if (defaultFrame.x() != compared) animateCloseButtonTo(defaultFrame);
}

void VmrWebViewController::scrollViewDidScroll(platform::ui::ScrollView& scrollView) {
  if (!closeBTNCanMove_) return;
  const double offset = scrollView.contentOffset().y;
  // Offsets between 0 and 43 leave the button where it is: at 20 nothing happens, at 43 it goes to
  // the default place, and back at 0 it returns to the given one.
  if (offset >= kScrollAwayOffset)
    moveCloseButtonToDefaultPostion();
  else if (offset <= 0)
    moveCloseButtonToOriginalPostion();
}
