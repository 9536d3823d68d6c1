#include "plugin-sdk/web-container/commands/login/KVInterface_CheckLoginStatus.h"

#include <algorithm>

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/principal/VmrUserPrincipalBySignDelegate.h"
#include "plugin-sdk/core/principal/VmrUserPrincipalBySignManager.h"
#include "plugin-sdk/web-container/commands/VmrCommandValues.h"

using platform::Json;
using platform::text::equalsIgnoreCase;

namespace {
constexpr const char* kException = "kVmrUserPrincipalBySignException";
}

// The delegate of one user-principal request: answers its own call once.
class KVInterface_CheckLoginStatus::Request : public VmrUserPrincipalBySignDelegate {
 public:
  Request(std::weak_ptr<KVInterface_CheckLoginStatus> owner, VmrPageCall call)
      : owner_(std::move(owner)), call_(std::move(call)) {}

  void getUserLoginStateSuccessInfo(const std::string& info) override {
    KVInterface_CheckLoginStatus::getUserLoginStateSuccessInfo(info, call_);
    done();
  }
  void getUserLoginStateFialInfo() override {
    KVInterface_CheckLoginStatus::getUserLoginStateFialInfo(call_);
    done();
  }
  bool waiting() const { return !manager_.expired(); }
  void setManager(const std::shared_ptr<VmrUserPrincipalBySignManager>& manager) { manager_ = manager; }

 private:
  void done() {
    if (auto owner = owner_.lock()) owner->finished(this);
  }
  std::weak_ptr<KVInterface_CheckLoginStatus> owner_;
  std::weak_ptr<VmrUserPrincipalBySignManager> manager_;
  VmrPageCall call_;
};

std::shared_ptr<KVInterface_CheckLoginStatus> KVInterface_CheckLoginStatus::sharedKVInterface_CheckLoginStatus() {
  static std::shared_ptr<KVInterface_CheckLoginStatus>* instance = [] {
    auto* made = new std::shared_ptr<KVInterface_CheckLoginStatus>();
    platform::ProcessServices::add([made] { made->reset(); });
    return made;
  }();
  if (!*instance) instance->reset(new KVInterface_CheckLoginStatus());
  return *instance;
}

void KVInterface_CheckLoginStatus::checkLoginStatus(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  argsArray_ = call.arguments();
  // Requests whose manager went without an answer (no network) are dropped.
  std::erase_if(pending_, [](const std::shared_ptr<Request>& r) { return !r->waiting(); });
  auto request = std::make_shared<Request>(weak_from_this(), call);
  auto manager = std::make_shared<VmrUserPrincipalBySignManager>();
  request->setManager(manager);
  manager->setDelegate(request);
  pending_.push_back(request);
  manager->loadData();
}

void KVInterface_CheckLoginStatus::finished(const Request* request) {
  std::erase_if(pending_, [request](const std::shared_ptr<Request>& r) { return r.get() == request; });
}

int KVInterface_CheckLoginStatus::loginStatus(const std::string& code, std::string loginType) {
  if (!loginType.empty() &&
      (platform::text::utf16Length(loginType) == 1 || !platform::text::hasPrefixIgnoreCase(loginType, "15")))
    loginType = "15";
  const bool exception = equalsIgnoreCase(code, kException);
  if (!equalsIgnoreCase(code, "0") && !exception) return 0;
  if (loginType == "15") return 3;
  if (loginType == "15-02") return 1;
  if (loginType == "15-03") return 2;
  return exception ? 4 : 0;
}

Json KVInterface_CheckLoginStatus::loginStateAnswer(const std::string& info) {
  const Json reply = platform::value::parseJsonOrNull(info);
  using vmr::commands::nonEmptyText;
  const int status = loginStatus(nonEmptyText(reply, "code"), nonEmptyText(reply, "loginType"));
  return {{"loginStatus", std::to_string(status)},
          {"clientNo", nonEmptyText(reply, "ruqClientNo")},
          {"memberId", nonEmptyText(reply, "sourceMemberId")}};
}

void KVInterface_CheckLoginStatus::getUserLoginStateSuccessInfo(const std::string& info, const VmrPageCall& call) {
  call.succeedWithObject(loginStateAnswer(info));
}

void KVInterface_CheckLoginStatus::getUserLoginStateFialInfo(const VmrPageCall& call) { call.fail(kFailureText); }
