/*
 * Builds the home page and sends each choice made on it to a screen, the plug-in SDK or a
 * component. Group buttons lead to openGroup, which lays one second-level page over this one; a
 * choice there returns through handleMenuSkip, which closes that page before routeTo acts on the
 * route. Login results and the hot-news count arrive in callbacks that hold the page weakly.
 * Settings, the web screen maker and the registered page sit in one process-wide state; the
 * environment is read when the view loads, so it has to be set before then, while routes are
 * looked up on each use.
 */
#include "shell/home/HomeViewController.h"

#include <chrono>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "share-module/main/JQTabBarController.h"
#include "shell/home/SubHomeMenuConstants.h"
#include "shell/home/SubHomeViewController.h"
#include "shell/login/LoginViewController.h"
#include "shell/signature-screen/ESignatureController.h"
#include "platform/foundation/Value.h"

using platform::Json;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

namespace {

constexpr const char* kLog = "Home";
constexpr double kBarHeight = 64;
constexpr double kGroupRowHeight = 72;

// The area that holds a group page: touches outside the page go on to the
// home page beneath.
class GroupArea : public platform::ui::View {
 public:
  GroupArea() : View(platform::ui::Rect()) { setBackgroundColor(platform::ui::Color::clear()); }
  std::shared_ptr<platform::ui::View> hitTest(platform::ui::Point point, const platform::ui::Event* event) override {
    auto hit = View::hitTest(point, event);
    return hit.get() == this ? nullptr : hit;
  }
};

struct State {
  HomeViewController::Settings settings;
  std::weak_ptr<platform::ui::ViewController> home;
  HomeViewController::WebScreenMaker webScreenMaker;
};

State& state() {
  static auto* s = [] {
    auto* made = new State();
    // Reset in place: references handed out by settings() stay valid but then show the defaults.
    platform::ProcessServices::add([made] { *made = State(); });
    return made;
  }();
  return *s;
}

struct GroupEntry {
  std::int32_t code;
  const char* title;
};
constexpr GroupEntry kGroupEntries[] = {{200, "客户管理"}, {300, "业绩管理"}, {400, "快捷服务"}, {500, "我的工具"},
                                        {600, "投保管理"}, {700, "人力发展"}, {800, "资讯分享"}, {900, "综合金融"}};

}  // namespace

// The electronic signature's report, handed back to the home page.
class HomeSigningReport : public SignEntranceDelegate {
 public:
  // Weak because the page owns this report through signingReport_; a strong pointer would keep
  // both alive for good.
  explicit HomeSigningReport(std::weak_ptr<HomeViewController> home) : home_(std::move(home)) {}
  void SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& signImage,
                                                    const std::optional<platform::Data>&,
                                                    const std::optional<platform::Data>&,
                                                    const std::string& encodeString) override {
    auto home = home_.lock();
    if (!home) return;
    // Only the sealed string is kept. The picture merely decides the journal wording, and the
    // other two data blocks are not used.
    home->signingEnvelope_ = encodeString;
    home->note(std::string("signing sealed") + (signImage ? " with the signature picture" : ""));
  }
  void SignEntranceFailCallBackWithErrorCode(const std::string& code, const std::optional<std::string>& message) override {
    if (auto home = home_.lock()) home->note("signing failed " + code + (message ? " " + *message : std::string()));
  }

 private:
  std::weak_ptr<HomeViewController> home_;
};

const HomeViewController::Settings& HomeViewController::settings() { return state().settings; }
void HomeViewController::setSettings(const Settings& settings) { state().settings = settings; }
void HomeViewController::setWebScreenMaker(WebScreenMaker maker) { state().webScreenMaker = std::move(maker); }

std::shared_ptr<HomeViewController> HomeViewController::create() {
  auto home = std::make_shared<HomeViewController>();
  // Two separate registrations: this one serves callers who want a view controller, the next
  // serves those who use the HomeControllerOperations interface. Filling only one would leave the
  // other lookup without this page.
  setShareHomeController(home);
  HomeControllerOperations::setShareHomeController(home);
  return home;
}

std::shared_ptr<platform::ui::ViewController> HomeViewController::shareHomeController() {
  // An expired registration falls through to the key window's root controller, which may be some
  // other controller; without a key window the result is nullptr.
  if (auto h = state().home.lock()) return h;
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

void HomeViewController::setShareHomeController(std::weak_ptr<platform::ui::ViewController> controller) {
  state().home = std::move(controller);
}

// ---- the page

void HomeViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto page = view();
  page->setBackgroundColor(Color::rgb255(249, 249, 249));
  const double W = page->bounds().width();

  auto bar = platform::ui::View::initWithFrame(Rect(0, 0, W, kBarHeight));
  bar->setBackgroundColor(Color::rgb255(246, 57, 15));
  agentLabel_ = platform::ui::Label::initWithFrame(Rect(16, 26, W - 120, 28));
  agentLabel_->setTextColor(Color::white());
  agentLabel_->setFont(Font::boldSystemFontOfSize(18));
  bar->addSubview(agentLabel_);
  loginButton_ = platform::ui::Button::initWithFrame(Rect(W - 96, 24, 84, 32));
  loginButton_->setTitleColor(Color::white(), platform::ui::control_state::kNormal);
  loginButton_->titleLabel()->setFont(Font::systemFontOfSize(15));
  // The handlers capture the page weakly, since the page owns the buttons and the buttons own the
  // handlers.
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  loginButton_->addTarget(this, [weak](platform::ui::Control&) {
    auto self = weak.lock();
    if (!self) return;
    if (self->loggedIn())
      self->logout();
    else
      self->presentLogin();
  }, platform::ui::control_event::kTouchUpInside);
  bar->addSubview(loginButton_);
  page->addSubview(bar);

  // The eight groups and More, in rows of five.
  const double cell = W / 5;
  std::size_t index = 0;
  auto addEntry = [&](const std::string& title, std::function<void()> action) {
    // With a width of 375 a cell is 75 wide. Index 7 falls in column 2 of row 1, so x is 150 and y
    // is 64 + 72 = 136, and the button's frame is 67 by 56 at (154, 144).
    const double x = cell * static_cast<double>(index % 5);
    const double y = kBarHeight + kGroupRowHeight * static_cast<double>(index / 5);
    auto b = platform::ui::Button::initWithFrame(Rect(x + 4, y + 8, cell - 8, kGroupRowHeight - 16));
    b->setTitle(title, platform::ui::control_state::kNormal);
    b->setTitleColor(Color::rgb255(51, 51, 51), platform::ui::control_state::kNormal);
    b->titleLabel()->setFont(Font::systemFontOfSize(13));
    b->setBackgroundColor(Color::white());
    b->addTarget(this, [action](platform::ui::Control&) { action(); }, platform::ui::control_event::kTouchUpInside);
    page->addSubview(b);
    groupButtons_.push_back(b);
    ++index;
  };
  for (const auto& group : kGroupEntries) {
    const std::int32_t code = group.code;
    addEntry(group.title, [weak, code] {
      if (auto self = weak.lock()) self->openGroup(code);
    });
  }
  addEntry("更多", [weak] {
    if (auto self = weak.lock()) self->openRecommendation();
  });
  // Eight groups and More make nine entries, hence two rows and a top of 64 + 144 = 208. An
  // eleventh entry would start a third row and needs this factor raised.
  panelTop_ = kBarHeight + kGroupRowHeight * 2;
  refreshAgent();

  // The plug-in SDK for this page.
  auto lib = VelmoraLib::share();
  // The delegate is in place before the SDK starts, so a callback during the start already has its
  // receiver. embedPanel below relies on panelTop_ being set above.
  lib->setDelegate(sharedAs<HomeViewController>());
  lib->initVelmoraInfoWithEnv(settings().environment);
  embedPanel();
  lib->requestVelmoraData();
}

void HomeViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  embedPanel();
  VelmoraLib::share()->requestVelmoraData();
}

void HomeViewController::embedPanel() {
  if (!isViewLoaded()) return;
  auto viewInfo = std::make_shared<VmrViewInfo>();
  // The frame that VmrViewInfo starts with supplies width and height; with a height of 800 and
  // panelTop_ at 208 the panel gets 592.
  const double height = viewInfo->viewframe.height() - panelTop_;
  viewInfo->viewframe = {0, panelTop_, viewInfo->viewframe.width(), height};
  auto root = VelmoraLib::share()->createVelmoraView(viewInfo, sharedAs<HomeViewController>());
  if (!root) return;
  panel_ = root;
  // A view already in this page keeps its frame and place. A new one goes in at index 0, beneath
  // the bar, the buttons and an open group page.
  if (root->superview() != view()) {
    root->setFrame(viewInfo->viewframe);
    view()->insertSubview(root, 0);
  }
}

std::shared_ptr<SubHomeViewController> HomeViewController::openGroup(std::int32_t code) {
  if (subHome_) handleMoveSubHomeView();
  subHome_ = SubHomeViewController::create();
  // Code and delegate are set before view() is asked for below, so the page has both if its view
  // loads then.
  subHome_->setCurrentSelectIcon(code);
  subHome_->setDelegateController(sharedAs<HomeViewController>());
  // A child of this page: the platform tells it of its appearance as it
  // enters and leaves the window. Its view keeps the frame it gives itself,
  // which is measured from below the status bar (so its own bar lies under
  // this page's), in an area of this page that starts there.
  if (!groupArea_) groupArea_ = std::make_shared<GroupArea>();
  // Measured on each opening. With a status bar of 20 and a page height of 667 the area starts at
  // 20 and is 647 high.
  const double statusBar = platform::ui::Application::shared().statusBarFrame().height();
  groupArea_->setFrame(Rect(0, statusBar, view()->bounds().width(), view()->bounds().height() - statusBar));
  view()->addSubview(groupArea_);
  addChildViewController(subHome_);
  groupArea_->addSubview(subHome_->view());
  subHome_->didMoveToParentViewController(this);
  note("group " + std::to_string(code));
  return subHome_;
}

void HomeViewController::handleMoveSubHomeView() {
  if (!subHome_) return;
  // Moving the pointer out empties subHome_ at once, so a nested call returns early, and the local
  // keeps the page alive until the removal is done, even when the page itself asked for it.
  auto page = std::move(subHome_);
  page->willMoveToParentViewController(nullptr);
  page->view()->removeFromSuperview();
  page->removeFromParentViewController();
  if (groupArea_) groupArea_->removeFromSuperview();
}

void HomeViewController::handleVelmora(bool show) {
  // YES while a second-level page covers the home page: the panel steps aside.
  if (panel_) panel_->setHidden(show);
}

// ---- login

void HomeViewController::presentLogin() {
  // login_ is weak and does not keep the screen alive; while the screen exists, a second request,
  // such as one from onBackToLogin, does nothing.
  if (loginScreen()) return;
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  auto login = LoginViewController::create(
      [weak](LoginViewController::Outcome outcome, const LoginViewController::Agent& agent) {
        auto self = weak.lock();
        if (!self) return;
        if (outcome == LoginViewController::Outcome::LoggedIn) {
          self->userId_ = agent.userId;
          self->userName_ = agent.userName;
          self->privileges_ = agent.privileges;
          self->note("logged in " + agent.userId);
          self->getZxNumFromServer();
        } else {
          self->note("login skipped");
        }
        self->refreshAgent();
      });
  login_ = login;
  presentViewController(login, false);
}

void HomeViewController::logout() {
  userId_.clear();
  userName_.clear();
  privileges_ = Json::object();
  hotNews_ = 0;
  platform::UserDefaults::standard()->removeObjectForKey(subhome::kUserIdDefaultsKey);
  VelmoraLib::share()->appLogout();
  note("logged out");
  refreshAgent();
}

void HomeViewController::refreshAgent() {
  // Before viewDidLoad there are no labels to fill; viewDidLoad calls this itself once they exist.
  if (!agentLabel_) return;
  agentLabel_->setText(loggedIn() ? userName_ + " 您好" : std::string("代理人首页"));
  loginButton_->setTitle(std::string(loggedIn() ? "退出" : "登录"), platform::ui::control_state::kNormal);
}

std::optional<std::string> HomeViewController::getUserPrivWithKey(const std::string& menuCode) {
  auto it = privileges_.find(menuCode);
  // A privilege stored as a number counts as absent, just like a missing code.
  if (it == privileges_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void HomeViewController::getZxNumFromServer() {
  const std::string address = settings().hotNewsAddress;
  // One request at a time: a call made while one is pending is dropped, not queued.
  if (address.empty() || hotNewsRequest_) return;
  platform::net::URLRequest request(address, 10);
  request.cachePolicy = platform::net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  hotNewsRequest_ = platform::net::HTTPClient::shared()->dataTask(request, [weak](const platform::net::HTTPResult& result) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the reply is judged, so a failed request or a refused answer still lets the
    // next request start.
    self->hotNewsRequest_.reset();
    Json reply = result.ok() && result.statusCode() == 200 ? platform::value::parseJsonOrNull(result.text()) : Json();
    if (!reply.is_object() || reply.value("code", "") != "0") return;
    const Json body = reply.value("body", Json::object());
    // {"code": "0", "body": {"count": 7}} stores 7. A different code text, a missing body or a
    // count given as text leaves the previous number.
    if (auto it = body.find("count"); it != body.end() && it->is_number_integer()) self->hotNews_ = it->get<long>();
  });
}

// ---- routing

HomeViewController::Destination HomeViewController::destinationOf(const std::string& route) const {
  const Settings& s = settings();
  // Whole-string matches with plug-ins first: a route in pluginRoutes wins over the same text in a
  // setting below. The empty checks keep an unset route setting from claiming an empty route.
  if (s.pluginRoutes.count(route)) return Destination::Plugin;
  if (!route.empty() && route == s.signingRoute) return Destination::Signing;
  if (!route.empty() && route == s.faceCheckRoute) return Destination::FaceCheck;
  if (!route.empty() && route == s.recommendationRoute) return Destination::Recommendation;
  return Destination::Unknown;
}

void HomeViewController::routeTo(const std::string& route) {
  switch (destinationOf(route)) {
    case Destination::Plugin: {
      const std::string id = settings().pluginRoutes.at(route);
      note("plugin " + id);
      VelmoraLib::share()->openPluginWithId(id, "", sharedAs<HomeViewController>());
      return;
    }
    case Destination::Signing:
      // From the menu no client is chosen yet: the component asks for one.
      return startSigning(Json{{"serialNumber", "E" + std::to_string(platform::clock::wallNowMillis())},
                               {"pdfKey", "投保人签名"},
                               {"signTitle", "请在下方签名确认"}});
    case Destination::FaceCheck:
      return openFaceCheckPage();
    case Destination::Recommendation:
      return openRecommendation();
    case Destination::Unknown:
      break;
  }
  APP_LOG(kLog, "no screen for the route " + route);
  note("unknown route " + route);
}

void HomeViewController::handleMenuSkip(const std::string& route, const std::string&) {
  // The group page goes and the panel returns first, so the routed screen opens over the plain
  // home page.
  handleMoveSubHomeView();
  handleVelmora(false);
  routeTo(route);
}

void HomeViewController::startSigning(const Json& params) {
  note("signing");
  // Cleared up front, so signingEnvelope() stays "" until this signing seals and a failure cannot
  // leave an older envelope showing.
  signingEnvelope_.clear();
  auto report = std::make_shared<HomeSigningReport>(sharedAs<HomeViewController>());
  signingReport_ = report;
  signing_ = ESignatureController::create();
  signing_->delegate = report;
  signing_->tempController = sharedAs<HomeViewController>();
  signing_->enterESignature(params);
}

void HomeViewController::openFaceCheckPage() {
  const std::string page = settings().faceCheckPage;
  auto maker = state().webScreenMaker;
  // No maker, an empty page setting and a maker that returns nothing all end in the same note,
  // with nothing presented.
  auto screen = maker && !page.empty() ? maker(page) : nullptr;
  if (!screen) {
    APP_LOG(kLog, "no face-check page is configured");
    return note("face check unavailable");
  }
  note("face check");
  presentViewController(platform::ui::NavigationController::initWithRootViewController(screen), false);
}

void HomeViewController::openRecommendation() {
  auto module = JQTabBarController::create();
  module->setDataTalkingDelegate(sharedAs<HomeViewController>());
  note("recommendation");
  presentViewController(module, false);
}

void HomeViewController::DataTrackWith(const std::string& event, const std::string& label, const Json& parameters) {
  platform::AnalyticsClient::shared().trackEvent(event, label, parameters);
  // The journal takes only the event name; label and parameters go to the analytics client alone.
  note("analytics " + event);
}

// ---- features the second-level menu runs here

void HomeViewController::handleNearByClient() { note("nearby clients"); }
void HomeViewController::handleSecondHomeFeature() { note("second home feature"); }
void HomeViewController::handlePhotoUpload() { note("photo upload"); }

// Shares ownership, so the page lives at least as long as the caller holds the result.
std::shared_ptr<platform::ui::ViewController> HomeViewController::homeViewController() {
  return sharedAs<HomeViewController>();
}
