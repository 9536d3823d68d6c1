#pragma once
// The second-level menu page of one function group of the home page: a red
// bar with a back button and the group's title, and under it a grid of the
// group's menu icons from the property list shipped in the application
// bundle ("SubHomeMenu.plist"), filtered by the agent's privileges as the home
// page reports them. A tap on an icon hands its route to the routing
// delegate, runs one of a few fixed features, or opens a sub-list overlay
// whose rows route, open an external link or run a fixed feature.
//
// The home page (HomeControllerOperations::shareHomeController) makes the
// page, sets currentSelectIcon and the routing delegate, and shows it;
// loading the view loads the group. The page tells the home page when it
// loads and leaves (handleVelmora) and when it appears and disappears
// (setFromPageIndex 20 and 16). Icons are tagged 64 plus their item's index
// in the group's array, so a tag leads back to its item.
//
// Items that are not dictionaries are skipped (their index still counts); a
// missing file, group or image shows nothing and reports no error.
//
// Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shell/home/HomeViewObj.h"
#include "shell/home/SubHomeDelegate.h"
#include "shell/home/SubIconView.h"
#include "shell/home/UIImageView_Extend.h"

class SubHomeViewController : public platform::ui::ViewController,
                              public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate,
                              public platform::ui::AlertViewDelegate,
                              public UIImageView_ExtendDelegate {
 public:
  // Alert tags: 123 leaves the page, 124 closes the sub-list.
  static constexpr long kLeavePageAlertTag = 123;
  static constexpr long kCloseSubListAlertTag = 124;
  static constexpr long kFirstIconTag = 64;
  static constexpr double kIconWidth = 48;
  static constexpr double kIconHeight = 80;
  static constexpr double kColumnStep = 74;
  static constexpr double kRowStep = 88;
  static constexpr double kPressedLookOffAfter = 0.3;
  static constexpr int kAppearedPageIndex = 20;
  static constexpr int kDisappearedPageIndex = 16;

  static std::shared_ptr<SubHomeViewController> create() { return std::make_shared<SubHomeViewController>(); }

  // The group's code (200 to 900); 0 loads nothing.
  std::int32_t currentSelectIcon() const { return currentSelectIcon_; }
  void setCurrentSelectIcon(std::int32_t code) { currentSelectIcon_ = code; }
  std::shared_ptr<SubHomeDelegate> delegateController() const { return delegateController_.lock(); }
  void setDelegateController(std::weak_ptr<SubHomeDelegate> delegate) { delegateController_ = std::move(delegate); }
  std::shared_ptr<platform::ui::Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<platform::ui::View> contentView() const { return contentView_; }
  std::shared_ptr<SubIconView> subView() const { return subView_; }
  const platform::Json& subListArray() const { return subListArray_; }
  // The icon grid (null before a group loads) and the icons shown.
  std::shared_ptr<platform::ui::ScrollView> scrollView() const { return scrollView_; }
  const std::vector<std::shared_ptr<HomeViewObj>>& iconArray() const { return iconArray_; }
  std::shared_ptr<platform::ui::Button> backButton() const { return backButton_; }

  // The group's title and property-list key ("" and "" for an unknown code).
  static std::string groupTitle(std::int32_t code);
  static std::string groupKey(std::int32_t code);

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // (Re)loads the group named by currentSelectIcon and lays out its icons.
  void dataToInterface();
  void layoutIconView();
  // The hot-news icons' badge, from the home page's count.
  void refreshRMZXCount();
  std::shared_ptr<HomeViewObj> getIconWithTag(long tag) const;
  // The icon tapped: its route, fixed feature or sub-list.
  void handleClick(UIImageView_Extend& icon);
  void handleImageViewWithTouchUp(UIImageView_Extend& icon) override { handleClick(icon); }
  void setSubViewLightNO(UIImageView_Extend& icon) { icon.setSubViewLight(false); }
  // Leaves the page through the routing delegate.
  void backBtnTaped();
  // Closes the sub-list overlay.
  void subBackBtnTaped();

  // ---- the alerts
  void clickedButtonAtIndex(platform::ui::AlertView& alert, long index) override;

  // ---- the sub-list's table
  long numberOfRowsInSection(platform::ui::TableView&, long section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                     const platform::ui::IndexPath& indexPath) override;
  std::optional<bool> canEditRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return false;
  }
  std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  void didSelectRowAtIndexPath(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

 private:
  // An item passes the filter field and the home page's privilege.
  static bool isOpen(const platform::Json& item);
  // The pressed look goes off 0.3 s after a tap, whatever the tap did.
  void schedulePressedLookOff(UIImageView_Extend& icon);
  void runIconFeature(const HomeIconObject& record);
  void presentPocketInsurance(const std::string& path, bool markFromPocket);
  void presentSubscription();
  void showSubList(const platform::Json& items, const HomeIconObject& record);
  void runRowFeature(const std::string& code);
  void routeExternalLink(const std::string& route, const std::string& fallback);
  void lookUpClaim();
  void showAlert(const std::string& title, const std::string& buttonTitle, long tag);

  std::int32_t currentSelectIcon_ = 0;
  std::weak_ptr<SubHomeDelegate> delegateController_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::View> contentView_;
  std::shared_ptr<SubIconView> subView_;
  platform::Json subListArray_ = platform::Json::array();
  std::shared_ptr<platform::ui::ScrollView> scrollView_;
  std::vector<std::shared_ptr<HomeViewObj>> iconArray_;
  platform::Json fileData_;  // the group's items as read, unfiltered
  std::shared_ptr<platform::ui::Button> backButton_;
};
