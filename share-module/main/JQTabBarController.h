#pragma once
// The recommendation module's entry: a tab controller of five tabs under the
// module's own tab bar, with a round share button on its upper edge and a
// badge over the share tab. The host makes it, gives it an analytics
// delegate and shows it (presents it, or pushes it on its navigation
// controller and says so with setOrginalNavigationController).
//
// - Opening: the catalogue request starts, and the list shows the catalogue
//   stored by an earlier opening (JQwriteCoreDataTool::ReadCoreData).
// - Tabs: 0 shows the whole catalogue, 1 and 3 lay the category or company
//   overlay over the key window, 2 shares, 4 shows the help page; the list
//   or the help page is always the screen shown.
// - Sharing needs a selected app: it tells the analytics delegate
//   ("分享塔维", "iOS", {"appName", "appID", "iosUrl"}) and presents the share
//   sheet with the app's link (its iosUrl, else the shipped one) and 13
//   activity types left out; without a selection an alert says so, and
//   without a link that is a URL nothing is shown (logged).
// - The share tab's badge reads "1" while an app is selected.
// Delegates are held weakly. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "share-module/category/JQcatergoryView.h"
#include "share-module/company/JQcompanyView.h"
#include "share-module/data/JQappModer.h"
#include "share-module/main/DataTalkingDelegate.h"
#include "share-module/main/JQCategoryViewController.h"
#include "share-module/main/JQCompanyViewController.h"
#include "share-module/main/JQShareViewController.h"
#include "share-module/main/tabbar/JQTabBar.h"
#include "share-module/main/tabbar/JQbagedButton.h"
#include "share-module/main/tabbar/JQmideButton.h"
#include "share-module/recommend/JQRecommendViewController.h"
#include "share-module/relative/JQAboutViewController.h"

class JQTabBarController : public platform::ui::TabBarController,
                           public JQTabDelegate,
                           public MidButtonDelegate,
                           public CatergoryDelegate,
                           public JQcompanyDelagate,
                           public JQrecommendDelegate,
                           public PopShareTarvikDelegate,
                           public platform::ui::AlertViewDelegate {
 public:
  static constexpr const char* kShareEvent = "分享塔维";
  static constexpr const char* kShareLabel = "iOS";
  static constexpr const char* kNoSelectionTitle = "请至少选择一个应用分享";
  static constexpr const char* kNoSelectionMessage = "选择一个应用,点击分享即能分享给身边的好友哦(需要开启您的Ari drop)";

  static std::shared_ptr<JQTabBarController> create() { return std::make_shared<JQTabBarController>(); }

  // ---- the host's settings
  std::shared_ptr<DataTalkingDelegate> dataTalkingDelegate() const { return dataTalking_.lock(); }
  void setDataTalkingDelegate(std::weak_ptr<DataTalkingDelegate> delegate) { dataTalking_ = std::move(delegate); }
  std::shared_ptr<platform::ui::NavigationController> OrginalNavigationController() const { return originalNav_; }
  // Keeps the host's navigation controller and hides its bar; null is ignored.
  void setOrginalNavigationController(std::shared_ptr<platform::ui::NavigationController> navigation);

  // ---- set-up
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void loadData();
  void setupTabBar();
  void loadChildControllers();
  void setupChildViewController(const std::shared_ptr<platform::ui::ViewController>& controller,
                                const std::string& title, const std::optional<std::string>& image,
                                const std::optional<std::string>& selectedImage);

  // ---- callbacks
  void TabBar(JQTabBar& tabBar, int from, int to) override;
  void startShare();
  void selectedAppDidChanged(const std::shared_ptr<JQappModer>& record) override;
  void popShareTarvik() override;
  void ChooesdItem(const std::optional<JQappModerList>& items) override;
  void showSelectedCompany(const std::optional<JQappModerList>& items) override;
  void refresh(const JQappModerList& records);

  // ---- what it holds
  std::shared_ptr<JQRecommendViewController> recommendCtl() const { return recommend_; }
  std::shared_ptr<JQCategoryViewController> categoryCtl() const { return category_; }
  std::shared_ptr<JQShareViewController> shareCtl() const { return share_; }
  std::shared_ptr<JQCompanyViewController> companyCtl() const { return company_; }
  std::shared_ptr<JQAboutViewController> aboutCtl() const { return about_; }
  std::shared_ptr<JQTabBar> CustomTabBar() const { return customTabBar_; }
  std::shared_ptr<JQmideButton> midButton() const { return midButton_; }
  std::shared_ptr<JQbagedButton> bagedButton() const { return bagedButton_; }
  const JQappModerList& dataArray() const { return data_; }
  std::shared_ptr<JQappModer> currentSelectedModer() const { return current_; }

 private:
  // The overlay's result: shown when there is one; the screen takes touches again either way.
  void overlayClosed(const std::optional<JQappModerList>& items);
  template <class Overlay>
  void showOverlay(const std::shared_ptr<Overlay>& overlay);

  std::weak_ptr<DataTalkingDelegate> dataTalking_;
  std::shared_ptr<platform::ui::NavigationController> originalNav_;
  std::shared_ptr<JQRecommendViewController> recommend_;
  std::shared_ptr<JQCategoryViewController> category_;
  std::shared_ptr<JQShareViewController> share_;
  std::shared_ptr<JQCompanyViewController> company_;
  std::shared_ptr<JQAboutViewController> about_;
  std::shared_ptr<JQTabBar> customTabBar_;
  std::shared_ptr<JQmideButton> midButton_;
  std::shared_ptr<JQbagedButton> bagedButton_;
  std::vector<std::shared_ptr<platform::ui::ViewController>> wrapped_;
  JQappModerList data_;
  std::shared_ptr<JQappModer> current_;
  std::shared_ptr<platform::ui::AlertView> alert_;
};
