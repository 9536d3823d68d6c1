// The second-level menu page's sub-list overlay: its rows, the rows'
// routing, the claim lookup and the alerts.
#include "platform/foundation/Value.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "shell/home/ClaimLookup.h"
#include "shell/home/HomeControllerOperations.h"
#include "shell/home/SubHomeMenuConstants.h"
#include "shell/home/SubHomeViewController.h"
#include "shell/home/SubIconCell.h"
#include "shell/home/screens/AllActivitiesViewController.h"
#include "shell/home/screens/CustomNavigation.h"
#include "shell/home/screens/PocketClaimViewController.h"

using platform::Json;

namespace {

constexpr const char* kLog = "SubHome";
constexpr const char* kNotOpenMessage = "您所在机构暂未开放此权限";

std::shared_ptr<HomeControllerOperations> home() { return HomeControllerOperations::shareHomeController(); }

using platform::value::getString;

// Does nothing when there is no home page or it has no controller.
void presentByHome(const std::shared_ptr<platform::ui::ViewController>& screen) {
  auto h = home();
  auto controller = h ? h->homeViewController() : nullptr;
  if (controller) controller->presentViewController(screen, true);
}

}  // namespace

// Replaces any overlay already open. The page itself is the table's data source and delegate, so
// subListArray_ has to be filled before reloadData makes the table ask for its rows.
void SubHomeViewController::showSubList(const Json& items, const HomeIconObject& record) {
  if (subView_) subView_->removeFromSuperview();
  subView_ = nullptr;
  auto overlay = SubIconView::initWithFrame(view()->frame());
  overlay->titleLabel()->setText(record.menuHint);
  auto self = sharedAs<SubHomeViewController>();
  overlay->setDelegateController(self);
  overlay->tabView()->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  overlay->tabView()->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  // The page holds the overlay and the overlay holds its button's handler; a strong pointer to the
  // page here would close that ring and keep the page alive.
  std::weak_ptr<SubHomeViewController> weak = self;
  overlay->backbtn()->addTarget(this, [weak](platform::ui::Control&) {
    if (auto page = weak.lock()) page->subBackBtnTaped();
  }, platform::ui::control_event::kTouchUpInside);
  subListArray_ = Json::array();
  // Row numbers count the kept items only. Of three items whose second has isShow "0", row 1 is
  // the third item, so the table methods must index subListArray_ and not the list that came in.
  for (const auto& item : items)
    if (item.is_object() && isOpen(item)) subListArray_.push_back(item);
  subView_ = overlay;
  view()->addSubview(overlay);
  overlay->tabView()->reloadData();
}

void SubHomeViewController::subBackBtnTaped() {
  if (subView_) subView_->removeFromSuperview();
  subView_ = nullptr;
}

long SubHomeViewController::numberOfRowsInSection(platform::ui::TableView&, long) {
  return static_cast<long>(subListArray_.size());
}

std::optional<double> SubHomeViewController::heightForRowAtIndexPath(platform::ui::TableView&,
                                                                    const platform::ui::IndexPath&) {
  return SubIconCell::kRowHeight;
}

std::shared_ptr<platform::ui::TableViewCell> SubHomeViewController::cellForRowAtIndexPath(
    platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) {
  std::shared_ptr<platform::ui::TableViewCell> cell = table.dequeueReusableCellWithIdentifier(subhome::kRowReuseIdentifier);
  if (!cell) cell = SubIconCell::loadFromNib();
  const Json& item = subListArray_.at(static_cast<std::size_t>(indexPath.row));
  // A reused cell still carries its former row's picture, so an item without a picture name has to
  // set null instead of leaving the view alone.
  if (auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(cell->viewWithTag(SubIconCell::kImageTag))) {
    const std::string name = getString(item, subhome::kMenuImageKey);
    image->setImage(name.empty() ? nullptr : platform::ui::Image::imageNamed(name));
  }
  if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(cell->viewWithTag(SubIconCell::kLabelTag)))
    label->setText(getString(item, subhome::kMenuHintKey));
  return cell;
}

void SubHomeViewController::didSelectRowAtIndexPath(platform::ui::TableView& table,
                                                    const platform::ui::IndexPath& indexPath) {
  const std::size_t row = static_cast<std::size_t>(indexPath.row);
  // A copy, because the routing below may replace the list while the item's texts are still
  // needed; a row beyond the list gives a null item.
  const Json item = row < subListArray_.size() ? subListArray_[row] : Json(nullptr);
  const std::string route = getString(item, subhome::kRouterKey);
  const std::string code = getString(item, subhome::kMenuCodeKey);
  auto self = sharedAs<SubHomeViewController>();  // a branch may close the overlay
  // Tested before the route, because an external link's route goes to the system through openURL,
  // while another row's route goes to the home page.
  if (code == subhome::kExternalLinkCode) {
    routeExternalLink(route, getString(item, subhome::kTestRouterKey));
  } else if (!route.empty()) {
    if (auto h = home()) h->handleLeftMenuSkip(route);
  } else {
    runRowFeature(code);
  }
  table.deselectRowAtIndexPath(indexPath, true);
}

// Tries the link, then the fallback route, then an alert. An empty route skips openURL, and a link
// that openURL refuses counts like an empty one, except for the alert's button text. The alert's
// tag makes its button leave the whole page, not just the overlay.
void SubHomeViewController::routeExternalLink(const std::string& route, const std::string& fallback) {
  if (!route.empty() && platform::ui::Application::shared().openURL(route)) return;
  if (!fallback.empty()) {
    if (auto h = home()) h->handleLeftMenuSkip(fallback);
    return;
  }
  showAlert("", route.empty() ? "关闭" : "确定", kLeavePageAlertTag);
}

// Reached only with an empty route and a code other than the external link's. An unknown code ends
// in the alert whose button closes the overlay and leaves the page open.
void SubHomeViewController::runRowFeature(const std::string& code) {
  if (code == subhome::kPhotoUploadCode) {
    if (auto h = home()) h->handlePhotoUpload();
  } else if (code == subhome::kClaimCode) {
    // The claim screen is one shared instance, so it is given its target before it is presented;
    // otherwise it could show what an earlier use left there.
    auto claim = PocketClaimViewController::shareInstance();
    claim->gotoPocketClaim(subhome::kClaimEntryPath);
    presentByHome(claim);
  } else if (code == subhome::kClaimLookupCode) {
    lookUpClaim();
  } else if (code == subhome::kActivitiesCode) {
    presentByHome(CustomNavigation::initWithRootViewController(AllActivitiesViewController::create()));
  } else {
    showAlert("温馨提示", "确定", kCloseSubListAlertTag);
  }
}

void SubHomeViewController::lookUpClaim() {
  // The callback captures nothing of the page, so it works even if the page is gone by then;
  // presentByHome looks the home page up at that moment.
  ClaimLookup::lookUp([](const std::string& value) {
    auto address = ClaimLookup::claimPageAddress(value);
    // Without an address no screen opens and the user sees no alert; the log line names the reason
    // but not the value.
    if (!address) {
      APP_LOG(kLog, "claim page not opened: not https on the pocket host");
      return;
    }
    auto claim = PocketClaimViewController::shareInstance();
    claim->loadWebPage(*address);
    presentByHome(claim);
  });
}

// The message is the same for both callers; the tag alone tells clickedButtonAtIndex what to
// close. The page has to be owned by a shared_ptr for sharedAs to hand it over as delegate.
void SubHomeViewController::showAlert(const std::string& title, const std::string& buttonTitle, long tag) {
  auto alert = platform::ui::AlertView::initWithTitle(
      title, kNotOpenMessage, std::static_pointer_cast<platform::ui::AlertViewDelegate>(sharedAs<SubHomeViewController>()),
      buttonTitle);
  alert->setTag(tag);
  alert->show();
}
