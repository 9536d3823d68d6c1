#pragma once
// The one object through which a host application embeds the plug-in SDK: it
// holds the host records (AppInfo, LoginInfo, ShareInfo), which the host fills
// in place, and the host's delegate; the host operations are its methods.
//
// share() creates the instance on first use and keeps it for the process.
// Creation first runs the SDK's initialisation (a hook that the start-up code
// installs; the records do not exist yet while it runs, and it must not call
// share()), then attaches new records, so every later read finds the same
// three record objects.
//
// The delegate is held weakly: a released host simply receives nothing. Host
// operations are called on the main thread; share() is safe from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "plugin-sdk/core/host/AppInfo.h"
#include "plugin-sdk/core/host/LoginInfo.h"
#include "plugin-sdk/core/host/OnVelmoraBusinessDelegate.h"
#include "plugin-sdk/core/host/OnVelmoraUIChangeDelegate.h"
#include "plugin-sdk/core/host/ShareInfo.h"
#include "platform/foundation/Types.h"

class VmrMainScrollView;
class VmrPluginListItem;

class VelmoraLib {
 public:
  static std::shared_ptr<VelmoraLib> share();

  // The SDK's initialisation, run once inside the first share(). A setting of
  // the process (the start-up installs it before the host first asks); an
  // empty hook runs nothing.
  using Initialisation = std::function<void(VelmoraLib& lib)>;
  static void setInitialisation(Initialisation hook);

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
  std::shared_ptr<VmrMainScrollView> mainScrollView() const { return mainScrollView_.lock(); }
  void setMainScrollView(const std::shared_ptr<VmrMainScrollView>& view) { mainScrollView_ = view; }

  // NO after construction; YES from the first environment call on. Gates the
  // panel's creation and the data refresh.
  bool isVelmoraInit() const { return isVelmoraInit_; }
  void setIsVelmoraInit(bool on) { isVelmoraInit_ = on; }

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
  // Any other type only stores.
  void appLoginType(std::int32_t type);
  // Forgets everything login-bound, then posts
  // "VelmoraRenewPluginContentNotification",
  // "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification" and
  // "VelmoraRenewMessageListNotification" in this order.
  void appLogout();
  // Forgets everything login-bound: the global state's login values, the host
  // record, the stored values and login time, the plug-in cookies and the
  // message center's identity.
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
  VelmoraLib() = default;

  std::shared_ptr<AppInfo> appInfo_;
  std::shared_ptr<LoginInfo> loginInfo_;
  std::shared_ptr<ShareInfo> shareInfo_;
  std::weak_ptr<OnVelmoraBusinessDelegate> businessDelegate_;
  std::weak_ptr<OnVelmoraUIChangeDelegate> uiChangeDelegate_;
  std::weak_ptr<VmrMainScrollView> mainScrollView_;
  bool isVelmoraInit_ = false;
};
