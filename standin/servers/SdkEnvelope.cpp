/*
 * Opens and seals the encrypted form envelope with OpenSSL. open() unwraps the request key,
 * verifies the signature over that key and then decrypts the parameters with it, stopping with an
 * error text at the first step that fails. The key it returns is the one a caller hands to seal()
 * for the reply. The keys and the vector are set in the constructor and only read afterwards, and
 * the static helpers keep no state.
 */
#include "standin/servers/SdkEnvelope.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace standin {
using namespace ::platform;

// Defined here so that the header needs no OpenSSL types. EVP_PKEY_free accepts null, so a key
// that did not load needs no special case.
struct SdkEnvelope::Keys {
  EVP_PKEY* serverKey = nullptr;
  EVP_PKEY* sdkPublicKey = nullptr;
  ~Keys() {
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(sdkPublicKey);
  }
};

namespace {

// Calls EVP_PKEY_decrypt twice: without an output buffer it reports the largest possible size,
// then it decrypts and sets the real one. With a 2048-bit key and a 16-character text, length is
// 256 first and 16 afterwards, which is why the string is resized again.
std::optional<std::string> rsaDecrypt(EVP_PKEY* key, const std::string& cipher) {
  if (!key) return std::nullopt;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  std::size_t length = 0;
  std::string out;
  bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_decrypt(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(cipher.data()),
                             cipher.size()) == 1;
  if (ok) {
    out.resize(length);
    ok = EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) == 1;
    out.resize(length);
  }
  EVP_PKEY_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return out;
}

// EVP_DigestVerify hashes the text itself, so the plain text is passed and not its digest. The
// results are compared with 1 because an error can be negative, which would count as true.
bool rsaVerifySha1(EVP_PKEY* key, const std::string& text, const std::string& signature) {
  if (!key) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
                  EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                   reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}

}  // namespace

SdkEnvelope::SdkEnvelope(const std::string& serverKeyPem, const std::string& sdkCertificatePem, std::string aesIV)
    : keys_(std::make_unique<Keys>()), aesIV_(std::move(aesIV)) {
  // The BIO reads the string in place without copying, so the string must outlive it. Text that
  // does not parse leaves the key null, and open() then refuses at the step that needs it.
  if (BIO* bio = BIO_new_mem_buf(serverKeyPem.data(), static_cast<int>(serverKeyPem.size()))) {
    keys_->serverKey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
  }
  if (BIO* bio = BIO_new_mem_buf(sdkCertificatePem.data(), static_cast<int>(sdkCertificatePem.size()))) {
    if (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      // X509_get_pubkey returns a reference of its own, so the certificate can be freed at once
      // while the key lives on until ~Keys().
      keys_->sdkPublicKey = X509_get_pubkey(cert);
      X509_free(cert);
    }
    BIO_free(bio);
  }
}

// Defined where Keys is complete, because unique_ptr needs the full type to delete it.
SdkEnvelope::~SdkEnvelope() = default;

SdkEnvelope::Opened SdkEnvelope::open(const RecordedRequest& request) const {
  Opened opened;
  auto wrapped = unbase64(request.formValue("access_k"));
  auto key = wrapped ? rsaDecrypt(keys_->serverKey, *wrapped) : std::nullopt;
  // The length is tested here because aes() accepts any: it would zero-fill a shorter key and cut
  // a longer one.
  if (!key || key->size() != 16) {
    opened.error = "access_k does not unwrap to a key of 16 digits";
    return opened;
  }
  auto signature = unbase64(request.formValue("access_sign"));
  // The signed text is the unwrapped key, so this step has to follow the unwrapping.
  if (!signature || !rsaVerifySha1(keys_->sdkPublicKey, *key, *signature)) {
    opened.error = "access_sign does not verify";
    return opened;
  }
  auto cipher = unbase64(request.formValue("access_t"));
  auto plain = cipher ? aes(*cipher, *key, aesIV_, false) : std::nullopt;
  if (!plain) {
    opened.error = "access_t does not decrypt";
    return opened;
  }
  while (!plain->empty() && plain->back() == ' ') plain->pop_back();
  // Parsing without exceptions gives a discarded value for bad JSON, which is not an object
  // either, so one test covers both cases. The trailing spaces removed before it are the cipher
  // fill; an object ends in a brace, so none of its own text is lost.
  Json inner = Json::parse(*plain, nullptr, false);
  if (!inner.is_object()) {
    opened.error = "access_t is not a JSON object";
    return opened;
  }
  opened.key = *key;
  opened.inner = std::move(inner);
  return opened;
}

// The break goes between lines and not after the last one. A plain text of 60 bytes is filled to
// 64, which gives 88 Base64 characters in lines of 76 and 12. If encryption fails the result is an
// empty string.
std::string SdkEnvelope::seal(const std::string& plain, const std::string& key, const std::string& lineBreak) const {
  auto encrypted = aes(plain, key, aesIV_, true);
  const std::string text = encrypted ? base64(*encrypted) : "";
  std::string lines;
  for (std::size_t i = 0; i < text.size(); i += 76) {
    if (i > 0) lines += lineBreak;
    lines += text.substr(i, 76);
  }
  return lines;
}

// A file that cannot be opened yields an empty string, which the constructor then treats as a key
// that does not parse.
std::string SdkEnvelope::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string SdkEnvelope::base64(const std::string& bytes) {
  // Four characters for each started group of three bytes: 16 bytes give 24. EVP_EncodeBlock also
  // writes a closing NUL, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> SdkEnvelope::unbase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the padding as zero bytes, so one byte is dropped per "=": "TQ=="
  // decodes to three bytes, of which one remains.
  if (text.size() >= 1 && text[text.size() - 1] == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// Encodes the raw 20-byte digest, not its hex form, so the result has 28 characters.
std::string SdkEnvelope::hmacSha1(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &length);
  return base64(std::string(reinterpret_cast<char*>(digest), length));
}

std::optional<std::string> SdkEnvelope::aes(const std::string& input, const std::string& key, const std::string& iv,
                                            bool encrypt) {
  unsigned char keyBlock[16] = {0};
  unsigned char ivBlock[16] = {0};
  std::copy_n(key.begin(), std::min<std::size_t>(16, key.size()), keyBlock);
  std::copy_n(iv.begin(), std::min<std::size_t>(16, iv.size()), ivBlock);
  std::string data = input;
  // Adds 1 to 16 spaces, a whole block when the input already fits: 20 bytes become 32, and so do
  // 16. Decrypting leaves the fill in place for the caller to strip.
  if (encrypt) data.append(16 - data.size() % 16, ' ');
  // Matters for decryption, where an empty or partial block is refused; filled input passes.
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

}  // namespace standin
