#pragma once
// The answers of the user-principal request. Both optional; held weakly.
#include <string>

class VmrUserPrincipalBySignDelegate {
 public:
  virtual ~VmrUserPrincipalBySignDelegate() = default;
  // The decrypted user principal, or one of the texts {"code":"kVmrUserUnLogin"},
  // {"code":"kVmrUserLoginOutTime"}, {"code":"kVmrUserPrincipalBySignException"}.
  virtual void getUserLoginStateSuccessInfo(const std::string& info) { (void)info; }
  // The request failed, or its answer could not be read.
  virtual void getUserLoginStateFialInfo() {}
};
