#pragma once
// The SDK's encrypted user-principal action and its account login page, on
// an SdkServer (independent of the SDK's own code, written on OpenSSL):
//
// - "getuserprincipalbysign": unwraps "access_k" with the stage's server key,
//   checks "access_sign" against the SDK's certificate, decrypts "access_t"
//   (AES-128-CBC, the random key in a zero-filled block, the shared
//   initialisation vector, space fill), and checks that its "ssoTicket" is a
//   known agent's and its "signature" that agent's HMAC-SHA1 of ticket +
//   "timestamp". It answers {"code": "0", "data": the principal AES-encrypted
//   under the same key as Base64 broken into 76-character lines}, "910005"
//   for an agent whose login has timed out, or "1".
// - "ruqLogin": the login page, answered with 200 when its query holds the
//   fields in order (appId, timestamp, vorbAppId, returnURL, registerURL,
//   signType "SHA1", signature) and the signature is the HMAC-SHA1 under the
//   host's key over the first five; 403 otherwise.
//
// The stage's keys ("prd" for the prd and uat environments, "test" for stg1
// and stg2) are read from the folder the SDK's build made them in. Every
// outcome is recorded. Thread-safe.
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

struct SdkAgent {
  std::string ssoTicket;
  std::string sessionSecret;
  Json principal;              // the payload answered for the agent
  bool loginTimedOut = false;  // answered with "910005"
};

class SdkPrincipalServer {
 public:
  SdkPrincipalServer(SdkServer& sdk, const std::string& keysFolder, std::string aesIV);
  ~SdkPrincipalServer();

  void addAgent(SdkAgent agent);
  void setAgentTimedOut(const std::string& ssoTicket, bool timedOut);
  // Line breaks of the Base64 payload: "\r\n" (the default) or "\n".
  void setLineBreak(std::string lineBreak);
  // The host's key of the login-page signature.
  void setLoginPageKey(std::string sha1Key);

  // "0", "910005" or "1: <reason>" per user-principal request, in order.
  std::vector<std::string> principalOutcomes() const;
  // The decrypted inner parameters of the last user-principal request.
  Json lastInnerParameters() const;
  // "accepted" or "rejected: <reason>" per login-page request.
  std::vector<std::string> loginPageOutcomes() const;

 private:
  Reply principal(const RecordedRequest& request);
  Reply loginPage(const RecordedRequest& request);
  std::string stageOf(const RecordedRequest& request) const;

  SdkServer& sdk_;
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<SdkEnvelope>> envelopes_;
  std::map<std::string, SdkAgent> agents_;
  std::string lineBreak_ = "\r\n";
  std::string loginPageKey_;
  std::vector<std::string> principalOutcomes_;
  std::vector<std::string> loginPageOutcomes_;
  Json lastInner_;
};

}  // namespace standin
