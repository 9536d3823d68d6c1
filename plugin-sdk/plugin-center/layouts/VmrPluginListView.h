#pragma once
// The tile page of the plug-in panel: one tile per top-level plug-in of the
// catalogue, split into those that start inside the first screen and the
// rest (a tile sticking out by more than its icon inset also gets a copy on
// the right page), shown as the cover flow (style 0) or the cover wall
// (style 1). With more than ten top-level plug-ins a switch button turns
// between the two (the visible tiles turn away and in, 0.2 s each) and the
// choice is kept under "VmrCoverStyleKeyOfUserDefault". A new catalogue
// rebuilds everything; the operation tile stands first while its show window
// lasts and the list rebuilds once when the window ends or a new package
// comes; the first screen is masked with the configured colour (white at
// 0.7 when none is stored).
//
// The switch button belongs to the SDK's root view; until that exists it is
// put into the main scroll view's superview, and without one it is made but
// not shown.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"

class VmrCoverFlowView;
class VmrCoverWallView;
class VmrPluginView;

class VmrPluginListView : public platform::ui::View {
 public:
  using Tiles = std::vector<std::shared_ptr<VmrPluginView>>;
  using Completion = std::function<void()>;

  static constexpr const char* kCoverStyleKey = "VmrCoverStyleKeyOfUserDefault";
  static constexpr double kTurnAngle = 1.9634954;  // 5π/8 about y

  static std::shared_ptr<VmrPluginListView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrPluginListView(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<VmrCoverFlowView>& coverFlowView() const { return coverFlowView_; }
  const std::shared_ptr<VmrCoverWallView>& coverWallView() const { return coverWallView_; }
  int coverStyle() const { return coverStyle_; }
  const std::shared_ptr<platform::ui::Button>& exchangeButton() const { return exchangeButton_; }
  const std::optional<platform::ui::Color>& bgColor() const { return bgColor_; }
  float ratio() const { return ratio_; }
  const Tiles& allCoverViewsArray() const { return allCoverViewsArray_; }
  const Tiles& middleCoverViewsArray() const { return middleCoverViewsArray_; }
  const Tiles& rightCoverViewsArray() const { return rightCoverViewsArray_; }
  bool isHaveOperationPlugin() const { return isHaveOperationPlugin_; }

  void renewContainerSubViews();
  void updatePluginViews();
  void scrollToHomePage();
  void setBackgroundAlpha(double alpha);
  void exchangeButtonShow(bool show);
  void doExchageStyle();
  // Both stored show-window times readable and start <= now <= end.
  static bool isOperationPluginAtShowTime();
  static std::optional<double> getDateFromString(const std::string& text);
  void checkOperationPluginStatus();
  bool checkOperationPluginDataVersion();
  void setRightCoverFlowBgColor();
  void updateBgColor() { setRightCoverFlowBgColor(); }
  // The right tiles, the double tiles (`colSpan` exactly "2") first.
  Tiles getOrderedRightCoverViewsArray() const;
  // Turns the visible tiles of the flow or of the wall's right part in
  // (isShow) or away; the completion runs once it ends (at once for another view).
  void doShowOrHiddenAnimationForView(const std::shared_ptr<platform::ui::View>& view, bool isShow,
                                      Completion completion);
  bool isInShowArea(const platform::ui::View& holder) const;
  void foldPluginListView();

 private:
  void configCurrCoverStyleAndExchangBtn();
  void createCoverViewsArr();
  void getAllParentPluginModels();
  void initCoverFlowView();
  void initCoverWallViewIsNeedLeftPluginViewSpot(bool isNeedLeftPluginViewSpot);
  void changeExchangeButtonPositionAndAlpha(bool wall);
  void exchangeStyleFromFlowToWall();
  void exchangeStyleFromWallToFlow();
  void storeStyle();
  void setSuperviewScrollEnabled();

  std::shared_ptr<VmrCoverFlowView> coverFlowView_;
  std::shared_ptr<VmrCoverWallView> coverWallView_;
  int coverStyle_ = 0;
  std::shared_ptr<platform::ui::Button> exchangeButton_;
  std::optional<platform::ui::Color> bgColor_;
  float ratio_ = 0;
  Tiles allCoverViewsArray_;
  Tiles middleCoverViewsArray_;
  Tiles rightCoverViewsArray_;
  std::optional<std::vector<std::shared_ptr<VmrPluginListItem>>> allParentPluginList_;
  Completion hiddenCompletion_;
  Completion showCompletion_;
  bool isHaveOperationPlugin_ = false;
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> observers_;
};
