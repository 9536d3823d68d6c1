#include "plugin-sdk/message-center/views/VmrMessageListLockedBar.h"

#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

using namespace platform::ui;

std::shared_ptr<VmrMessageListLockedBar> VmrMessageListLockedBar::initWithFrame(const Rect& frame) {
  auto bar = std::make_shared<VmrMessageListLockedBar>(frame);
  bar->setUserInteractionEnabled(true);
  bar->drawLockedBarUI();
  bar->createButton();
  return bar;
}

void VmrMessageListLockedBar::drawLockedBarUI() {
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  setBackgroundColor(Color::rgb255(222, 64, 122));
  const double barHeight = frame().height();
  const double iconHeight = screen.messageListLockedBarIconHeight();
  lockedImage_ = ImageView::initWithFrame(Rect(screen.messageListLockedBarLeftGap(), (barHeight - iconHeight) / 2,
                                               screen.messageListLockedBarIconWidth(), iconHeight));
  addSubview(lockedImage_);
  std::weak_ptr<ImageView> weakIcon = lockedImage_;
  VmrTools::imageFromBundle("VmrMessageListLock", [weakIcon](std::shared_ptr<Image> image) {
    if (auto icon = weakIcon.lock()) icon->setImage(std::move(image));
  });

  const double fontSize = screen.messageListLockedBarFontSize();
  const Rect icon = lockedImage_->frame();
  const double x = icon.x() + icon.width() + screen.messageListLockedBarIconLabelGap();
  lockedInfoLabel_ = Label::initWithFrame(Rect(x, (barHeight - fontSize) / 2, frame().width() - x, fontSize));
  lockedInfoLabel_->setFont(Font::systemFontOfSize(fontSize));
  lockedInfoLabel_->setTextColor(Color::white());
  addSubview(lockedInfoLabel_);
}

void VmrMessageListLockedBar::createButton() {
  button_ = Button::buttonWithType(ButtonType::Custom);
  button_->setFrame(frame());
  button_->setBackgroundColor(Color::clear());
  std::weak_ptr<VmrMessageListLockedBar> weak = std::static_pointer_cast<VmrMessageListLockedBar>(shared_from_this());
  button_->addTarget(this, [weak](Control&) {
    if (auto bar = weak.lock()) bar->lockedBarButtonClicked();
  }, control_event::kTouchUpInside);
  addSubview(button_);
}

void VmrMessageListLockedBar::configLockedBarInfo(long count) {
  lockedInfoLabel_->setText(std::to_string(count) + "条交易信息已加密，请点击解锁");
}

void VmrMessageListLockedBar::lockedBarButtonClicked() {
  if (auto d = delegate()) d->messageListLockedBarClicked();
  VMR_LOG("解锁条点击");
}
