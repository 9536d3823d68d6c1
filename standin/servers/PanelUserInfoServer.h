#pragma once
// The personal-centre user information (action 7, "getuserInfo_center") on
// an SdkServer, undoing the SDK's request envelope (SdkEnvelope) as the
// maker's server does: it unwraps "access_k", checks "access_sign", decrypts
// "access_t", and checks that the form's and the inner "appId" are the
// personal centre's, that "ssoTicket" is a known agent's, that "signature"
// is that agent's HMAC-SHA1 of ticket + "timestamp", and that "timestamp" is
// digits equal to "_t". It answers {"code": "0", "data": {"data": the
// agent's user info} AES-encrypted under the request's key, Base64 in
// "\r\n"-broken lines}, or {"code": "1"} for a refused request, or the code
// set with setErrorCode.
//
// Keys: makeKeys makes fresh pairs at test time and puts the SDK's halves
// (the server's DER certificate, the SDK's PKCS#12 under its pass phrase) in
// an SDK bundle folder; developmentKeys reads the halves the build made.
// Every outcome is recorded. Thread-safe.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/SdkEnvelope.h"
#include "standin/servers/SdkServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

struct PanelUserInfoAgent {
  std::string ssoTicket;
  std::string sessionSecret;
  // {"name", "headurl", "accessTicket", "isRUQUser"}, answered as the cipher's "data".
  Json userInfo;
};

class PanelUserInfoServer {
 public:
  static constexpr const char* kAction = "getuserInfo_center";
  static constexpr const char* kApplicationCode = "JQ01100000000_02_GRZX";

  // The server's halves of a key set: its private key and the SDK's certificate (PEM).
  struct Keys {
    std::string serverKeyPem;
    std::string sdkCertificatePem;
  };
  // Two fresh RSA pairs. Writes "public_key_<stage>.der" (the server's
  // certificate) and "private_key_<stage>.p12" (the SDK's key under the
  // stage's pass phrase) into `sdkBundleFolder` for the stages "prd" and
  // "test"; empty keys when they cannot be made.
  static Keys makeKeys(const std::string& sdkBundleFolder, const std::string& prdPassword,
                       const std::string& testPassword);
  // The build's development halves of a stage ("prd" or "test").
  static Keys developmentKeys(const std::string& keysFolder, const std::string& stage);

  PanelUserInfoServer(SdkServer& sdk, const Keys& keys, std::string aesIV);
  ~PanelUserInfoServer();
  PanelUserInfoServer(const PanelUserInfoServer&) = delete;
  PanelUserInfoServer& operator=(const PanelUserInfoServer&) = delete;

  void addAgent(PanelUserInfoAgent agent);
  // Answers this cipher "data" in place of {"data": user info} (a value that is no dictionary, say).
  void setDecryptedReply(std::optional<Json> reply);
  // Answers {"code": code} to every request that passes the checks.
  void setErrorCode(std::optional<std::string> code);

  // "0", the error code set, or "1: <reason>" per request, in order.
  std::vector<std::string> outcomes() const;
  // The decrypted inner parameters of the last request that opened.
  Json lastInnerParameters() const;
  // The key of the last request that opened.
  std::string lastKey() const;

 private:
  Reply userInfo(const RecordedRequest& request);

  SdkServer& sdk_;
  SdkEnvelope envelope_;
  mutable std::mutex mutex_;
  std::map<std::string, PanelUserInfoAgent> agents_;
  std::optional<Json> decryptedReply_;
  std::optional<std::string> errorCode_;
  std::vector<std::string> outcomes_;
  Json lastInner_;
  std::string lastKey_;
};

}  // namespace standin
