#pragma once
// The round download button an app card pops up: a white circle of the
// button size with "下载" over the app's size text, both black and centred.
// A size that is no non-empty text shows an empty line. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class VmrDownloadButton : public platform::ui::Button {
 public:
  static constexpr const char* kTitle = "下载";

  // A button of the button size at (0, 0) holding the size text.
  static std::shared_ptr<VmrDownloadButton> initWithAppSize(const std::string& appSize);
  explicit VmrDownloadButton(const platform::ui::Rect& frame)
      : Button(platform::ui::ButtonType::Custom, frame) {}

  const std::string& AppSizeStr() const { return appSizeStr_; }
  const std::shared_ptr<platform::ui::Label>& downloadTitleLabel() const { return titleLabel_; }
  const std::shared_ptr<platform::ui::Label>& sizeLabel() const { return sizeLabel_; }

 private:
  void initDownloadBtnUI();

  std::string appSizeStr_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::Label> sizeLabel_;
};
