#pragma once
// The shell's home page, the single one (shareHomeController): a red top bar
// with the agent's name and the login button, the eight function groups
// (each opens its second-level menu page over the home page) and the More
// entry, and under them the plug-in SDK's panel. Loading the view starts the
// SDK for the configured environment (initVelmoraInfoWithEnv), embeds the
// view of createVelmoraView and refreshes it (requestVelmoraData); every
// appearance embeds it again and asks for a refresh (the SDK answers at most
// once a minute, and not before its switch is known).
//
// It is what the second-level menu page asks of the home page
// (HomeControllerOperations) and its routing delegate, and the SDK's host:
// asked to log in (onBackToLogin) it presents the login screen.
//
// Routes (handleMenuSkip:MenuCode:, handleLeftMenuSkip:) go, by the
// settings, to a plug-in by id (openPluginWithId), the signing procedure
// (the electronic signature over this page), the shell's web page that runs
// the face check, or the recommendation module; an unknown route is logged
// and opens nothing. The web page is made by the application
// (setWebScreenMaker), whose web screen links this library.
//
// Main thread. The registration is weak: the page lives as long as the
// window that shows it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/host/OnVelmoraBusinessDelegate.h"
#include "share-module/main/DataTalkingDelegate.h"
#include "shell/home/HomeControllerOperations.h"
#include "shell/home/SubHomeDelegate.h"

class SubHomeViewController;
class LoginViewController;
class ESignatureController;
class SignEntranceDelegate;

class HomeViewController : public platform::ui::ViewController,
                           public HomeControllerOperations,
                           public SubHomeDelegate,
                           public OnVelmoraBusinessDelegate,
                           public DataTalkingDelegate {
 public:
  enum class Destination { Plugin, Signing, FaceCheck, Recommendation, Unknown };

  struct Settings {
    unsigned environment = 1;    // the SDK's: 0 production, 1 and 2 test, 3 acceptance
    std::string hotNewsAddress;  // GET, answering {"code": "0", "body": {"count": n}}
    std::map<std::string, std::string> pluginRoutes = {{"tools/scan", "PLG_HOST_SCAN"}};
    std::string signingRoute = "insure/electronic";
    std::string faceCheckRoute = "service/faceCheck";
    std::string recommendationRoute = "more/recommend";
    std::string faceCheckPage;  // the shell's web page that starts a face check
  };
  static const Settings& settings();
  static void setSettings(const Settings& settings);

  // A new home page, registered as the one.
  static std::shared_ptr<HomeViewController> create();
  // The registered home page's controller, else the key window's root.
  static std::shared_ptr<platform::ui::ViewController> shareHomeController();
  static void setShareHomeController(std::weak_ptr<platform::ui::ViewController> controller);

  using WebScreenMaker = std::function<std::shared_ptr<platform::ui::ViewController>(const std::string& url)>;
  static void setWebScreenMaker(WebScreenMaker maker);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // ---- what the page shows
  const std::shared_ptr<platform::ui::Label>& agentLabel() const { return agentLabel_; }
  const std::vector<std::shared_ptr<platform::ui::Button>>& groupButtons() const { return groupButtons_; }
  std::shared_ptr<platform::ui::View> panelView() const { return panel_; }
  std::shared_ptr<SubHomeViewController> subHomePage() const { return subHome_; }
  // Opens a group's second-level menu page over the home page.
  std::shared_ptr<SubHomeViewController> openGroup(std::int32_t code);

  // ---- login
  bool loggedIn() const { return !userId_.empty(); }
  const std::string& userName() const { return userName_; }
  void presentLogin();
  // The login screen while it is shown.
  std::shared_ptr<LoginViewController> loginScreen() const { return login_.lock(); }
  // The agent's login values, privileges and number are forgotten, then the SDK's logout.
  void logout();
  void onBackToLogin() override { presentLogin(); }
  bool respondsToOnBackToLogin() const override { return true; }

  // ---- routing
  Destination destinationOf(const std::string& route) const;
  void routeTo(const std::string& route);
  // What routing and the components did, one line each in order
  // ("plugin PLG_HOST_SCAN", "signing", "signing sealed", "face check", ...).
  const std::vector<std::string>& journal() const { return journal_; }
  void startSigning(const platform::Json& params);
  void openFaceCheckPage();
  void openRecommendation();
  // The last signing's sealed envelope ("" before one), and the signing in progress.
  const std::string& signingEnvelope() const { return signingEnvelope_; }
  const std::shared_ptr<ESignatureController>& signing() const { return signing_; }

  // ---- HomeControllerOperations
  void handleVelmora(bool show) override;
  std::optional<std::string> getUserPrivWithKey(const std::string& menuCode) override;
  long getZxNum() override { return hotNews_; }
  void getZxNumFromServer() override;
  void setIsShowSelf(bool value) override { isShowSelf_ = value; }
  void setIsShowSelfWebView(bool value) override { isShowSelfWebView_ = value; }
  void setIsFromPocket(bool value) override { isFromPocket_ = value; }
  void setFromPageIndex(int index) override { fromPageIndex_ = index; }
  void handleNearByClient() override;
  void handleSecondHomeFeature() override;
  void handleLeftMenuSkip(const std::string& route) override { routeTo(route); }
  void handlePhotoUpload() override;
  std::shared_ptr<platform::ui::ViewController> homeViewController() override;
  int fromPageIndex() const { return fromPageIndex_; }

  // ---- SubHomeDelegate
  void handleMenuSkip(const std::string& route, const std::string& menuCode) override;
  bool respondsToHandleMenuSkip() const override { return true; }
  void handleMoveSubHomeView() override;

  // ---- the recommendation module's analytics
  void DataTrackWith(const std::string& event, const std::string& label, const platform::Json& parameters) override;

 private:
  friend class HomeSigningReport;
  void note(const std::string& line) { journal_.push_back(line); }
  void embedPanel();
  void refreshAgent();

  std::shared_ptr<platform::ui::Label> agentLabel_;
  std::shared_ptr<platform::ui::Button> loginButton_;
  std::vector<std::shared_ptr<platform::ui::Button>> groupButtons_;
  std::shared_ptr<platform::ui::View> panel_;
  double panelTop_ = 0;
  std::shared_ptr<SubHomeViewController> subHome_;
  std::shared_ptr<platform::ui::View> groupArea_;  // holds subHome_'s view, below the status bar
  std::weak_ptr<LoginViewController> login_;
  std::shared_ptr<ESignatureController> signing_;
  std::shared_ptr<SignEntranceDelegate> signingReport_;
  std::shared_ptr<platform::net::HTTPOperation> hotNewsRequest_;
  std::string userId_, userName_;
  platform::Json privileges_ = platform::Json::object();
  long hotNews_ = 0;
  bool isShowSelf_ = false, isShowSelfWebView_ = false, isFromPocket_ = false;
  int fromPageIndex_ = 0;
  std::vector<std::string> journal_;
  std::string signingEnvelope_;
};
