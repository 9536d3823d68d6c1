/*
 * Plays the server side of two SDK actions, hooked into an SdkServer as action handlers. The
 * principal action unwraps an AES key sent under RSA, checks the SDK's signature over it, decrypts
 * the parameters, checks the user's HMAC and returns the agent's principal encrypted with the same
 * key. The login page action checks the order and signature of its query fields. Both note the
 * outcome of each check in a list the tests can read. mutex_ guards the agents, settings and
 * outcomes, and each stage has its own key pair.
 */
#include "testing/server/SdkPrincipalServer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace platform::testing {

// Owns both keys. Either is null when its PEM could not be read, which EVP_PKEY_free accepts and
// the RSA helpers below answer with a failure.
struct SdkPrincipalServer::StageKeys {
  EVP_PKEY* serverKey = nullptr;
  EVP_PKEY* sdkPublicKey = nullptr;
  ~StageKeys() {
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(sdkPublicKey);
  }
};

namespace {

// A missing file reads as "", which later leaves the key null.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string base64(const std::string& bytes) {
  // Four characters for each started group of three bytes: a 20-byte digest takes 28.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> unbase64(const std::string& text) {
  // Padded base64 comes in whole groups of four, so other lengths are refused before decoding.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts padding as zero bytes. For "QQ==" it reports 3; the two '=' take off 2
  // and leave the single real byte.
  if (text.size() >= 1 && text[text.size() - 1] == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// The digest goes into base64 as raw bytes, not as hex text.
std::string hmacSha1(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &length);
  return base64(std::string(reinterpret_cast<char*>(digest), length));
}

// AES-128-CBC without cipher padding, the key and IV texts in zero-filled blocks.
std::optional<std::string> aes(const std::string& input, const std::string& key, const std::string& iv, bool encrypt) {
  unsigned char keyBlock[16] = {0};
  unsigned char ivBlock[16] = {0};
  // Longer texts are cut to 16 bytes; shorter ones keep zeros at the end.
  std::copy_n(key.begin(), std::min<std::size_t>(16, key.size()), keyBlock);
  std::copy_n(iv.begin(), std::min<std::size_t>(16, iv.size()), ivBlock);
  std::string data = input;
  // Adds 1 to 16 spaces: 30 bytes become 32, and 32 become 48. Decryption leaves them in place, so
  // the caller strips them.
  if (encrypt) data.append(16 - data.size() % 16, ' ');
  // With cipher padding off, CBC takes whole blocks only; this turns away decrypt input of any
  // other size.
  if (data.empty() || data.size() % 16 != 0) return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::string out(data.size() + 16, '\0');
  int n = 0, tail = 0;
  bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, keyBlock, ivBlock, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
            EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                             reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) == 1 &&
            EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

std::optional<std::string> rsaDecrypt(EVP_PKEY* key, const std::string& cipher) {
  if (!key) return std::nullopt;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  std::size_t length = 0;
  std::string out;
  // The first EVP_PKEY_decrypt call, without an output buffer, only asks how much room is needed.
  bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_decrypt(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(cipher.data()),
                             cipher.size()) == 1;
  if (ok) {
    out.resize(length);
    ok = EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) == 1;
    // The second call sets length to the real size. With a 2048-bit key, a 16-byte text shrinks
    // the buffer from 256 to 16.
    out.resize(length);
  }
  EVP_PKEY_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return out;
}

bool rsaVerifySha1(EVP_PKEY* key, const std::string& text, const std::string& signature) {
  if (!key) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // EVP_DigestVerify gives 1 for a match and 0 or a negative value otherwise, so the result is
  // compared with 1.
  const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
                  EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                   reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}

Reply envelope(const std::string& code, const std::string& data = "") {
  Json reply = {{"code", code}};
  // Without data the field is left out rather than sent empty.
  if (!data.empty()) reply["data"] = data;
  return Reply::json(reply.dump());
}

}  // namespace

SdkPrincipalServer::SdkPrincipalServer(SdkServer& sdk, const std::string& keysFolder, std::string aesIV)
    : sdk_(sdk), aesIV_(std::move(aesIV)) {
  for (const char* stage : {"prd", "test"}) {
    // Owned by keys_ from here on and deleted in the destructor.
    auto* keys = new StageKeys();
    const std::string serverPem = readFile(keysFolder + "/server_key_" + stage + ".pem");
    const std::string certPem = readFile(keysFolder + "/sdk_cert_" + stage + ".pem");
    if (BIO* bio = BIO_new_mem_buf(serverPem.data(), static_cast<int>(serverPem.size()))) {
      keys->serverKey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
      BIO_free(bio);
    }
    if (BIO* bio = BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size()))) {
      if (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        // X509_get_pubkey returns a reference of its own, so the key outlives the certificate
        // freed next.
        keys->sdkPublicKey = X509_get_pubkey(cert);
        X509_free(cert);
      }
      BIO_free(bio);
    }
    keys_[stage] = keys;
  }
  // The handlers hold this object's address, so the SdkServer must outlive it for the destructor
  // to unhook them.
  sdk_.setActionHandler("getuserprincipalbysign", [this](const RecordedRequest& r) { return principal(r); });
  sdk_.setActionHandler("ruqLogin", [this](const RecordedRequest& r) { return loginPage(r); });
}

SdkPrincipalServer::~SdkPrincipalServer() {
  // Unhooked before the keys go, so that new requests no longer reach this object.
  sdk_.setActionHandler("getuserprincipalbysign", std::nullopt);
  sdk_.setActionHandler("ruqLogin", std::nullopt);
  for (auto& [stage, keys] : keys_) delete keys;
}

void SdkPrincipalServer::addAgent(SdkAgent agent) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The ticket is the map key, so adding an agent with a known ticket replaces the old one.
  agents_[agent.ssoTicket] = std::move(agent);
}

void SdkPrincipalServer::setAgentTimedOut(const std::string& ssoTicket, bool timedOut) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An unknown ticket changes nothing.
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

std::string SdkPrincipalServer::stageOf(const RecordedRequest& request) const {
  // rfind from position 0 is a prefix test: a path starting with "/stg" uses the "test" keys, any
  // other path "prd".
  return request.path.rfind("/stg", 0) == 0 ? "test" : "prd";
}

// The checks build on each other: the unwrapped key is needed for the signature and the
// decryption, and the decrypted ticket finds the agent whose secret checks the user signature. The
// first failure ends the request.
Reply SdkPrincipalServer::principal(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The client sees just code "1"; the reason goes to the outcomes for the test to read.
  auto refuse = [&](const std::string& reason) {
    principalOutcomes_.push_back("1: " + reason);
    return envelope("1");
  };
  StageKeys* keys = keys_[stageOf(request)];
  auto wrapped = unbase64(request.formValue("access_k"));
  auto key = wrapped ? rsaDecrypt(keys->serverKey, *wrapped) : std::nullopt;
  // 16 bytes is the AES-128 key size; aes() would otherwise cut or zero-fill another length
  // silently.
  if (!key || key->size() != 16) return refuse("access_k does not unwrap to a key of 16 digits");
  auto signature = unbase64(request.formValue("access_sign"));
  // The signature covers the unwrapped key, not its RSA form.
  if (!signature || !rsaVerifySha1(keys->sdkPublicKey, *key, *signature)) return refuse("access_sign does not verify");
  auto cipher = unbase64(request.formValue("access_t"));
  auto plain = cipher ? aes(*cipher, *key, aesIV_, false) : std::nullopt;
  if (!plain) return refuse("access_t does not decrypt");
  while (!plain->empty() && plain->back() == ' ') plain->pop_back();
  // With exceptions turned off, broken JSON yields a discarded value, which the object test on the
  // next step refuses.
  Json inner = Json::parse(*plain, nullptr, false);
  if (!inner.is_object()) return refuse("access_t is not a JSON object");
  // Kept before the ticket and signature checks, so a test can look at the parameters of a request
  // refused there.
  lastInner_ = inner;
  const std::string ticket = inner.value("ssoTicket", "");
  auto agent = agents_.find(ticket);
  if (agent == agents_.end()) return refuse("unknown ticket");
  // The signed text is ticket and timestamp with nothing between: "T1" and "100" give "T1100".
  if (inner.value("signature", "") != hmacSha1(agent->second.sessionSecret, ticket + inner.value("timestamp", "")))
    return refuse("the user signature does not match");
  // Comes after the signature check, so a request with a wrong signature gets "1" even for a
  // timed-out login.
  if (agent->second.loginTimedOut) {
    principalOutcomes_.push_back("910005");
    return envelope("910005");
  }
  // The reply uses the key the client sent, so the client can decrypt it without a further
  // exchange.
  auto encrypted = aes(agent->second.principal.dump(), *key, aesIV_, true);
  const std::string text = encrypted ? base64(*encrypted) : "";
  std::string lines;
  // Breaks go between lines, not after the last: 200 characters become lines of 76, 76 and 48 with
  // two breaks.
  for (std::size_t i = 0; i < text.size(); i += 76) {
    if (i > 0) lines += lineBreak_;
    lines += text.substr(i, 76);
  }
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
  // Checked first, so that the loop below can index the items by position.
  if (request.queryItems.size() != order.size()) return reject("the query does not hold the seven fields");
  for (std::size_t i = 0; i < order.size(); ++i)
    if (request.queryItems[i].first != order[i]) return reject("field " + order[i] + " is out of order");
  // signType is not part of the signed text, so it gets a check of its own.
  if (request.queryValue("signType") != "SHA1") return reject("signType is not SHA1");
  // Rebuilds the signed text from the first five fields in their fixed order; signType and
  // signature stay out of it.
  const std::string plain = "appId=" + request.queryValue("appId") + "&timestamp=" + request.queryValue("timestamp") +
                            "&vorbAppId=" + request.queryValue("vorbAppId") +
                            "&returnURL=" + request.queryValue("returnURL") +
                            "&registerURL=" + request.queryValue("registerURL");
  if (request.queryValue("signature") != hmacSha1(loginPageKey_, plain)) return reject("the signature does not match");
  loginPageOutcomes_.push_back("accepted");
  Reply page = Reply::text("<html><head><meta charset=\"utf-8\"></head><body><h1>账号登录</h1></body></html>");
  // Replaces the type set by Reply::text, so the page is taken as HTML.
  page.contentType = "text/html; charset=utf-8";
  return page;
}

}  // namespace platform::testing
