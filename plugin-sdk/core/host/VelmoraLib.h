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
#include <functional>
#include <memory>
#include <string>

#include "plugin-sdk/core/host/AppInfo.h"
#include "plugin-sdk/core/host/LoginInfo.h"
#include "plugin-sdk/core/host/OnVelmoraBusinessDelegate.h"
#include "plugin-sdk/core/host/OnVelmoraUIChangeDelegate.h"
#include "plugin-sdk/core/host/ShareInfo.h"

class VmrMainScrollView;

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
