#pragma once
// The phone's mass-signature screen: the signer traces the commitment's
// characters one at a time on a pad lying over a large grey model of the
// current character; 0.9 s after the signer stops writing the character is
// captured into the strip of characters written so far, and the next one
// becomes current. Confirm with exactly as many characters as the commitment
// has composes and stores the picture (MutiSignViewController); cancel, and
// the end of confirm, close the screen ("REMOVEVIEW").
//
// The current position always lies within the commitment (0 to L - 1): the
// strip reporting a position at or after the end makes the last character
// current, delete at the first character stays there, and the step to the
// next character never passes the last. Main thread.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "signature/handwrite/mass-sign/CustomView.h"
#include "signature/handwrite/mass-sign/MutiSignViewController.h"
#include "signature/handwrite/sign/PainterView.h"

class MutiSignIphoneViewController : public MutiSignViewController, public CustomViewDelegate {
 public:
  static std::shared_ptr<MutiSignIphoneViewController> create() { return std::make_shared<MutiSignIphoneViewController>(); }
  ~MutiSignIphoneViewController() override;

  void initWithCommitment(const std::optional<std::string>& commitment) override;
  void viewDidLoad() override;

  void sendIndex(float index) override;
  // 1 when an alert was shown and nothing stored, 0 when the result was stored.
  int save();
  void cancel();
  void clearmulti();
  void clear();
  void cancel_all_sign();
  void showImage(const platform::Notification& notification);
  void notifyChange(const platform::Notification& notification);

  int currentIndex() const { return index_; }
  const std::shared_ptr<PainterView>& paintview() const { return paintview_; }
  const std::shared_ptr<CustomView>& myscrol() const { return myscrol_; }
  const std::shared_ptr<platform::ui::Button>& signFrameBtn() const { return signFrameBtn_; }
  const std::shared_ptr<platform::ui::Label>& lable() const { return lable_; }
  const std::shared_ptr<platform::ui::ImageView>& animatedView() const { return animatedView_; }
  double myWidth() const { return myWidth_; }
  double myHeight() const { return myHeight_; }

 private:
  void highlight(int from, int to);
  void showModel();
  int length() const { return static_cast<int>(characters_.size()); }

  int index_ = 0;
  double myWidth_ = 0, myHeight_ = 0;
  std::shared_ptr<PainterView> paintview_;
  std::shared_ptr<CustomView> myscrol_;
  std::shared_ptr<platform::ui::Button> signFrameBtn_, savebutton_, cancelButton_, clearButton_;
  std::shared_ptr<platform::ui::ImageView> animatedView_, backviewbackground_, signLogo_;
  std::shared_ptr<platform::ui::View> backview_, scrollFrame_;
  std::shared_ptr<platform::ui::Label> lable_, alertlabel_;
  std::shared_ptr<platform::ui::Image> viewImage_;
  int myOrientation_ = 0;
  bool closed_ = false;
};
