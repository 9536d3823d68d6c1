/*
 * Builds the page of one menu group and routes the taps on its icons. viewDidLoad makes the bar
 * and the content area, then dataToInterface reads the group into fileData_, keeps the items that
 * pass the filters in iconArray_, and layoutIconView places them in a new scroll view. handleClick
 * uses an icon's tag twice: for the raw item in fileData_, which may hold a sub-list, and for the
 * record in iconArray_, which holds the route and code. currentSelectIcon_ has to be set before
 * the view loads, or the grid stays empty until dataToInterface runs again.
 */
#include "shell/home/SubHomeViewController.h"

#include <algorithm>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/home/HomeControllerOperations.h"
#include "shell/home/SubHomeMenuConstants.h"
#include "shell/home/SubHomeSettings.h"
#include "shell/home/screens/AllActivitiesViewController.h"
#include "shell/home/screens/CommonWedController.h"
#include "shell/home/screens/PocketInsuranceViewController.h"

using platform::Json;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

namespace {

constexpr const char* kLog = "SubHome";

// Drops the fraction toward zero, so 667.5 becomes 667 and frames get whole sizes.
double truncated(double v) { return static_cast<double>(static_cast<long>(v)); }

std::shared_ptr<HomeControllerOperations> home() { return HomeControllerOperations::shareHomeController(); }

using platform::value::getString;

std::shared_ptr<platform::ui::Image> bundleImage(const std::string& name) {
  return name.empty() ? nullptr : platform::ui::Image::imageNamed(name);
}

// The group's array of the property list; null when the file, its root or the key is missing.
Json readGroup(const std::string& key) {
  if (key.empty()) return nullptr;
  auto path = platform::Bundle::mainBundle()->pathForResource(subhome::kMenuFileName, subhome::kMenuFileType);
  if (!path) return nullptr;
  auto root = platform::plist::readFile(*path);
  if (!root || !root->is_object()) return nullptr;
  auto it = root->find(key);
  // Returned by value, since root ends with this call.
  return it != root->end() && it->is_array() ? *it : Json(nullptr);
}

// Title and key stand in one row with their code, so a new group needs a single entry here for
// both lookups to find it.
struct Group {
  std::int32_t code;
  const char* title;
  const char* key;
};
constexpr Group kGroups[] = {
    {200, "客户管理", "customerManagement"}, {300, "业绩管理", "performanceManagement"},
    {400, "快捷服务", "quickServices"},      {500, "我的工具", "myTools"},
    {600, "投保管理", "insuranceManagement"}, {700, "人力发展", "manpowerDevelopment"},
    {800, "资讯分享", "newsSharing"},         {900, "综合金融", "integratedFinance"},
};
// Loading this group also asks the home page to fetch the hot-news count.
constexpr std::int32_t kHotNewsGroup = 800;

}  // namespace

std::string SubHomeViewController::groupTitle(std::int32_t code) {
  for (const auto& g : kGroups)
    if (g.code == code) return g.title;
  return "";
}

// For an unknown code the empty key makes readGroup return null before it touches the bundle, so
// the page shows an empty title and an empty grid.
std::string SubHomeViewController::groupKey(std::int32_t code) {
  for (const auto& g : kGroups)
    if (g.code == code) return g.key;
  return "";
}

// ---- building the page

void SubHomeViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Paired with handleVelmora(false) in backBtnTaped.
  if (auto h = home()) h->handleVelmora(true);
  auto page = view();
  page->setBackgroundColor(Color::white());
  const double W = page->bounds().width(), H = page->bounds().height();
  page->setBackgroundColor(Color::rgb255(249, 249, 249));

  auto bar = platform::ui::View::initWithFrame(Rect(0, 0, truncated(W), 44));
  bar->setBackgroundColor(Color::rgb255(246, 57, 15));
  auto backImage = platform::ui::ImageView::initWithFrame(Rect(0, 0, 44, 44));
  backImage->setImage(bundleImage(subhome::kBackImageName));
  bar->addSubview(backImage);
  // Added after the picture and with a clear background, so the picture shows through while the
  // button takes the taps over the left 80 points.
  backButton_ = platform::ui::Button::initWithFrame(Rect(0, 0, 80, 44));
  backButton_->setTitle(std::string("   返回"), platform::ui::control_state::kNormal);
  backButton_->setTitleColor(Color::white(), platform::ui::control_state::kNormal);
  backButton_->titleLabel()->setFont(Font::boldSystemFontOfSize(16));
  backButton_->setBackgroundColor(Color::clear());
  backButton_->titleLabel()->setTextAlignment(platform::ui::TextAlignment::Center);
  backButton_->setAdjustsImageWhenHighlighted(false);
  std::weak_ptr<SubHomeViewController> weak = sharedAs<SubHomeViewController>();
  backButton_->addTarget(this, [weak](platform::ui::Control&) {
    if (auto self = weak.lock()) self->backBtnTaped();
  }, platform::ui::control_event::kTouchUpInside);
  bar->addSubview(backButton_);
  // The title gives up 80 points on each side, the button's width, to stay centred. On a screen
  // 375 wide it is 215 wide and runs from 80 to 295, with its middle at 187.5.
  titleLabel_ = platform::ui::Label::initWithFrame(Rect(80, 11, platform::ui::Screen::mainScreen().bounds().width() - 160, 22));
  titleLabel_->setTextColor(Color::white());
  titleLabel_->setFont(Font::boldSystemFontOfSize(18));
  titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
  titleLabel_->setBackgroundColor(Color::clear());
  bar->addSubview(titleLabel_);
  page->addSubview(bar);

  // The 114 taken off matches the 64 and 50 that dataToInterface takes off the screen height for
  // the scroll view: a height of 667 gives 553 both ways.
  contentView_ = platform::ui::View::initWithFrame(Rect(0, 44, truncated(W), truncated(H) - 114));
  contentView_->setBackgroundColor(Color::rgb255(249, 249, 249));
  page->addSubview(contentView_);
  // Comes last because it writes to titleLabel_ and adds the grid to contentView_, both made
  // above.
  dataToInterface();
}

void SubHomeViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  if (auto h = home()) h->setFromPageIndex(kAppearedPageIndex);
}

void SubHomeViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (auto h = home()) h->setFromPageIndex(kDisappearedPageIndex);
}

// ---- the group and its grid

bool SubHomeViewController::isOpen(const Json& item) {
  // The filter field must hold exactly "1", so an item without it is hidden. The privilege works
  // the other way: only the answer "0" closes an item, and no home page or no answer leaves it
  // open. Icons and sub-list rows both pass through here.
  if (getString(item, subhome::kShowKey) != subhome::kShowValue) return false;
  auto h = home();
  auto privilege = h ? h->getUserPrivWithKey(getString(item, subhome::kMenuCodeKey)) : std::nullopt;
  return !(privilege && *privilege == subhome::kClosedPrivilege);
}

void SubHomeViewController::dataToInterface() {
  // The old grid and its records go first, so a second call replaces the icons instead of laying
  // new ones over them.
  if (scrollView_) scrollView_->removeFromSuperview();
  iconArray_.clear();
  if (currentSelectIcon_ == 0) return;
  const Rect s = platform::ui::Screen::mainScreen().bounds();
  view()->setFrame(Rect(0, 44, s.width(), truncated(s.height() - 64)));
  titleLabel_->setText(groupTitle(currentSelectIcon_));
  const std::string key = groupKey(currentSelectIcon_);
  // Asked for before the icons are built; layoutIconView shows whatever count the home page holds
  // by then.
  if (currentSelectIcon_ == kHotNewsGroup)
    if (auto h = home()) h->getZxNumFromServer();

  fileData_ = readGroup(key);
  if (fileData_.is_array()) {
    for (std::size_t i = 0; i < fileData_.size(); ++i) {
      const Json& item = fileData_[i];
      if (!item.is_object()) continue;
      if (getString(item, subhome::kMenuCodeKey) == subhome::kExcludedCode) continue;
      if (!isOpen(item)) continue;
      auto shown = std::make_shared<HomeViewObj>();
      // The tag uses the position in the unfiltered array. If items 0 and 2 are shown and 1 is
      // hidden, the tags are 64 and 66, and handleClick turns 66 back into fileData_[2]. Numbering
      // the shown icons in sequence would open the wrong item's sub-list.
      shown->iconIndex = kFirstIconTag + static_cast<long>(i);
      HomeIconObject& record = shown->iconObject;
      record.menuCode = getString(item, subhome::kMenuCodeKey);
      record.menuIcon = getString(item, subhome::kMenuIconKey);
      record.menuHint = getString(item, subhome::kMenuHintKey);
      record.router = getString(item, subhome::kRouterKey);
      record.testRouter = getString(item, subhome::kTestRouterKey);
      record.menuVersion = getString(item, subhome::kMenuVersionKey);
      record.menuImage = bundleImage(getString(item, subhome::kMenuImageKey));
      record.menuSelImage = bundleImage(getString(item, subhome::kMenuSelImageKey));
      iconArray_.push_back(std::move(shown));
    }
  }
  scrollView_ = platform::ui::ScrollView::initWithFrame(Rect(0, 0, s.width(), truncated(s.height() - 64) - 50));
  scrollView_->setBackgroundColor(Color::clear());
  contentView_->addSubview(scrollView_);
  layoutIconView();
}

// Fills rows from the left and wraps when an icon would pass the right edge. In a grid 375 wide,
// icons start at 25, 99, 173, 247 and 321; the last ends at 369, and the next would end at 443, so
// it starts a row at y 108. It only adds icons, so it needs the fresh, empty scroll view
// dataToInterface makes.
void SubHomeViewController::layoutIconView() {
  const Rect grid = scrollView_->frame();
  const double gridWidth = truncated(grid.width());
  // Equal to the bottom of a first row, 20 plus 80.
  double bottom = 100;
  if (!iconArray_.empty()) {
    double x = 25, y = 20;
    auto self = sharedAs<SubHomeViewController>();
    auto h = home();
    for (const auto& shown : iconArray_) {
      if (x + kIconWidth > gridWidth) {
        y += kRowStep;
        x = 25;
      }
      const HomeIconObject& record = shown->iconObject;
      UIImageView_Extend::Setting setting;
      setting.normalImage = record.menuImage;
      setting.pressedImage = record.menuSelImage;
      setting.caption = record.menuHint;
      setting.menuCode = record.menuCode;
      setting.captionFont = Font::boldSystemFontOfSize(12);
      setting.captionColor = Color::rgb255(102, 102, 102);
      setting.captionPressedColor = Color::rgb255(102, 102, 102);
      auto icon = UIImageView_Extend::initWithViewFrame(Rect(x, y, kIconWidth, kIconHeight), setting);
      // The badge gets the count the home page holds now, and a newer one is requested afterwards;
      // refreshRMZXCount can put a later count on the same icon without a new layout.
      if (record.menuCode == subhome::kHotNewsCode && h) {
        icon->dealWithRMZX(h->getZxNum());
        h->getZxNumFromServer();
      }
      icon->setCurDelegate(std::static_pointer_cast<UIImageView_ExtendDelegate>(self));
      icon->setTag(shown->iconIndex);
      icon->setMenuCode(record.menuCode);
      scrollView_->addSubview(icon);
      x += kColumnStep;
      bottom = y + kIconHeight;
    }
  }
  // Never less than the grid's own height; icons below that make the content taller and so
  // scrollable. Two rows end at 188, which a grid 553 high still covers.
  scrollView_->setContentSize({gridWidth, std::max(bottom, truncated(grid.height()))});
}

// Changes the badges in place and leaves the layout alone. Before a grid exists, or without a home
// page, it does nothing.
void SubHomeViewController::refreshRMZXCount() {
  if (!scrollView_) return;
  auto h = home();
  if (!h) return;
  for (const auto& child : scrollView_->subviews()) {
    // The scroll view may hold subviews that are not icons; the cast gives null for them and they
    // are passed over.
    auto icon = std::dynamic_pointer_cast<UIImageView_Extend>(child);
    if (!icon || icon->menuCode() != subhome::kHotNewsCode) continue;
    icon->dealWithRMZX(h->getZxNum());
    h->getZxNumFromServer();
  }
}

// Each tag occurs once, since it comes from the item's own index; null means no shown icon has it.
std::shared_ptr<HomeViewObj> SubHomeViewController::getIconWithTag(long tag) const {
  for (const auto& shown : iconArray_)
    if (shown->iconIndex == tag) return shown;
  return nullptr;
}

// ---- icon routing

void SubHomeViewController::schedulePressedLookOff(UIImageView_Extend& icon) {
  // Both are held weakly, because the tap may have closed the page or a reload may have dropped
  // the icon before the delay ends; then nothing is done.
  std::weak_ptr<SubHomeViewController> weakSelf = sharedAs<SubHomeViewController>();
  std::weak_ptr<UIImageView_Extend> weakIcon = std::static_pointer_cast<UIImageView_Extend>(icon.shared_from_this());
  platform::RunLoop::main().performAfter(this, "setSubViewLightNO:", kPressedLookOffAfter, [weakSelf, weakIcon] {
    auto self = weakSelf.lock();
    auto target = weakIcon.lock();
    if (self && target) self->setSubViewLightNO(*target);
  });
}

// Chooses in a fixed order: a sub-list wins over a route, and a route over the fixed features.
// Even an empty sub-list array opens the overlay, with no rows.
void SubHomeViewController::handleClick(UIImageView_Extend& icon) {
  const long index = icon.tag() - kFirstIconTag;
  // A tag outside the group gives a null item: 63 becomes index -1 and fails the range check.
  // Item, sub-list and record are copies, so a route handler that reloads the group cannot pull
  // them away.
  const Json item = fileData_.is_array() && index >= 0 && static_cast<std::size_t>(index) < fileData_.size()
                        ? fileData_[static_cast<std::size_t>(index)]
                        : Json(nullptr);
  const Json subList =
      item.is_object() && item.contains(subhome::kSubListKey) ? item[subhome::kSubListKey] : Json(nullptr);
  auto shown = getIconWithTag(icon.tag());
  const HomeIconObject record = shown ? shown->iconObject : HomeIconObject{};

  if (!subList.is_array()) {
    const std::string route = record.router;
    APP_LOG(kLog, "跳转图表索引:" + route);
    if (!route.empty()) {
      auto delegate = delegateController_.lock();
      // The optional method is asked for first. Without a delegate that answers yes, the route is
      // not opened and the home page's flags stay as they are.
      if (delegate && delegate->respondsToHandleMenuSkip()) {
        // Set before the route is handed over, so the home page already has both flags when the
        // delegate opens the screen.
        if (auto h = home()) {
          h->setIsShowSelf(true);
          h->setIsShowSelfWebView(false);
        }
        delegate->handleMenuSkip(route, record.menuCode);
      }
      schedulePressedLookOff(icon);
      return;
    }
    schedulePressedLookOff(icon);
    runIconFeature(record);
    return;
  }
  showSubList(subList, record);
  schedulePressedLookOff(icon);
}

// Reached only for an icon with neither a sub-list nor a route. Without a home page nothing
// happens, as every feature here is run or presented by it.
void SubHomeViewController::runIconFeature(const HomeIconObject& record) {
  auto h = home();
  if (!h) return;
  const std::string& code = record.menuCode;
  if (code == subhome::kNearbyClientsCode) return h->handleNearByClient();
  if (code == subhome::kSecondFeatureCode) return h->handleSecondHomeFeature();
  if (code == subhome::kPocketInsurance1Code) return presentPocketInsurance(subhome::kPocketInsurancePath1, true);
  if (code == subhome::kPocketInsurance2Code) return presentPocketInsurance(subhome::kPocketInsurancePath2, false);
  if (code == subhome::kSubscriptionCode) return presentSubscription();
  // The activities, and every code the page does not know.
  auto controller = h->homeViewController();
  if (controller)
    controller->presentViewController(
        platform::ui::NavigationController::initWithRootViewController(AllActivitiesViewController::create()), true);
}

void SubHomeViewController::presentPocketInsurance(const std::string& path, bool markFromPocket) {
  auto h = home();
  auto controller = h ? h->homeViewController() : nullptr;
  if (!controller) return;
  auto pocket = PocketInsuranceViewController::shareInstance();
  // The screen is a shared instance, so its page is loaded anew before each showing. The base
  // address has no trailing slash and the path begins with one, so plain joining gives exactly one
  // between them.
  pocket->loadWebPage(SubHomeSettings::current().pocketBaseAddress + path);
  auto nav = platform::ui::NavigationController::initWithRootViewController(pocket);
  nav->setNavigationBarHidden(true, false);
  std::weak_ptr<HomeControllerOperations> weakHome = h;
  // The flag is set when the presentation completes, not when it starts, and only for the first
  // pocket page; the home page is held weakly until then.
  controller->presentViewController(nav, false, [weakHome, markFromPocket] {
    if (!markFromPocket) return;
    if (auto target = weakHome.lock()) target->setIsFromPocket(subhome::kFromPocketValue);
  });
}

void SubHomeViewController::presentSubscription() {
  auto h = home();
  auto controller = h ? h->homeViewController() : nullptr;
  if (!controller) return;
  // One copy serves the whole method, so the constant and the pattern come from the same settings
  // even if they are replaced meanwhile.
  const SubHomeSettings settings = SubHomeSettings::current();
  const std::string userId =
      platform::UserDefaults::standard()->stringForKey(subhome::kUserIdDefaultsKey).value_or("");
  // The digest covers the user id as stored, while the address carries it percent-encoded. For the
  // id "a b", "a b" is digested and "a%20b" is sent; digesting the encoded form would give another
  // result.
  const std::string signed_ = userId + settings.subscriptionConstant;
  auto digest = KVInterface_Crypt::getSHA1HashBytes(platform::Data(signed_.begin(), signed_.end()));
  static const char* kHex = "0123456789abcdef";
  std::string sign;
  // Each byte gives two lower-case digits, high half first: 0x3f becomes "3f" and 0x05 becomes
  // "05", so the twenty bytes of a SHA-1 digest give forty characters.
  for (auto byte : digest.value_or(platform::Data{})) {
    sign += kHex[byte >> 4];
    sign += kHex[byte & 0xF];
  }
  // The pattern's two "%@": the user id (as one query component), then the digest.
  std::string address = settings.subscriptionAddressPattern;
  const std::string values[] = {platform::url::percentEncode(userId, platform::url::CharacterSet::unreserved()), sign};
  std::size_t from = 0;
  for (const auto& value : values) {
    auto at = address.find("%@", from);
    if (at == std::string::npos) break;
    address.replace(at, 2, value);
    // Goes on behind the inserted text, so that text is never searched for a slot. With
    // "u=%@&s=%@" and the id "42", the first slot is at 2, the search resumes at 4 and finds the
    // second at 7. The values fill the slots by position, so the pattern must keep the id first.
    from = at + value.size();
  }
  auto web = CommonWedController::initWebWith(subhome::kSubscriptionTitle, address);
  // Presented from the home page's navigation controller when it has one, otherwise from its own
  // controller.
  auto presenter = controller->navigationController() ? std::static_pointer_cast<platform::ui::ViewController>(
                                                            controller->navigationController())
                                                      : controller;
  presenter->presentViewController(web, true);
}

// ---- leaving

void SubHomeViewController::backBtnTaped() {
  // The delegate closes the page first; the home page is told of the leaving even when no delegate
  // is left.
  if (auto delegate = delegateController_.lock()) delegate->handleMoveSubHomeView();
  if (auto h = home()) h->handleVelmora(false);
}

void SubHomeViewController::clickedButtonAtIndex(platform::ui::AlertView& alert, long index) {
  (void)index;
  // The tag set in showAlert decides, and the button's index is ignored because those alerts have
  // a single button. Other tags do nothing.
  if (alert.tag() == kLeavePageAlertTag) backBtnTaped();
  else if (alert.tag() == kCloseSubListAlertTag) subBackBtnTaped();
}
