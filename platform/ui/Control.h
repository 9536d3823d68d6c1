#pragma once
// Controls: target-action per event, and the enabled, selected and
// highlighted states. A touch is inside when the control's pointInside says so.
#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

namespace control_event {
inline constexpr unsigned kTouchDown = 1 << 0;
inline constexpr unsigned kTouchDownRepeat = 1 << 1;
inline constexpr unsigned kTouchDragInside = 1 << 2;
inline constexpr unsigned kTouchDragOutside = 1 << 3;
inline constexpr unsigned kTouchDragEnter = 1 << 4;
inline constexpr unsigned kTouchDragExit = 1 << 5;
inline constexpr unsigned kTouchUpInside = 1 << 6;
inline constexpr unsigned kTouchUpOutside = 1 << 7;
inline constexpr unsigned kTouchCancel = 1 << 8;
inline constexpr unsigned kValueChanged = 1 << 12;
inline constexpr unsigned kEditingDidBegin = 1 << 16;
inline constexpr unsigned kEditingChanged = 1 << 17;
inline constexpr unsigned kEditingDidEnd = 1 << 18;
inline constexpr unsigned kEditingDidEndOnExit = 1 << 19;
inline constexpr unsigned kAllTouchEvents = 0x0FFF;
inline constexpr unsigned kAllEditingEvents = 0x000F0000;
inline constexpr unsigned kAllEvents = 0xFFFFFFFF;
}  // namespace control_event

namespace control_state {
inline constexpr unsigned kNormal = 0;
inline constexpr unsigned kHighlighted = 1 << 0;
inline constexpr unsigned kDisabled = 1 << 1;
inline constexpr unsigned kSelected = 1 << 2;
}  // namespace control_state

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;

  explicit Control(const Rect& frame = {});

  // Actions run in the order they were added. `target` identifies them for removal.
  void addTarget(const void* target, Action action, unsigned events);
  // A null target removes the actions of every target for those events.
  void removeTarget(const void* target, unsigned events = control_event::kAllEvents);
  size_t actionCount(unsigned events) const;
  void sendActionsForControlEvents(unsigned events);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool e);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h);
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }
  ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
  }
  ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
  }

  // Tracking hooks, as on the platform; `touch` in this control's terms.
  virtual bool beginTrackingWithTouch(const Touch& touch, const Event* event);
  virtual bool continueTrackingWithTouch(const Touch& touch, const Event* event);
  virtual void endTrackingWithTouch(const Touch* touch, const Event* event);
  virtual void cancelTrackingWithEvent(const Event* event);

  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;
  std::shared_ptr<View> hitTest(Point point, const Event* event) override;
  // A control keeps its own single taps from the tap recognisers of its ancestors.
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 protected:
  virtual void stateDidChange() { setNeedsLayout(); }

 private:
  struct Target {
    const void* target;
    Action action;
    unsigned events;
  };
  std::vector<Target> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  std::uint64_t trackedTouch_ = 0;
  ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace platform::ui
