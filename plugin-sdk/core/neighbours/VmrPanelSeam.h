#pragma once
// What the layers below the panel call of it: for the SDK core and the web
// container, the panel's root scroll view inside the SDK's root view, the
// shared loading view with its tap game, the personal-center user
// information, the carousel messages, the crop screen and the picture tools
// of the crop flow, and the share panel; for the plug-in center's tiles, tile
// list and app centre, which the panel shows, the root scroll view with its
// animation manager, its left screen and the new-tile guides.
//
// The panel installs its implementation (VmrPanelServices::install); until
// then the default acts as an empty system: nothing shows, nothing is
// requested, no call-back. Called on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Image;
class ScrollView;
class View;
class ViewController;
}  // namespace platform::ui
class VmrCropViewControllerDelegate;

class VmrPanelSeam {
 public:
  VmrPanelSeam() = default;
  virtual ~VmrPanelSeam() = default;

  // The installed panel (the empty default when none is).
  static std::shared_ptr<VmrPanelSeam> shared();
  // nullptr puts the empty default back.
  static void install(std::shared_ptr<VmrPanelSeam> panel);

  // ---- the panel's root scroll view (VmrMainScrollView)
  // Makes the scroll view that fills the SDK's root view. Until the panel
  // brings its own, a plain, empty scroll view: never scrolling, without a
  // breathe bar, and the home page and animations do nothing.
  virtual std::shared_ptr<platform::ui::View> createMainScrollView(const platform::ui::Rect& frame);
  virtual bool isScrolling(platform::ui::View& mainScrollView) {
    (void)mainScrollView;
    return false;
  }
  virtual void scrollToVelmoraHomePage(platform::ui::View& mainScrollView) { (void)mainScrollView; }
  // The scroll view shows the breathe bar (breathView).
  virtual bool hasBreathView(platform::ui::View& mainScrollView) {
    (void)mainScrollView;
    return false;
  }
  // The scroll view shows its left screen (isShowLeftView).
  virtual bool isShowLeftView(platform::ui::View& mainScrollView) {
    (void)mainScrollView;
    return false;
  }
  // Whether the panel keeps a touch at `point`, in the scroll view's
  // coordinates (shouldLoseClickAtPointInside); by default the points inside
  // the scroll view.
  virtual bool shouldLoseClickAtPointInside(platform::ui::View& mainScrollView, platform::ui::Point point);
  virtual void animationUp(platform::ui::View& mainScrollView) { (void)mainScrollView; }
  virtual void animationDown(platform::ui::View& mainScrollView) { (void)mainScrollView; }

  // ---- for the plug-in center's views: the root scroll view (VmrGlobalVar
  // mainScrollView) and what it holds; none by default.
  virtual std::shared_ptr<platform::ui::ScrollView> mainScrollView() { return nullptr; }
  // The root's tile list (VmrMainScrollView pluginListView).
  virtual std::shared_ptr<platform::ui::View> pluginListView() { return nullptr; }
  // The root's left screen plays its back animation (VmrLeftView leftviewBackAnimation).
  virtual void leftViewBackAnimation() {}
  // The animation manager's operations (VmrAnimationManager), by their names.
  virtual void rightViewWillBeginDragging(platform::ui::Point offset) { (void)offset; }
  virtual void rightViewDidScroll(platform::ui::Point offset) { (void)offset; }
  virtual void rightViewBeginOrEndDecelerating(platform::ui::Point offset) { (void)offset; }
  virtual void showMainViewLeftDistance(platform::ui::Point offset) { (void)offset; }
  virtual void showLeftTailAndRedPointAnimation() {}
  virtual void resetCoverFlowViewWhenFoldAnimationStart() {}
  virtual void foldMiddleViewWhenLeftViewVisiable() {}
  virtual void bounceAnimation() {}
  virtual bool hasMessage() { return false; }
  // The guides: the centre page's guide types
  // (VmrGuideAnimationServer getCenterPageyGuideAnimationTypes), the new-tile
  // guide's condition and its pick among the tiles in sight
  // (VmrNewPluginGuideAnimationManager), and a tile's shake
  // (VmrNewPluginGuideAnimationView doGuideAnimationWithPluginView).
  virtual std::optional<std::vector<int>> centerPageGuideAnimationTypes() { return std::nullopt; }
  virtual bool pluginGuideAnimationCondition() { return false; }
  virtual void queryCurrentAnimationView(const platform::Json& tilesInSight) { (void)tilesInSight; }
  virtual void doGuideAnimationWithPluginView(const std::shared_ptr<platform::ui::View>& pluginView) {
    (void)pluginView;
  }

  // ---- the shared loading view (VmrLoadingGameView)
  virtual void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton) {
    (void)view, (void)haveCloseButton;
  }
  virtual void hideLoadingGameView() {}
  virtual void clearLoadingGameObjects() {}
  virtual void showNetworkTimeoutFloatView() {}
  // The shared loading view (VmrGlobalVar loadingGameView) as a view, while
  // there is one; none by default.
  virtual std::shared_ptr<platform::ui::View> sharedLoadingGameView() { return nullptr; }
  // Tells the shared loading view, when there is one, that its page loaded
  // (setIsLoadingComplete YES).
  virtual void setLoadingGameViewComplete() {}
  // A content loading view of `frame` over one page (VmrLoadingGameView
  // initWithFrame): the spinner with `content`, or the tap game when
  // isNeedEnterGame; `closed` runs when the user closes it in its spinner
  // state. None by default.
  virtual std::shared_ptr<platform::ui::View> contentLoadingView(const platform::ui::Rect& frame,
                                                                 const std::string& content, bool isNeedEnterGame,
                                                                 std::function<void()> closed) {
    (void)frame, (void)content, (void)isNeedEnterGame, (void)closed;
    return nullptr;
  }

  // ---- data of the panel
  // The personal-center user information, when a ticket and secret are held
  // (VmrPersonalCenterGetRUQUserInfo requestUserInfo). By default it runs the
  // requester the personal centre registered (none: nothing is requested),
  // so any installed panel reaches it.
  virtual void requestUserInfo();
  // nullptr removes it; the process start-over does too.
  static void setUserInfoRequester(std::function<void()> requester);
  // The carousel messages under their own throttle (VmrCarouseMsgManager
  // loadData). By default it runs the loader the breathe bar registered
  // (none: nothing is requested).
  virtual void loadCarouselMessages();
  // nullptr removes it; the process start-over does too.
  static void setCarouselMessagesLoader(std::function<void()> loader);

  // ---- the picture tools of the crop flow (VmrImageCropTools)
  // The same picture redrawn upright; the default gives it back unchanged.
  virtual std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image) {
    return image;
  }
  virtual void uploadImage(const std::shared_ptr<platform::ui::Image>& image) { (void)image; }
  virtual void commitErrorMessageToH5(const std::string& message) { (void)message; }
  // The crop screen (VmrCropViewController) for `image` with a crop frame of
  // width x height points, telling `delegate`; the caller presents it. None
  // by default.
  virtual std::shared_ptr<platform::ui::ViewController> cropViewController(
      std::weak_ptr<VmrCropViewControllerDelegate> delegate, const std::shared_ptr<platform::ui::Image>& image,
      double width, double height) {
    (void)delegate, (void)image, (void)width, (void)height;
    return nullptr;
  }

  // ---- the share panel (VmrSharePanelView)
  // Shows the share panel over the key window for the content in VmrGlobalVar
  // shareInfoModel and the host's share targets. After a share that
  // succeeded it calls `succeeded` with the target's text ("WeChat",
  // "TimeLine", "QQ", "QZone", "Weibo", "To:Copy") and closes; a failed or
  // cancelled share calls nothing. The default shows nothing.
  using ShareSucceeded = std::function<void(const std::string& shareType)>;
  virtual void showSharePanel(ShareSucceeded succeeded) { (void)succeeded; }
};
