#pragma once
// One target of the share panel: a square icon with the target's name
// underneath. The label's height and font size follow the main screen's
// width (20 and 12 on 320 points, 23 and 14 on 375, else 26 and 16); the
// label lies at y = the button's width, as wide as the button, so the
// creator makes the button as high as its width plus the label. The icon
// and the disabled icon are images of the SDK's bundle, set when they have
// loaded; the title stays black in every state. The button only draws: its
// taps are the creator's. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"

class VmrShareItemButton : public platform::ui::Button {
 public:
  struct LabelMetrics {
    double height;
    double fontSize;
  };
  // The label's metrics for the main screen's width.
  static LabelMetrics labelMetrics();

  static std::shared_ptr<VmrShareItemButton> initWithFrame(const platform::ui::Rect& frame, const std::string& withTitle,
                                                           const std::string& withImage,
                                                           const std::string& andDisableImage);

  const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }

  explicit VmrShareItemButton(const platform::ui::Rect& frame);

 private:
  std::shared_ptr<platform::ui::Label> nameLabel_;
};
