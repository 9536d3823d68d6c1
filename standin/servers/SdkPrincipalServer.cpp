/*
 * Plugs two handlers into an SdkServer: one opens an encrypted envelope, checks the agent's
 * signature and seals the agent's principal in reply, the other checks the signed query of the
 * login page. The constructor loads one envelope per stage and installs the handlers; the
 * destructor removes them. Agents, settings and recorded outcomes share one mutex, which both
 * handlers hold for their whole run, so requests are handled one at a time and outcomes stand in
 * the order of handling.
 */
#include "standin/servers/SdkPrincipalServer.h"

namespace standin {
using namespace ::platform;

namespace {

// The "data" field is left out when empty, so a refusal is just {"code":"1"}.
Reply envelope(const std::string& code, const std::string& data = "") {
  Json reply = {{"code", code}};
  if (!data.empty()) reply["data"] = data;
  return Reply::json(reply.dump());
}

}  // namespace

SdkPrincipalServer::SdkPrincipalServer(SdkServer& sdk, const std::string& keysFolder, std::string aesIV) : sdk_(sdk) {
  for (const char* stage : {"prd", "test"})
    envelopes_[stage] =
        std::make_unique<SdkEnvelope>(SdkEnvelope::readFile(keysFolder + "/server_key_" + stage + ".pem"),
                                      SdkEnvelope::readFile(keysFolder + "/sdk_cert_" + stage + ".pem"), aesIV);
  // Installed after the envelopes are loaded, because a request may arrive as soon as a handler is
  // in place. From then on envelopes_ is only read.
  sdk_.setActionHandler("getuserprincipalbysign", [this](const RecordedRequest& r) { return principal(r); });
  sdk_.setActionHandler("ruqLogin", [this](const RecordedRequest& r) { return loginPage(r); });
}

// Both actions fall back to the SdkServer's default reply. The SdkServer must outlive this object,
// since it is called here.
SdkPrincipalServer::~SdkPrincipalServer() {
  sdk_.setActionHandler("getuserprincipalbysign", std::nullopt);
  sdk_.setActionHandler("ruqLogin", std::nullopt);
}

void SdkPrincipalServer::addAgent(SdkAgent agent) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Adding an agent under a known ticket replaces the old entry, its timed-out flag included. The
  // ticket is still intact when the map key is made, as std::move alone moves nothing.
  agents_[agent.ssoTicket] = std::move(agent);
}

void SdkPrincipalServer::setAgentTimedOut(const std::string& ssoTicket, bool timedOut) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An unknown ticket is ignored; no agent is created for it.
  if (auto it = agents_.find(ssoTicket); it != agents_.end()) it->second.loginTimedOut = timedOut;
}

void SdkPrincipalServer::setLineBreak(std::string lineBreak) {
  std::lock_guard<std::mutex> lock(mutex_);
  lineBreak_ = std::move(lineBreak);
}

void SdkPrincipalServer::setLoginPageKey(std::string sha1Key) {
  std::lock_guard<std::mutex> lock(mutex_);
  loginPageKey_ = std::move(sha1Key);
}

std::vector<std::string> SdkPrincipalServer::principalOutcomes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return principalOutcomes_;
}

Json SdkPrincipalServer::lastInnerParameters() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastInner_;
}

std::vector<std::string> SdkPrincipalServer::loginPageOutcomes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loginPageOutcomes_;
}

// Anything that does not start with "/stg" counts as "prd": "/stg1/sdk/ruqLogin" gives "test",
// "/uat/sdk/ruqLogin" gives "prd". Both results are keys the constructor filled, so the at() in
// principal() finds its envelope.
std::string SdkPrincipalServer::stageOf(const RecordedRequest& request) const {
  return request.path.rfind("/stg", 0) == 0 ? "test" : "prd";
}

Reply SdkPrincipalServer::principal(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto refuse = [&](const std::string& reason) {
    principalOutcomes_.push_back("1: " + reason);
    return envelope("1");
  };
  const SdkEnvelope& keys = *envelopes_.at(stageOf(request));
  SdkEnvelope::Opened opened = keys.open(request);
  if (!opened.error.empty()) return refuse(opened.error);
  const Json& inner = opened.inner;
  // Recorded before the ticket and signature checks, so the parameters of a request refused there
  // can still be inspected. An envelope that does not open leaves the previous ones in place.
  lastInner_ = inner;
  const std::string ticket = inner.value("ssoTicket", "");
  auto agent = agents_.find(ticket);
  if (agent == agents_.end()) return refuse("unknown ticket");
  // The signed text is ticket and timestamp joined without a separator: "T1" and "1700" are signed
  // as "T11700" under the agent's session secret.
  if (inner.value("signature", "") !=
      SdkEnvelope::hmacSha1(agent->second.sessionSecret, ticket + inner.value("timestamp", "")))
    return refuse("the user signature does not match");
  // Tested after the signature, so a request with a wrong signature gets "1" even for a timed-out
  // agent.
  if (agent->second.loginTimedOut) {
    principalOutcomes_.push_back("910005");
    return envelope("910005");
  }
  // Sealed under the key this request brought, which the sender already holds.
  const std::string lines = keys.seal(agent->second.principal.dump(), opened.key, lineBreak_);
  principalOutcomes_.push_back("0");
  return envelope("0", lines);
}

Reply SdkPrincipalServer::loginPage(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto reject = [&](const std::string& reason) {
    loginPageOutcomes_.push_back("rejected: " + reason);
    return Reply::text("signature rejected", 403);
  };
  static const std::vector<std::string> order = {"appId",       "timestamp", "vorbAppId", "returnURL",
                                                 "registerURL", "signType",  "signature"};
  // Comparing the sizes first keeps the index below in range and refuses additional fields; the
  // loop then requires each name at its own position.
  if (request.queryItems.size() != order.size()) return reject("the query does not hold the seven fields");
  for (std::size_t i = 0; i < order.size(); ++i)
    if (request.queryItems[i].first != order[i]) return reject("field " + order[i] + " is out of order");
  if (request.queryValue("signType") != "SHA1") return reject("signType is not SHA1");
  // Rebuilt from the values queryValue() returns, not cut from the raw query. The fields signType
  // and signature stay outside the signed text.
  const std::string plain = "appId=" + request.queryValue("appId") + "&timestamp=" + request.queryValue("timestamp") +
                            "&vorbAppId=" + request.queryValue("vorbAppId") +
                            "&returnURL=" + request.queryValue("returnURL") +
                            "&registerURL=" + request.queryValue("registerURL");
  if (request.queryValue("signature") != SdkEnvelope::hmacSha1(loginPageKey_, plain))
    return reject("the signature does not match");
  loginPageOutcomes_.push_back("accepted");
  Reply page = Reply::text("<html><head><meta charset=\"utf-8\"></head><body><h1>账号登录</h1></body></html>");
  page.contentType = "text/html; charset=utf-8";
  return page;
}

}  // namespace standin
