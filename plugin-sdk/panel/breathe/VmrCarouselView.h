#pragma once
// The breathe bar's one-line ticker. Its list is, in order: the newest
// unread, undisplayed message of the message center (only while the
// message-center switch is "Y", ignoring case), then the operation messages
// published in VmrGlobalVar blueOperationMsgArr; with neither, the one
// built-in text. Each entry is {"message"} with, for operation messages,
// "url".
//
// loadMessage rebuilds the list and shows the entry at the current index
// (clamped to the last; a reload does not reset it). startCarouse schedules
// one repeating 5 s timer in the common modes (a second start keeps it);
// each tick advances the index (wrapping) and slides the next text in from
// below in 0.3 s; with fewer than two entries a tick shows the current one
// and stops. getMessageURL answers the current entry's "url" (or ""), and
// for the unread message at position 0 the message-center page address
// (user default "VelmoraMsgCenterUrl"). Whether position 0 is the unread
// message is decided anew by every rebuild, also when the switch is off.
//
// Creating it publishes the stored operation messages first
// (VmrCarouseMsgManager loadLocalDataToGlobalVar). Log lines carry counts,
// never message texts. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {
class Timer;
}

class VmrCarouselView : public platform::ui::View {
 public:
  static constexpr double kInterval = 5.0;
  static constexpr double kSlideDuration = 0.3;
  static constexpr double kLabelHeight = 30;
  static constexpr const char* kDefaultMessage = "塔维综合金融即将陆续接入";
  static constexpr const char* kMsgCenterUrlKey = "VelmoraMsgCenterUrl";

  enum class CarouseState : int { Stopped = 0, Running = 1 };

  static std::shared_ptr<VmrCarouselView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrCarouselView(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrCarouselView() override;

  void loadMessage();
  void startCarouse();
  void stopCarouse();
  std::string getMessageURL() const;
  std::uint32_t currentMessageIndex() const { return currentMessageIndex_; }

  const platform::Json& carouseMessageArray() const { return carouseMessageArray_; }
  CarouseState carouseState() const { return carouseState_; }
  bool hasUnReadMsg() const { return hasUnReadMsg_; }
  const std::shared_ptr<platform::ui::Label>& currentMessageLabel() const { return currentMessageLabel_; }
  const std::shared_ptr<platform::ui::Label>& nextMessageLabel() const { return nextMessageLabel_; }
  const std::shared_ptr<platform::Timer>& animationTimer() const { return animationTimer_; }

 private:
  void defaultConfig();
  void initCarouseLabel();
  void loadUnreadMessage();
  void loadIndexMessage();
  void startCarouseAnimation();
  void doCarouseAnimation();
  std::shared_ptr<platform::ui::Label> makeLabel(double y);

  platform::Json carouseMessageArray_ = platform::Json::array();
  std::uint32_t currentMessageIndex_ = 0;
  CarouseState carouseState_ = CarouseState::Stopped;
  bool hasUnReadMsg_ = false;
  std::shared_ptr<platform::ui::Label> currentMessageLabel_;
  std::shared_ptr<platform::ui::Label> nextMessageLabel_;
  std::shared_ptr<platform::Timer> animationTimer_;
  platform::ui::Color messageFontColor_ = platform::ui::Color::white();
  double messageFontSize_ = 15;
};
