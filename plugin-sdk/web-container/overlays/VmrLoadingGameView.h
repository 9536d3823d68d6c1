#pragma once
// The loading view over a plug-in page, in the least form the web container
// needs until the panel brings the full one (spinner animation and tap game):
// a light translucent sheet with an optional tip text, a close button and,
// after a load time-out, the retry bar "网速不给力 点击重试".
//
// Two kinds: the shared view, at most one in the process, kept as
// loadingGameView of VmrGlobalVar and driven only by the class operations
// (the container shows it while a page loads); and content views that the
// container makes, keeps and removes itself (a page's own loading request).
// Without the game the view never leaves its loading state, so hiding the
// shared view removes it at once. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

class VmrLoadingGameView : public platform::ui::View {
 public:
  static constexpr long kCloseButtonTag = 13223;
  static constexpr const char* kTimeoutTitle = "网速不给力 点击重试";

  // ---- the shared view
  // Hides the open page's close button; when no shared view exists, makes
  // one with the view's size over it (with a close button when asked) and
  // records it in VmrGlobalVar.
  static void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton);
  // Once per shared view: the page is done, the view goes.
  static void hideLoadingGameView();
  // Once per shared view: the retry bar; its tap reloads the open page.
  static void showNetworkTimeoutFloatView();
  // Removes the shared view and gives the open page its close button back
  // unless the page hid it.
  static void clearLoadingGameObjects();

  // ---- content views
  static std::shared_ptr<VmrLoadingGameView> initWithFrame(const platform::ui::Rect& frame, const std::string& content,
                                                          bool isNeedEnterGame);
  // Called when the user closes a content view.
  void setHiddenLoadingViewBlock(std::function<void()> block) { hiddenLoadingViewBlock_ = std::move(block); }

  bool isLoadingComplete() const { return isLoadingComplete_; }
  void setIsLoadingComplete(bool complete) { isLoadingComplete_ = complete; }
  bool isHiddenCalled() const { return isHiddenCalled_; }
  bool isNeedEnterGame() const { return isNeedEnterGame_; }
  bool exisitNetworkTimeoutButton() const { return exisitNetworkTimeoutButton_; }
  const std::string& pluginId() const { return pluginId_; }
  const std::string& tipsContent() const { return tipsContent_; }
  const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<platform::ui::Button>& networkTimeoutButton() const { return networkTimeoutButton_; }
  const std::shared_ptr<platform::ui::Label>& contentTipsLabel() const { return contentTipsLabel_; }

  // The close actions of the two kinds, and the retry.
  void closeButtonClicked();
  void hiddenLoadingView();
  void networkTimeoutBtnClicked();

  explicit VmrLoadingGameView(const platform::ui::Rect& frame);

 private:
  void createCloseButton(std::function<void()> action);
  void createContentTipsLabel();
  // Closes the open page (host delegate first), or removes the shared view.
  static void closeWebviewController();

  bool isLoadingComplete_ = false;
  bool isHiddenCalled_ = false;
  bool isNeedEnterGame_ = false;
  bool exisitNetworkTimeoutButton_ = false;
  std::string pluginId_;
  std::string tipsContent_;
  std::function<void()> hiddenLoadingViewBlock_;
  std::shared_ptr<platform::ui::Button> closeButton_;
  std::shared_ptr<platform::ui::Button> networkTimeoutButton_;
  std::shared_ptr<platform::ui::Label> contentTipsLabel_;
};
