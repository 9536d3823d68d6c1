#pragma once
// The share panel a page's share request opens over the key window: a
// dimming cover and a white sheet that slides up from the bottom with one
// VmrShareItemButton per share target the host allows (ShareInfo shareItem,
// in order, four to a row; codes 0 to 6: "微信", "朋友圈", "QQ", "QQ空间",
// "汇林通", "微博", "复制链接"; tag code + 2000) and a close button.
//
// A button is enabled when the share facade can share to its target (code 4
// never, copy link always); without the Weibo kit's class ("WeiboSDK"), the
// Weibo button is enabled only when "sinaweibo://" can be opened and the
// host performs shares itself. A tap shares the content of VmrGlobalVar
// shareInfoModel: through the host's share delegate when the host handles
// shares (but never copy link), else through the facade; copy link puts the
// link on the pasteboard. After a share that succeeded the panel calls its
// success block with the target's text ("WeChat", "TimeLine", "QQ", "QZone",
// "Weibo", "To:Copy"; "error" for 4); a failed share, the close button and
// a tap on the cover call nothing. Every path slides the sheet away (0.2 s)
// and the panel then removes itself.
//
// The panel keeps a zero frame and takes every point, so the cover and the
// sheet get all touches of the window. The success block stands for the
// page's web view and callback names: the share command keeps the request
// it answers (the page that asked, in its reply form).
//
// Host target codes outside 0 to 6 get no button and take no place. Main
// thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class KVInterface_Share;
class VmrShareItemButton;
namespace platform::ui {
class Button;
}

class VmrSharePanelView : public platform::ui::View {
 public:
  static constexpr long kButtonTagBase = 2000;
  static constexpr int kCopyLink = 6;
  static constexpr double kAnimationDuration = 0.2;
  static constexpr double kCoverAlpha = 0.75;
  using Succeeded = std::function<void(const std::string& shareType)>;

  // The sizes chosen by the main screen's width.
  struct Metrics {
    double panelBGHeight;
    double borderWidth;
    double closeBtnWidth;
    double iconWidth;
    double topSpace;
    double buttonHeight;
    double buttonSpace;
  };
  static Metrics metricsForScreenWidth(double width);

  // Reads the host's targets and the share content; builds the cover, the
  // sheet (below the screen) and the close button.
  static std::shared_ptr<VmrSharePanelView> create();
  ~VmrSharePanelView() override;

  void setSucceeded(Succeeded succeeded) { succeeded_ = std::move(succeeded); }
  // Adds the target buttons and slides the sheet up.
  void showSharePanel();
  // Slides the sheet away; the panel then leaves its superview.
  void hideSharePanel();

  // The user's part: the button of `code` tapped (nothing for a target
  // without an enabled button), the close button, a tap on the cover.
  void shareButtonClick(int code);
  void closeBtnClick();
  void coverViewTap();

  bool pointInside(platform::ui::Point point, const platform::ui::Event* event) override;

  const std::vector<int>& shareItemArray() const { return shareItemArray_; }
  const Metrics& metrics() const { return metrics_; }
  const std::shared_ptr<platform::ui::View>& panelCoverView() const { return panelCoverView_; }
  const std::shared_ptr<platform::ui::View>& panelBGView() const { return panelBGView_; }
  const std::shared_ptr<platform::ui::Button>& closeBtn() const { return closeBtn_; }
  // The button of a target (nullptr when there is none).
  std::shared_ptr<VmrShareItemButton> shareButton(int code) const;

  // Title, image and disabled image of a target (empty for unknown codes).
  static std::vector<std::string> getItemInfoWithItenEnum(int code);
  // The statistics label of a target: "" for copy link, "error" for 4 and
  // unknown codes.
  static std::string talkingDataStatus(int code);

  VmrSharePanelView();

 private:
  void drawDefaultUI();
  void drawShareButton();
  bool isShareEnabled(int code) const;
  bool share(int code);
  // The width W and height Hs the panel lays out in.
  static platform::ui::Size screenArea();

  std::vector<int> shareItemArray_;
  Metrics metrics_{};
  std::shared_ptr<KVInterface_Share> shareManage_;
  std::shared_ptr<platform::ui::View> panelCoverView_;
  std::shared_ptr<platform::ui::View> panelBGView_;
  std::shared_ptr<platform::ui::Button> closeBtn_;
  std::vector<std::shared_ptr<VmrShareItemButton>> buttons_;
  Succeeded succeeded_;
};
