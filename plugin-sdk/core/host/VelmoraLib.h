#pragma once
// The one object through which a host application embeds the plug-in SDK: it
// holds the host records (AppInfo, LoginInfo, ShareInfo), which the host fills
// in place, and the host's delegate; the host operations are its methods.
//
// share() creates the instance on first use and keeps it for the process.
// The instance exists, with its three empty records, before the SDK's
// initialisation runs (a hook that the start-up code installs), and the
// singleton's lock is not held while it runs: a share() from inside the
// initialisation, or from another thread meanwhile, gets the same object at
// once, in state Starting; once the initialisation has returned the state is
// Started. The host fills the records in place, so every read finds the same
// three record objects. installInitialisation() installs the SDK's own
// construction (crash guards, reflection, the memory-warning observer, the
// settings file, the offline and plug-in web caches and the SDK database);
// the application's start-up calls it before the host first asks, and so do
// the tests of the start-up.
//
// Deviation: the records exist (empty) while the initialisation runs, where
// the SDK attached them only afterwards; a reader during start-up thus finds
// empty values instead of no record.
//
// Until the first initVelmoraInfoWithEnv the panel is not made and the data
// refresh does nothing; that call starts the local services (analytics, the
// network monitor, the message observable and center, the migration of older
// messages, the catalogue seeds) once, and only while the SDK is switched on.
//
// The delegate is held weakly: a released host simply receives nothing. Host
// operations are called on the main thread; share() is safe from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin-sdk/core/host/AppInfo.h"
#include "plugin-sdk/core/host/LoginInfo.h"
#include "plugin-sdk/core/host/OnVelmoraBusinessDelegate.h"
#include "plugin-sdk/core/host/OnVelmoraUIChangeDelegate.h"
#include "plugin-sdk/core/host/ShareInfo.h"
#include "platform/foundation/Types.h"
#include "plugin-sdk/core/host/VmrMainBgView.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"

class VmrPluginListItem;
namespace platform::net {
class ReachabilityMonitor;
}
namespace platform::ui {
class ViewController;
}

class VelmoraLib : public std::enable_shared_from_this<VelmoraLib> {
 public:
  enum class StartState { Starting, Started };

  static std::shared_ptr<VelmoraLib> share();
  // Starting while the initialisation runs, Started after it.
  StartState startState() const { return startState_.load(); }

  // The SDK's initialisation, run once inside the first share(). A setting of
  // the process (the start-up installs it before the host first asks); an
  // empty hook runs nothing.
  using Initialisation = std::function<void(VelmoraLib& lib)>;
  static void setInitialisation(Initialisation hook);
  // Makes the SDK's construction (initialise) the initialisation.
  static void installInitialisation();

  // ---- start-up
  // Settings of the start-up, kept with the SDK's other names.
  static constexpr const char* kSettingsFileName = "VelmoraInfo.plist";
  static constexpr const char* kWebCacheId = "JQ01100000000_01_SDK";
  static constexpr const char* kCoverInstallationKey = "VmrSdkVersionForCoverInstallation";
  static constexpr const char* kRefreshDateKey = "VmrRequestTimeForMonitorNetworkChange";
  // Seconds between two full refreshes.
  static constexpr double kRefreshInterval = 60;

  // The construction, in order: crash guards on; the reflection tables; the
  // memory warning empties the shared URL cache; initVelmoraConfig; the
  // offline web cache; the plug-in web cache (id, SDK version, key);
  // createSQLiteInfo.
  static void initialise(VelmoraLib& lib);
  // Reads the settings file of the resource bundle (a missing or unreadable
  // one counts as empty, with a log line): log switch, environment, version
  // and release date; forgets the download dates when the version changed
  // (other letter case is the same version).
  void initVelmoraConfig();
  // The SDK database ("db/velmora.sqlite", version 2), the older message
  // store when it is there, the database check and the image folder.
  void createSQLiteInfo();
  // Environment 0 production, 1 and 2 test, 3 acceptance. Each call sets it,
  // loads the stored request configuration and the fault switch and observes
  // the switch notification once more (managerVelmoraView); the first call
  // also starts initLocalData when the SDK is switched on.
  void initVelmoraInfoWithEnv(unsigned env);
  void initLocalData();
  // Refreshes the data when the network comes back (throttled there).
  void monitorNetworkChange();
  // Switches the SDK's, the offline web cache's and the message center's logs.
  void openDebugLog(bool on);

  // ---- data refresh and the panel
  // Downloads the configuration and the switch, and while the SDK is switched
  // on the common configuration, catalogues, voice list and carousel, at most
  // once in 60 s and only once the panel exists; the stamp is stored only
  // while switched on.
  void requestVelmoraData();
  // The SDK's root view with the panel; nothing before initVelmoraInfoWithEnv.
  // A root view that exists already comes back unchanged.
  std::shared_ptr<VmrMainBgView> createVelmoraView(const std::shared_ptr<VmrViewInfo>& viewInfo,
                                                   const std::shared_ptr<platform::ui::ViewController>& controller);
  // Shows (and refreshes) or hides the root view by the switch, on the main queue.
  void managerVelmoraView();
  void renewAppList();
  void scrollToVelmoraHomePage();
  void animationUp();
  void animationDown();
  // The tile area's height while switched on, else the largest float.
  float getMiddleViewHeight() const;

  // ---- host plug-ins, hand-offs and the loading view
  // Opens a host plug-in (display scenario "F"); no id takes the first
  // plug-in of the first level. A non-empty extra value is kept for the page
  // and appended to a copy of the item's address with the id; the stored item
  // keeps its address. Logs never carry the extra value.
  void openPluginWithId(const std::string& pluginId, const std::string& extraParamValue,
                        const std::shared_ptr<platform::ui::ViewController>& controller);
  void onBackToHostAppNativeHandleType(std::int32_t type, const platform::Json& backPargram);
  bool setPluginValue(const platform::Json& value, const std::string& key);
  std::optional<platform::Json> getPluginValueForKey(const std::string& key);
  void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton);
  void removeLoadingGameView();

  const std::shared_ptr<AppInfo>& appInfo() const { return appInfo_; }
  const std::shared_ptr<LoginInfo>& loginInfo() const { return loginInfo_; }
  const std::shared_ptr<ShareInfo>& shareInfo() const { return shareInfo_; }

  // The host object, held weakly, as each protocol it adopts (empty for a
  // protocol it does not adopt). The host type must be polymorphic.
  template <class Host>
  void setDelegate(const std::shared_ptr<Host>& host) {
    businessDelegate_ = std::dynamic_pointer_cast<OnVelmoraBusinessDelegate>(host);
    uiChangeDelegate_ = std::dynamic_pointer_cast<OnVelmoraUIChangeDelegate>(host);
  }
  std::shared_ptr<OnVelmoraBusinessDelegate> delegate() const { return businessDelegate_.lock(); }
  std::shared_ptr<OnVelmoraUIChangeDelegate> uiChangeDelegate() const { return uiChangeDelegate_.lock(); }

  // The panel's scroll view, held weakly; set when the panel is built.
  std::shared_ptr<platform::ui::View> mainScrollView() const { return mainScrollView_.lock(); }
  void setMainScrollView(const std::shared_ptr<platform::ui::View>& view) { mainScrollView_ = view; }

  // NO after construction; YES from the first environment call on. Gates the
  // panel's creation and the data refresh.
  bool isVelmoraInit() const { return isVelmoraInit_; }
  void setIsVelmoraInit(bool on) { isVelmoraInit_ = on; }

  // The host plug-ins of the stored catalogue (display scenario "F"), by
  // order index: the first level the host opens by id, read from the
  // catalogue's store through the plug-in center (empty while none is
  // installed or stored). After onUpdatePluginModels it gives the new list.
  std::vector<std::shared_ptr<VmrPluginListItem>> getAllPluginModelsArray() const;

  // Both give the SDK version of the global state.
  std::string getSdkVersion() const;
  std::string getSdkVersionStr() const;

  // Base64 of the HMAC-SHA1 of the text under the key (both UTF-8); "" when
  // it cannot be made.
  std::string hmacSha1(const std::string& key, const std::string& text) const;

  // ---- login and logout
  // The host reports a login attempt (0 logged in, 1 not logged in): the
  // values of loginInfo are stored (kept in the keychain) with the login time;
  // then, while the SDK is switched on, the plug-in waiting for the login
  // opens: at the page after the login (redirectURL) for 0, at the account
  // service's signed login page for 1; it keeps its own addresses afterwards.
  // Any other type only stores. A value the keychain refuses is logged (by
  // key) and not kept, and no earlier agent's value is left in its place.
  void appLoginType(std::int32_t type);
  // Forgets everything login-bound, then posts
  // "VelmoraRenewPluginContentNotification",
  // "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification" and
  // "VelmoraRenewMessageListNotification" in this order.
  void appLogout();
  // Forgets everything login-bound: the global state's login values, the host
  // record, the stored values and login time, the plug-in cookies and the
  // message center's identity. A stored value the keychain will not remove is
  // logged (by key) and reads as nothing from then on.
  void clearUserData();
  // {"vorbId", "ssoTicket", "sessionSecret"}: the stored values, "" for none.
  platform::Json getPersisitLoginInfo() const;
  // The refreshes after a login: the user information, the plug-in contents
  // and the message list.
  void loginSuccess();
  // Points the item at the account service's login page with the signed
  // context (appId, timestamp, vorbAppId, returnURL = the item's address,
  // registerURL, signType "SHA1", signature); nothing for no item or while no
  // login page is configured.
  void loginUnHandler(const std::shared_ptr<VmrPluginListItem>& item);
  // Brings back a voice panel that the hand-back to the login dismissed.
  void presentVoiceView();

  VelmoraLib(const VelmoraLib&) = delete;
  VelmoraLib& operator=(const VelmoraLib&) = delete;

 private:
  VelmoraLib();
  // Runs the installed initialisation, then marks the instance Started.
  void start();

  std::shared_ptr<AppInfo> appInfo_;
  std::shared_ptr<LoginInfo> loginInfo_;
  std::shared_ptr<ShareInfo> shareInfo_;
  std::weak_ptr<OnVelmoraBusinessDelegate> businessDelegate_;
  std::weak_ptr<OnVelmoraUIChangeDelegate> uiChangeDelegate_;
  std::weak_ptr<platform::ui::View> mainScrollView_;
  std::shared_ptr<platform::net::ReachabilityMonitor> networkMonitor_;
  bool isVelmoraInit_ = false;
  std::atomic<StartState> startState_{StartState::Starting};
};
