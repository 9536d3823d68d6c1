/*
 * Plays the server end of the user information action, so a client's encrypted requests can be
 * checked and answered locally. The constructor hooks userInfo into the SdkServer and the
 * destructor unhooks it. A request passes the form checks, is opened by the envelope, then has its
 * inner fields checked against the agent its ticket names; the reply is sealed with the key that
 * request carried. One mutex guards agents, overrides and records, and each return from userInfo
 * adds one outcome.
 */
#include "standin/servers/PanelUserInfoServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "standin/servers/TestCertificates.h"

namespace standin {
using namespace ::platform;

namespace {

bool writeFile(const std::string& path, const unsigned char* bytes, int length) {
  // Catches a failed encoding, whose length is zero or negative, before the file is opened, so an
  // existing file isn't truncated for it.
  if (length <= 0) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), length);
  return static_cast<bool>(out);
}

// The SDK's identity as a PKCS#12 under `password`.
bool writePkcs12(const std::string& path, const RsaIdentity& identity, const std::string& password) {
  // Each OpenSSL step runs only if the ones it needs gave a result, and the free calls accept
  // null, so success and failure share one cleanup path. The memory BIOs read the PEM text in
  // place, so identity must stay alive until they are freed.
  BIO* keyBio = BIO_new_mem_buf(identity.privateKeyPem.data(), static_cast<int>(identity.privateKeyPem.size()));
  BIO* certBio = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
  EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
  X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
  PKCS12* p12 = key && cert ? PKCS12_create(password.c_str(), "velmora", key, cert, nullptr, 0, 0, 0, 0, 0) : nullptr;
  unsigned char* der = nullptr;
  // With der null, i2d_PKCS12 allocates the buffer itself, so it must be released with
  // OPENSSL_free, after the write.
  const int length = p12 ? i2d_PKCS12(p12, &der) : 0;
  const bool ok = writeFile(path, der, length);
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(cert);
  EVP_PKEY_free(key);
  BIO_free(keyBio);
  BIO_free(certBio);
  return ok;
}

Reply code(const std::string& value, const std::string& data = "") {
  Json reply = {{"code", value}};
  if (!data.empty()) reply["data"] = data;
  return Reply::json(reply.dump());
}

// Empty text doesn't count as digits. The unsigned char parameter matters because isdigit is
// undefined for negative char values.
bool isDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

PanelUserInfoServer::Keys PanelUserInfoServer::makeKeys(const std::string& sdkBundleFolder,
                                                        const std::string& prdPassword,
                                                        const std::string& testPassword) {
  // Both stages share these two identities and differ just in file names and pass phrase, so the
  // one Keys returned fits either stage's files.
  const RsaIdentity server = TestCertificates::makeRsaIdentity(2048, "personal-centre server");
  const RsaIdentity sdk = TestCertificates::makeRsaIdentity(2048, "personal-centre sdk");
  if (server.certificateDer.empty() || sdk.certificateDer.empty()) return {};
  for (const auto& [stage, password] : {std::pair{"prd", prdPassword}, std::pair{"test", testPassword}}) {
    const std::string folder = sdkBundleFolder + "/";
    if (!writeFile(folder + "public_key_" + stage + ".der", server.certificateDer.data(),
                   static_cast<int>(server.certificateDer.size())) ||
        !writePkcs12(folder + "private_key_" + stage + ".p12", sdk, password))
      return {};
  }
  return Keys{server.privateKeyPem, sdk.certificatePem};
}

PanelUserInfoServer::Keys PanelUserInfoServer::developmentKeys(const std::string& keysFolder,
                                                               const std::string& stage) {
  return Keys{SdkEnvelope::readFile(keysFolder + "/server_key_" + stage + ".pem"),
              SdkEnvelope::readFile(keysFolder + "/sdk_cert_" + stage + ".pem")};
}

PanelUserInfoServer::PanelUserInfoServer(SdkServer& sdk, const Keys& keys, std::string aesIV)
    : sdk_(sdk), envelope_(keys.serverKeyPem, keys.sdkCertificatePem, std::move(aesIV)) {
  // The handler keeps a bare pointer to this object, which is why copying is deleted and the
  // destructor must remove it. The SdkServer has to outlive this object, since the destructor
  // still calls it.
  sdk_.setActionHandler(kAction, [this](const RecordedRequest& request) { return userInfo(request); });
}

PanelUserInfoServer::~PanelUserInfoServer() { sdk_.setActionHandler(kAction, std::nullopt); }

void PanelUserInfoServer::addAgent(PanelUserInfoAgent agent) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The index reads the ticket before the move assignment empties the agent, as std::move alone
  // moves nothing. Adding a known ticket again replaces its agent.
  agents_[agent.ssoTicket] = std::move(agent);
}

void PanelUserInfoServer::setDecryptedReply(std::optional<Json> reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  decryptedReply_ = std::move(reply);
}

void PanelUserInfoServer::setErrorCode(std::optional<std::string> value) {
  std::lock_guard<std::mutex> lock(mutex_);
  errorCode_ = std::move(value);
}

std::vector<std::string> PanelUserInfoServer::outcomes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outcomes_;
}

Json PanelUserInfoServer::lastInnerParameters() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastInner_;
}

std::string PanelUserInfoServer::lastKey() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastKey_;
}

Reply PanelUserInfoServer::userInfo(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Expects the mutex to be held. The reason goes to outcomes alone; the client sees a bare code
  // "1" whichever check failed.
  auto refuse = [&](const std::string& reason) {
    outcomes_.push_back("1: " + reason);
    return code("1");
  };
  if (request.formValue("appId") != kApplicationCode || request.formValue("access_type") != "3")
    return refuse("the form is not the personal centre's");
  SdkEnvelope::Opened opened = envelope_.open(request);
  if (!opened.error.empty()) return refuse(opened.error);
  const Json& inner = opened.inner;
  // Stored before the inner checks, so a request refused below still updates both records, while
  // one refused above leaves the earlier values.
  lastInner_ = inner;
  lastKey_ = opened.key;
  if (inner.value("appId", "") != kApplicationCode) return refuse("the inner appId is not the personal centre's");
  const std::string ticket = inner.value("ssoTicket", "");
  auto agent = agents_.find(ticket);
  if (agent == agents_.end()) return refuse("unknown ticket");
  const std::string timestamp = inner.value("timestamp", "");
  if (!isDigits(timestamp) || inner.value("_t", "") != timestamp)
    return refuse("the time stamp is not digits or not _t");
  // The signed text is the two values joined with nothing between: ticket "T1" and time stamp
  // "1700" give "T11700". The secret comes from the agent found by ticket, so the lookup has to
  // come first.
  if (inner.value("signature", "") != SdkEnvelope::hmacSha1(agent->second.sessionSecret, ticket + timestamp))
    return refuse("the user signature does not match");
  // Placed after the checks, so a bad request still gets "1" and not the code that was set.
  if (errorCode_) {
    outcomes_.push_back(*errorCode_);
    return code(*errorCode_);
  }
  // The override replaces the whole decrypted object, its outer "data" key included, not just the
  // user info.
  const Json plain = decryptedReply_ ? *decryptedReply_ : Json{{"data", agent->second.userInfo}};
  outcomes_.push_back("0");
  return code("0", envelope_.seal(plain.dump(), opened.key, "\r\n"));
}

}  // namespace standin
