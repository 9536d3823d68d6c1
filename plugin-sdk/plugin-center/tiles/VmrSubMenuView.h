#pragma once
// The one sub-plug-in menu of the panel: a small panel that slides out of a
// parent tile's edge (below it when the panel is laid out from the top, above
// it otherwise, a gap G away) with one entry per child (its alias, the first
// 6 characters of a longer one) and each child's message count "( n )",
// over a cut and blurred copy of the tile's background picture in the tile's
// colour. Choosing an entry highlights it for 0.1 s, hides the menu at once
// and hands the child's id to the tile. The menu lives in VmrGlobalVar
// menuView, sits in the panel's main scroll view and belongs to one tile at
// a time; it opens in 0.2 s (entries 0.5 s) and closes animated (and is then
// destroyed) or at once (and stays, invisible).
//
// Deviations, where the plain rules would misbehave:
// - The delegate is held weakly, like the tile: a tile destroyed within the
//   0.1 s choice delay gets no call, and a destroyed menu's delayed choice is
//   cancelled.
// - Aliases are cut at whole characters (VmrTextCut).
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuViewDelegate.h"

class VmrPluginView;

class VmrSubMenuView : public platform::ui::View {
 public:
  static constexpr long kEntryTag = 914;

  // The shared menu; made (frame (0, 0, P, 0), alpha 0) when there is none.
  static std::shared_ptr<VmrSubMenuView> menuView();
  // When the shared menu exists and is not animating: the delegate, then the tile.
  static void setPluginView(const std::shared_ptr<VmrPluginView>& pluginView,
                            const std::shared_ptr<VmrSubMenuViewDelegate>& delegate);
  static void menuViewEnter(bool animated);
  static void menuViewExitAndDestory(bool animated);

  explicit VmrSubMenuView(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrSubMenuView() override;

  // When not animating: attaches to the tile and builds the entries.
  void setPluginView(const std::shared_ptr<VmrPluginView>& pluginView);
  void renewMenuViewBgImage();
  void resetMsgCount();
  void nameBtnClick(platform::ui::Button& button);
  platform::ui::Rect getNameBtnFrameWithTag(long tag) const;

  std::shared_ptr<VmrPluginView> pluginView() const { return pluginView_.lock(); }
  std::shared_ptr<VmrSubMenuViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VmrSubMenuViewDelegate>& delegate) { delegate_ = delegate; }
  bool isAnimationing() const { return isAnimationing_; }
  int directionType() const { return directionType_; }
  platform::ui::Point position() const { return position_; }
  const std::vector<std::string>& menuArray() const { return menuArray_; }
  double singleLineHeight() const { return singleLineHeight_; }
  double fontSize() const { return fontSize_; }
  double leftAndRightEgdeWidth() const { return leftAndRightEgdeWidth_; }
  const std::shared_ptr<platform::ui::ImageView>& gaussianImageView() const { return gaussianImageView_; }
  // The panel's open frame in the main scroll view.
  const platform::ui::Rect& gaussianImageViewEndFrameBaseMenuSuperView() const { return openFrameInSuperview_; }
  std::vector<std::shared_ptr<platform::ui::Button>> entryButtons() const;
  // The panel width G + 2L.
  static double viewWidthForGaussianImageViewFrame();

 private:
  void initMenuData();
  void getMenuViewPositionAndDirection();
  void calculateEndFrame();
  void addSelfToSuperView();
  void initBGGaussianImageView();
  void initWithNameBtns();
  void createMenuNameUI(std::size_t index);
  void observeTile();
  platform::ui::Rect panelStartFrame() const;
  double closedEntryY() const;
  void showOpenState();
  void showClosedState();
  void enter(bool animated);
  void exit(bool animated);
  void removeSelectViewWhenMenuViewExit(long tag);

  std::weak_ptr<VmrPluginView> pluginView_;
  std::weak_ptr<VmrSubMenuViewDelegate> delegate_;
  bool isAnimationing_ = false;
  int directionType_ = 0;
  platform::ui::Point position_;
  std::vector<std::string> menuArray_;
  std::vector<std::string> childIds_;
  double singleLineHeight_ = 45;
  double fontSize_ = 19;
  double leftAndRightEgdeWidth_ = 33;
  std::shared_ptr<platform::ui::ImageView> gaussianImageView_;
  platform::ui::Rect openFrameInSuperview_;
  platform::ui::Rect openFrameInMenu_;
  std::weak_ptr<platform::ui::View> menuSuperView_;  // the panel's root scroll view
  std::shared_ptr<platform::NotificationCenter::Token> pictureObserver_;
  std::shared_ptr<platform::NotificationCenter::Token> contentObserver_;
};
