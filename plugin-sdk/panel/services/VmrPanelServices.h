#pragma once
// What the panel offers the SDK core and the web container behind the
// panel's seam: its root scroll view (VmrMainScrollView, with the host's
// operations on it), the shared loading view with its tap game and the
// content loading views over pages (VmrLoadingGameView), and
// (VmrPanelServicesPictures.cpp) the crop screen (VmrCropViewController),
// the picture tools (VmrImageCropTools) and the share panel
// (VmrSharePanelView), and (VmrPanelServicesTiles.cpp) what the plug-in
// center's views call of the root scroll view, its animation manager, its left
// screen and the guides. The data requests keep the seam's own way (the
// requesters the personal centre and the breathe bar register). Main thread.
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

class VmrPanelServices : public VmrPanelSeam {
 public:
  // Installs the panel's services behind the seam; the application's
  // start-up calls it once, tests that drive the panel's parts in their set-up.
  static void install();

  std::shared_ptr<platform::ui::View> createMainScrollView(const platform::ui::Rect& frame) override;
  bool isScrolling(platform::ui::View& mainScrollView) override;
  void scrollToVelmoraHomePage(platform::ui::View& mainScrollView) override;
  bool hasBreathView(platform::ui::View& mainScrollView) override;
  bool isShowLeftView(platform::ui::View& mainScrollView) override;
  bool shouldLoseClickAtPointInside(platform::ui::View& mainScrollView, platform::ui::Point point) override;
  void animationUp(platform::ui::View& mainScrollView) override;
  void animationDown(platform::ui::View& mainScrollView) override;

  std::shared_ptr<platform::ui::ScrollView> mainScrollView() override;
  std::shared_ptr<platform::ui::View> pluginListView() override;
  void leftViewBackAnimation() override;
  void rightViewWillBeginDragging(platform::ui::Point offset) override;
  void rightViewDidScroll(platform::ui::Point offset) override;
  void rightViewBeginOrEndDecelerating(platform::ui::Point offset) override;
  void showMainViewLeftDistance(platform::ui::Point offset) override;
  void showLeftTailAndRedPointAnimation() override;
  void resetCoverFlowViewWhenFoldAnimationStart() override;
  void foldMiddleViewWhenLeftViewVisiable() override;
  void bounceAnimation() override;
  bool hasMessage() override;
  std::optional<std::vector<int>> centerPageGuideAnimationTypes() override;
  bool pluginGuideAnimationCondition() override;
  void queryCurrentAnimationView(const platform::Json& tilesInSight) override;
  void doGuideAnimationWithPluginView(const std::shared_ptr<platform::ui::View>& pluginView) override;

  void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton) override;
  void hideLoadingGameView() override;
  void clearLoadingGameObjects() override;
  void showNetworkTimeoutFloatView() override;
  std::shared_ptr<platform::ui::View> sharedLoadingGameView() override;
  void setLoadingGameViewComplete() override;
  std::shared_ptr<platform::ui::View> contentLoadingView(const platform::ui::Rect& frame, const std::string& content,
                                                         bool isNeedEnterGame, std::function<void()> closed) override;

  std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image) override;
  void uploadImage(const std::shared_ptr<platform::ui::Image>& image) override;
  void commitErrorMessageToH5(const std::string& message) override;
  std::shared_ptr<platform::ui::ViewController> cropViewController(std::weak_ptr<VmrCropViewControllerDelegate> delegate,
                                                                   const std::shared_ptr<platform::ui::Image>& image,
                                                                   double width, double height) override;
  void showSharePanel(ShareSucceeded succeeded) override;
};
