#pragma once
// The panel under the camera picture that shows the liveness action to
// perform: the action's picture playing its frames, a one-line instruction
// and, with the countdown option, a countdown ring. A new action rolls in
// from the right (pane B) as the old one rolls out to the left (pane A),
// over 0.3 s; the first one after a reset shows in place. Before detection
// starts the panel carries the prompt "请正对摄像头". Main thread.
#include <memory>
#include <string>
#include <vector>

#include "face-check/views/JQCircularRing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

class JQBottomView : public platform::ui::View {
 public:
  static constexpr const char* kPrompt = "请正对摄像头";
  static constexpr double kRollSeconds = 0.3;

  static std::shared_ptr<JQBottomView> create() { return std::make_shared<JQBottomView>(); }
  void initWithTheCountDown(bool countDown, bool faceConter);

  void showPromtpView();
  void closePromtpView();
  void recovery();
  void willChangeAnimation(long type, float seconds);
  void stopRollAnimation();

  // The action's frames (picture names) and instruction; none and "" for other types.
  static std::vector<std::string> framesForAction(long type);
  static std::string instructionForAction(long type);

  bool countDown() const { return countDown_; }
  bool faceConter() const { return faceConter_; }
  const std::shared_ptr<platform::ui::ImageView>& imageViewA() const { return imageViewA_; }
  const std::shared_ptr<platform::ui::ImageView>& imageViewB() const { return imageViewB_; }
  const std::shared_ptr<platform::ui::ImageView>& imageA() const { return imageA_; }
  const std::shared_ptr<platform::ui::ImageView>& imageB() const { return imageB_; }
  const std::shared_ptr<platform::ui::Label>& messageLabelA() const { return messageLabelA_; }
  const std::shared_ptr<platform::ui::Label>& messageLabelB() const { return messageLabelB_; }
  const std::shared_ptr<JQCircularRing>& rightRingA() const { return rightRingA_; }
  const std::shared_ptr<JQCircularRing>& rightRingB() const { return rightRingB_; }
  const std::shared_ptr<platform::ui::View>& imageBackGround() const { return imageBackGround_; }
  // The name of the picture pane A shows still (after a stopped roll).
  const std::string& restingPicture() const { return restingPicture_; }

 private:
  void installRestingConstraints();
  std::shared_ptr<View> self() { return std::static_pointer_cast<View>(shared_from_this()); }

  bool countDown_ = false;
  bool faceConter_ = false;
  bool isFirst_ = true;
  bool stopAnimaiton_ = false;
  std::shared_ptr<platform::ui::ImageView> imageViewA_, imageViewB_, imageA_, imageB_;
  std::shared_ptr<platform::ui::Label> messageLabelA_, messageLabelB_;
  std::shared_ptr<JQCircularRing> rightRingA_, rightRingB_;
  std::shared_ptr<platform::ui::View> imageBackGround_;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> resting_;
  std::string restingPicture_;
};
