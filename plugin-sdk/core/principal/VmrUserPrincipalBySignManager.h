#pragma once
// The login state of the agent behind the current ticket, asked of the server
// by the encrypted user-principal request. Without a ticket or session secret
// the delegate hears {"code":"kVmrUserUnLogin"} at once and nothing is sent.
// The reply {"code", "data"} carries, under "data", the Base64 (possibly
// broken into lines) of the payload AES-encrypted with the request's key:
// code "0" gives the decrypted payload, "910005" {"code":"kVmrUserLoginOutTime"},
// another code {"code":"kVmrUserPrincipalBySignException"} while a ticket is
// held; a transfer failure, a reply that is not a JSON object, a payload that
// does not decrypt, or another code without a ticket end at
// getUserLoginStateFialInfo. Two requests are never
// taken for duplicates (each has its own key). Main thread.
#include <memory>
#include <string>

#include "plugin-sdk/core/principal/VmrUserPrincipalBySignDelegate.h"
#include "plugin-sdk/core/principal/VmrUserPrincipalBySignNetworkServer.h"
#include "plugin-sdk/core/request/VmrModelManager.h"

class VmrUserPrincipalBySignManager : public VmrModelManager {
 public:
  std::shared_ptr<VmrNetworkServer> networkServer() override;

  std::shared_ptr<VmrUserPrincipalBySignDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VmrUserPrincipalBySignDelegate>& delegate) { delegate_ = delegate; }

  bool checkIsDownloadData() override;
  void handleResponseInfo(const std::optional<platform::Json>& info) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;
  // The text trimmed at both ends with every line break (CR and LF) removed.
  static std::string handleResultString(const std::string& text);

 private:
  void answer(const std::string& info);

  std::shared_ptr<VmrUserPrincipalBySignNetworkServer> network_;
  std::weak_ptr<VmrUserPrincipalBySignDelegate> delegate_;
};
