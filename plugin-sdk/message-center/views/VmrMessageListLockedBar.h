#pragma once
// The bar over the message list that counts the protected messages hidden
// while the login has timed out: RGB(222, 64, 122), a lock icon (the SDK
// bundle's "VmrMessageListLock", set when it arrives), the text
// "<count>条交易信息已加密，请点击解锁" and a clear button over the whole bar
// whose tap goes to the delegate. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "plugin-sdk/message-center/views/VmrMessageListLockedBarDelegate.h"

class VmrMessageListLockedBar : public platform::ui::View {
 public:
  static std::shared_ptr<VmrMessageListLockedBar> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMessageListLockedBar(const platform::ui::Rect& frame) : View(frame) {}

  void configLockedBarInfo(long count);
  void lockedBarButtonClicked();

  std::shared_ptr<VmrMessageListLockedBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VmrMessageListLockedBarDelegate>& d) { delegate_ = d; }
  const std::shared_ptr<platform::ui::ImageView>& lockedImage() const { return lockedImage_; }
  const std::shared_ptr<platform::ui::Label>& lockedInfoLabel() const { return lockedInfoLabel_; }
  const std::shared_ptr<platform::ui::Button>& button() const { return button_; }

 private:
  void drawLockedBarUI();
  void createButton();

  std::shared_ptr<platform::ui::ImageView> lockedImage_;
  std::shared_ptr<platform::ui::Label> lockedInfoLabel_;
  std::shared_ptr<platform::ui::Button> button_;
  std::weak_ptr<VmrMessageListLockedBarDelegate> delegate_;
};
