/*
 * Builds the module's tab screen and turns taps into list changes, overlays and shares.
 * viewDidLoad reads the stored catalogue, then makes the bar and its buttons, then the tab
 * controllers, and the later stages use what the earlier ones left in the members. Input comes
 * back through delegate calls: TabBar picks the action for a tab, the overlays hand back records
 * to show, and the list reports its selection. data_ keeps the whole catalogue, while the
 * overlays' results go straight to recommend_.
 */
#include "share-module/main/JQTabBarController.h"

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "share-module/data/JQLoadDataFromNetWork.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/data/JQShareLog.h"
#include "share-module/data/JQwriteCoreDataTool.h"
#include "share-module/main/JQNavgationController.h"

using platform::Json;
using platform::ui::Color;
using platform::ui::Rect;

namespace {

constexpr double kBarGrey = 243.0 / 255;

struct Tab {
  const char* title;
  const char* image;
  const char* selectedImage;
};
// The order is a contract: a tab's position here must match the controllers array in
// loadChildControllers and the case numbers in TabBar.
constexpr Tab kTabs[] = {
    {"推荐", "sharejqsdk_menu_recommand_icon_unselect", "sharejqsdk_menu_recommand_icon_select"},
    {"类别", "sharejqsdk_menu_type_icon_unselect", "sharejqsdk_menu_type_icon_select"},
    {"分享", nullptr, nullptr},
    {"公司", "sharejqsdk_menu_company_icon_unselect", "sharejqsdk_menu_company_icon_select"},
    {"相关", "sharejqsdk_menu_about_icon_unselect", "sharejqsdk_menu_about_icon_select"},
};

std::optional<std::string> nameOrNone(const char* name) {
  return name ? std::optional<std::string>(name) : std::nullopt;
}

// Needs both a scheme and an authority: a bare host name fails for want of a scheme, a mailto
// address for want of an authority.
bool isLink(const std::string& text) {
  auto url = platform::Url::parse(text);
  return url && url->hasAuthority() && !url->scheme().empty();
}

}  // namespace

void JQTabBarController::setOrginalNavigationController(std::shared_ptr<platform::ui::NavigationController> navigation) {
  if (!navigation) return;
  originalNav_ = std::move(navigation);
  originalNav_->setNavigationBarHidden(true);
}

// ---- set-up

void JQTabBarController::viewDidLoad() {
  TabBarController::viewDidLoad();
  if (auto own = navigationController()) own->setNavigationBarHidden(true);
  loadData();
  // Must come before loadChildControllers, which adds buttons to customTabBar_ and binds
  // bagedButton_; both are null until this has run.
  setupTabBar();
  loadChildControllers();
}

// Both callbacks are empty, so the request's outcome does not touch data_ or the list; data_ is
// what ReadCoreData returns at this moment.
void JQTabBarController::loadData() {
  JQLoadDataFromNetWork::Manger()->LoadDataFromNetWrokSuccess([] {}, [](int) {});
  data_ = JQwriteCoreDataTool::Manager()->ReadCoreData();
}

void JQTabBarController::setupTabBar() {
  view()->setBackgroundColor(Color::white());
  auto systemBar = tabBar();
  customTabBar_ = JQTabBar::initWithFrame(systemBar->bounds());
  customTabBar_->setBackgroundColor(Color::colorWithRed(kBarGrey, kBarGrey, kBarGrey, 1));
  auto self = std::static_pointer_cast<JQTabBarController>(shared_from_this());
  customTabBar_->setTabBarDelegate(std::static_pointer_cast<JQTabDelegate>(self));
  customTabBar_->setMidDelegate(std::static_pointer_cast<MidButtonDelegate>(self));
  systemBar->addSubview(customTabBar_);

  const unsigned margins = platform::ui::autoresizing::kFlexibleLeftMargin | platform::ui::autoresizing::kFlexibleRightMargin |
                           platform::ui::autoresizing::kFlexibleTopMargin |
                           platform::ui::autoresizing::kFlexibleBottomMargin;
  const Rect bar = systemBar->frame();
  // The round button scales with the bar: a width of 375 gives 375 / 7.5 * 1.2 = 60 points, and
  // half of that as corner radius makes it a circle.
  const double side = bar.size.width / 7.5 * 1.2;
  midButton_ = JQmideButton::buttonWithType(platform::ui::ButtonType::Custom);
  midButton_->setBackgroundImage(JQShareBundle::imagesNamedFromCustomBundle("mide_Share"),
                                 platform::ui::control_state::kNormal);
  midButton_->setImage(JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_main_menu_center_share"),
                       platform::ui::control_state::kNormal);
  midButton_->setClipsToBounds(true);
  midButton_->setFrame(Rect(0, 0, side, side));
  midButton_->layer().setCornerRadius(side / 2);
  // Half a bar height above the bar's centre is its top edge, so the button lies half on the bar
  // and half above it.
  midButton_->setCenter({systemBar->center().x, systemBar->center().y - bar.size.height / 2});
  midButton_->setAutoresizingMask(margins);
  // The controller owns the button and the button keeps this handler, so a strong capture would
  // form a cycle and neither would be freed.
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  midButton_->addTarget(
      this,
      [weak](platform::ui::Control&) {
        if (auto me = std::static_pointer_cast<JQTabBarController>(weak.lock())) me->startShare();
      },
      platform::ui::control_event::kTouchUpInside);
  view()->addSubview(midButton_);

  bagedButton_ = JQbagedButton::initWithFrame(Rect(0, 0, 18, 18));
  bagedButton_->layer().setBorderWidth(1);
  bagedButton_->layer().setBorderColor(Color::colorWithRed(kBarGrey, kBarGrey, kBarGrey, 1));
  bagedButton_->layer().setCornerRadius(9);
  bagedButton_->setClipsToBounds(true);
  bagedButton_->setAutoresizingMask(margins);
  // Puts the badge at the circle's upper right. With a bar 375 wide and 49 high centred at (187.5,
  // 642.5), the badge centre is x = 187.5 + 30 - 7 = 210.5 and y = 642.5 - 42.875 = 599.625.
  bagedButton_->setCenter({systemBar->center().x + side / 2 - 7, systemBar->center().y - 0.875 * bar.size.height});
  // Holds only until loadChildControllers binds the share tab's item; from then on the badge value
  // decides whether it shows.
  bagedButton_->setHidden(false);
  view()->addSubview(bagedButton_);
}

void JQTabBarController::loadChildControllers() {
  auto self = std::static_pointer_cast<JQTabBarController>(shared_from_this());
  // recommend_ has to exist before the loop below: adding the first button selects it at once,
  // which calls TabBar and from there refresh, and that uses recommend_.
  recommend_ = JQRecommendViewController::create();
  recommend_->setDelegate(std::static_pointer_cast<JQrecommendDelegate>(self));
  recommend_->setPopDelegate(std::static_pointer_cast<PopShareTarvikDelegate>(self));
  recommend_->setDataArray(data_);
  category_ = JQCategoryViewController::create();
  share_ = JQShareViewController::create();
  company_ = JQCompanyViewController::create();
  about_ = JQAboutViewController::create();
  const std::shared_ptr<platform::ui::ViewController> controllers[] = {recommend_, category_, share_, company_, about_};
  for (std::size_t i = 0; i < 5; ++i) {
    setupChildViewController(controllers[i], kTabs[i].title, nameOrNone(kTabs[i].image),
                             nameOrNone(kTabs[i].selectedImage));
    if (controllers[i] == share_) bagedButton_->setTabItem(share_->tabBarItem());
  }
  // Set only after the loop, when wrapped_ holds all five tabs in kTabs order, so system indexes
  // and custom button positions agree.
  setViewControllers(wrapped_);
}

// Appends to both wrapped_ and the custom bar, which keeps them in step. Neither is cleared here,
// so each controller goes through once.
void JQTabBarController::setupChildViewController(const std::shared_ptr<platform::ui::ViewController>& controller,
                                                  const std::string& title, const std::optional<std::string>& image,
                                                  const std::optional<std::string>& selectedImage) {
  controller->setTitle(title);
  auto item = controller->tabBarItem();
  item->setTitle(title);
  if (image) {
    auto picture = JQShareBundle::imagesNamedFromCustomBundle(*image);
    if (!picture) JQ_LOG("image is  nil");
    item->setImage(picture);
  }
  if (selectedImage) {
    auto picture = JQShareBundle::imagesNamedFromCustomBundle(*selectedImage);
    // From system version 7 a tab bar draws selected images as tinted templates by default; this
    // mode keeps the picture's own colours.
    if (picture && platform::DeviceProfile::current().systemVersionNumber() >= 7)
      picture = picture->imageWithRenderingMode(platform::ui::Image::RenderingMode::AlwaysOriginal);
    item->setSelectedImage(picture);
  }
  wrapped_.push_back(JQNavgationController::initWithRootViewController(controller));
  customTabBar_->addTabBarButtonWithItem(item);
}

void JQTabBarController::viewWillAppear(bool animated) {
  TabBarController::viewWillAppear(animated);
  auto systemBar = tabBar();
  // A copy of the list, since removing a subview changes the bar's own. The controls taken out are
  // the system's tab buttons; customTabBar_ is a plain View, not a Control, and stays.
  auto subviews = systemBar->subviews();
  for (const auto& subview : subviews)
    if (std::dynamic_pointer_cast<platform::ui::Control>(subview)) subview->removeFromSuperview();
}

// ---- tabs

void JQTabBarController::TabBar(JQTabBar&, int, int to) {
  // Cases 1 to 3 select index 0 first, so the list is what lies behind an overlay or the share
  // sheet and their own controllers stay unseen. Tapping the company tab, for example, goes to the
  // list, opens the overlay, and a later showSelectedCompany fills that list.
  switch (to) {
    case 0:
      setSelectedIndex(0);
      refresh(data_);
      break;
    case 1:
      setSelectedIndex(0);
      showOverlay(JQcatergoryView::sharedManager());
      break;
    case 3:
      setSelectedIndex(0);
      showOverlay(JQcompanyView::sharedManager());
      break;
    case 2:
      setSelectedIndex(0);
      startShare();
      break;
    case 4: setSelectedIndex(4); break;
    default: break;
  }
}

// The overlay is a shared instance, so its frame, records and delegate are set afresh on each
// opening. It always gets the whole catalogue, even when the list behind shows a narrower choice.
template <class Overlay>
void JQTabBarController::showOverlay(const std::shared_ptr<Overlay>& overlay) {
  overlay->setFrame(platform::ui::Screen::mainScreen().bounds());
  overlay->setDataArray(data_);
  overlay->setDelegate(std::static_pointer_cast<JQTabBarController>(shared_from_this()));
  // Blocks the screen behind only: the overlay goes into the window, outside this view, and still
  // takes touches. overlayClosed lifts the block, so an overlay has to report back even when
  // nothing was chosen.
  view()->setUserInteractionEnabled(false);
  if (auto window = platform::ui::Application::shared().keyWindow()) window->addSubview(overlay);
}

// No value leaves the list as it was, whereas an empty list is a result and empties it.
void JQTabBarController::overlayClosed(const std::optional<JQappModerList>& items) {
  if (items) refresh(*items);
  view()->setUserInteractionEnabled(true);
}

void JQTabBarController::ChooesdItem(const std::optional<JQappModerList>& items) { overlayClosed(items); }

void JQTabBarController::showSelectedCompany(const std::optional<JQappModerList>& items) { overlayClosed(items); }

// Leaves data_ alone, which lets tab 0 bring back the full catalogue after a narrowed list.
void JQTabBarController::refresh(const JQappModerList& records) {
  recommend_->setDataArray(records);
}

// A null record and one no longer selected both clear the selection. Setting the item's badge
// value is enough to update the round badge, which observes it.
void JQTabBarController::selectedAppDidChanged(const std::shared_ptr<JQappModer>& record) {
  if (record && record->isSeleted()) {
    current_ = record;
    share_->tabBarItem()->setBadgeValue(std::string("1"));
  } else {
    current_ = nullptr;
    share_->tabBarItem()->setBadgeValue(std::nullopt);
  }
}

// ---- sharing and leaving

void JQTabBarController::startShare() {
  // The list is asked directly; current_ is not consulted for sharing.
  auto app = recommend_->preferSelectedModer();
  if (!app) {
    auto self = std::static_pointer_cast<JQTabBarController>(shared_from_this());
    alert_ = platform::ui::AlertView::initWithTitle(kNoSelectionTitle, kNoSelectionMessage,
                                                    std::static_pointer_cast<platform::ui::AlertViewDelegate>(self),
                                                    std::string("好的"));
    alert_->show();
    return;
  }
  const std::string link = app->iosUrl.empty() ? app->iosUrlPlaceholder : app->iosUrl;
  Json parameters = Json::object();
  // Empty fields are left out rather than sent blank: an app with a name and link but no id yields
  // only "appName" and "iosUrl".
  if (!app->appName.empty()) parameters["appName"] = app->appName;
  if (!app->appId.empty()) parameters["appID"] = app->appId;
  if (!link.empty()) parameters["iosUrl"] = link;
  // Runs before the link check, so an attempt that ends without a sheet is reported too.
  if (auto analytics = dataTalking_.lock()) analytics->DataTrackWith(kShareEvent, kShareLabel, parameters);
  if (app->iosUrl.empty()) JQ_LOG("the app has no link of its own; the shipped link is shared");
  if (!isLink(link)) {
    JQ_WARN("the app has no link to share; no sheet is shown");
    return;
  }
  namespace activity = platform::ui::activity_type;
  auto sheet = platform::ui::ActivityViewController::initWithActivityItems({platform::ui::ActivityViewController::Item::url(link)});
  // AirDrop is not among the exclusions, so the sheet can still offer it.
  sheet->setExcludedActivityTypes({activity::kPostToTwitter, activity::kPostToFacebook, activity::kPostToWeibo,
                                   activity::kMessage, activity::kMail, activity::kPrint, activity::kCopyToPasteboard,
                                   activity::kAssignToContact, activity::kSaveToCameraRoll,
                                   activity::kAddToReadingList, activity::kPostToFlickr, activity::kPostToVimeo,
                                   activity::kPostToTencentWeibo});
  presentViewController(sheet, true);
}

// A kept originalNav_ means the module was pushed: its bar, hidden in
// setOrginalNavigationController, is restored before the pop. Otherwise the module is dismissed as
// a presented screen.
void JQTabBarController::popShareTarvik() {
  if (originalNav_) {
    originalNav_->setNavigationBarHidden(false);
    originalNav_->popViewControllerAnimated(true);
    return;
  }
  dismissViewControllerAnimated(true);
}
