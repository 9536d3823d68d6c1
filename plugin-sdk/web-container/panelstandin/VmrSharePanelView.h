#pragma once
// The panel's share panel in the least form the share commands need: over
// the key window a dimmed cover and a white sheet with one button per share
// target the host allows (ShareInfo shareItem, in order: "微信", "朋友圈",
// "QQ", "QQ空间", "汇林通", "微博", "复制链接" for codes 0 to 6; tag code +
// 2000), enabled when the share facade can share to it (code 4 never, copy
// link always), and a close button. A tap shares the content of VmrGlobalVar
// shareInfoModel: through the host's share delegate when the host handles
// shares (except copy link), else through the share facade; copy link copies
// the link. After a share that succeeded the panel reports the target's text
// ("WeChat", "TimeLine", "QQ", "QZone", "Weibo", "To:Copy"; "error" for 4)
// to its success block; then, and after the close button or a tap on the
// cover, it removes itself. No sheet animation, no statistics. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class KVInterface_Share;
namespace platform::ui {
class Button;
}

class VmrSharePanelView : public platform::ui::View {
 public:
  static constexpr long kButtonTagBase = 2000;
  static constexpr double kSheetHeight = 184;
  using Succeeded = std::function<void(const std::string& shareType)>;

  // Reads the host's targets and the share content.
  static std::shared_ptr<VmrSharePanelView> create();

  void setSucceeded(Succeeded succeeded) { succeeded_ = std::move(succeeded); }
  // Adds the buttons and shows the panel over its window.
  void showSharePanel();
  void hideSharePanel();

  // The user's part.
  void shareButtonClick(int code);
  void closeBtnClick();

  const std::vector<int>& shareItemArray() const { return shareItemArray_; }
  // The button of a target (nullptr when the host did not allow it).
  std::shared_ptr<platform::ui::Button> shareButton(int code) const;
  // The page's text of a target; "" for copy link, "error" for others.
  static std::string talkingDataStatus(int code);
  // The button title of a target ("" for unknown codes).
  static std::string title(int code);

  explicit VmrSharePanelView(const platform::ui::Rect& frame);

 private:
  bool share(int code);

  std::vector<int> shareItemArray_;
  std::shared_ptr<KVInterface_Share> shareManage_;
  std::shared_ptr<platform::ui::View> panelCoverView_;
  std::shared_ptr<platform::ui::View> panelBGView_;
  std::vector<std::shared_ptr<platform::ui::Button>> buttons_;
  Succeeded succeeded_;
};
