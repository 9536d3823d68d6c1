#include "plugin-sdk/core/host/VelmoraLib.h"

#include <mutex>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/ProcessServices.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"

namespace {

std::mutex& hookMutex() {
  static std::mutex mutex;
  return mutex;
}

VelmoraLib::Initialisation& hook() {
  static VelmoraLib::Initialisation initialisation;
  return initialisation;
}

}  // namespace

VelmoraLib::VelmoraLib()
    : appInfo_(std::make_shared<AppInfo>()),
      loginInfo_(std::make_shared<LoginInfo>()),
      shareInfo_(std::make_shared<ShareInfo>()) {}

std::shared_ptr<VelmoraLib> VelmoraLib::share() {
  static platform::ProcessInstance<VelmoraLib> instance;
  bool made = false;
  auto lib = instance.get([] { return std::shared_ptr<VelmoraLib>(new VelmoraLib()); }, &made);
  // The start-up runs outside the singleton's lock, so that it (or another
  // thread meanwhile) can ask for the instance.
  if (made) lib->start();
  return lib;
}

void VelmoraLib::start() {
  Initialisation initialisation;
  {
    std::lock_guard<std::mutex> lock(hookMutex());
    initialisation = hook();
  }
  if (initialisation) initialisation(*this);
  startState_ = StartState::Started;
}

void VelmoraLib::setInitialisation(Initialisation initialisation) {
  std::lock_guard<std::mutex> lock(hookMutex());
  hook() = std::move(initialisation);
}

void VelmoraLib::installInitialisation() { setInitialisation(&VelmoraLib::initialise); }

std::vector<std::shared_ptr<VmrPluginListItem>> VelmoraLib::getAllPluginModelsArray() const {
  return VmrPluginCenterSeam::shared()->getFPluginList();
}

std::string VelmoraLib::getSdkVersion() const { return VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion(); }

std::string VelmoraLib::getSdkVersionStr() const { return getSdkVersion(); }

std::string VelmoraLib::hmacSha1(const std::string& key, const std::string& text) const {
  return KVInterface_Crypt::Encrypt_HmacSha1(key, text).value_or("");
}
