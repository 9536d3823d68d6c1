// RSA encryption to a certificate's key and signing with a PKCS#12 identity.
#include <algorithm>
#include <climits>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "hybrid-framework/crypto/OpenSSLSupport.h"
#include "platform/foundation/Log.h"

using platform::Data;

namespace {

// PKCS#1 v1.5 padding takes 11 bytes of every block.
constexpr int kPkcs1Overhead = 11;

struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

struct Pkcs12Free {
  void operator()(PKCS12* p) const { PKCS12_free(p); }
};
using Pkcs12Ptr = std::unique_ptr<PKCS12, Pkcs12Free>;

// A certificate from DER bytes, or else from PEM text.
X509Ptr readCertificate(const Data& bytes) {
  // The upper bound keeps the casts to long and int below exact, even where long has 32 bits.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  // d2i_X509 may move the pointer it is given, so it gets a separate one; the PEM attempt starts
  // again from the first byte.
  const unsigned char* p = bytes.data();
  X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(bytes.size())));
  if (cert) return cert;
  BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (bio) cert.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  return cert;
}

// The null test lets callers pass the result of a failed key lookup directly. RSA-PSS keys carry a
// type id of their own and do not pass.
bool isRsa(const EVP_PKEY* key) { return key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA; }

// The private key of the PKCS#12 bytes; nothing when they cannot be opened
// with the pass phrase or hold no key.
KVSecKeyRef openPkcs12(const Data& bytes, const std::string& password) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  const unsigned char* p = bytes.data();
  Pkcs12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())));
  if (!p12) return nullptr;
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* others = nullptr;
  // The pass phrase goes in as a C string, so it ends at its first zero byte. The key, certificate
  // and extra certificates handed back belong to this function; the last two are freed at once,
  // which is harmless when they are null.
  const int ok = PKCS12_parse(p12.get(), password.c_str(), &key, &cert, &others);
  X509_free(cert);
  sk_X509_pop_free(others, X509_free);
  // Parsing can succeed on a file that holds only certificates, so the key needs its own test.
  if (ok != 1 || !key) {
    EVP_PKEY_free(key);
    return nullptr;
  }
  return KVSecKeyRef(key, EVP_PKEY_free);
}

}  // namespace

KVSecKeyRef KVCrypt::RSA_getSecKeyRef(const Data& certificateData) {
  kvcrypt::ensureProviders();
  X509Ptr cert = readCertificate(certificateData);
  // X509_get_pubkey returns a reference of its own, so the key outlives the certificate, which is
  // freed on return.
  EVP_PKEY* key = cert ? X509_get_pubkey(cert.get()) : nullptr;
  if (!key) {
    kvcrypt::clearErrors();
    return nullptr;
  }
  return KVSecKeyRef(key, EVP_PKEY_free);
}

std::optional<std::string> KVCrypt::Encrypt_RSA_WithPKCS1(const std::string& text, const Data& certificateData) {
  KVSecKeyRef key = RSA_getSecKeyRef(certificateData);
  if (!isRsa(key.get())) return std::nullopt;
  const int block = EVP_PKEY_get_size(key.get());
  // Leaves room for at least 1 byte of text per block, so the division by chunk below is never by
  // zero.
  if (block < kPkcs1Overhead + 1) return std::nullopt;
  // Tested after the certificate, so even the empty text gives nothing when the certificate is
  // unusable.
  if (text.empty()) return std::string();

  kvcrypt::PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
    kvcrypt::clearErrors();
    return std::nullopt;
  }
  // For a 2048-bit key, block is 256 and chunk 245. A text of 500 bytes takes (500 + 244) / 245 =
  // 3 blocks of 245, 245 and 10 bytes, giving 768 bytes of output. Chunks are cut by bytes and may
  // split a UTF-8 character, so the receiver must join them before reading text.
  const std::size_t chunk = static_cast<std::size_t>(block - kPkcs1Overhead);
  const std::size_t blocks = (text.size() + chunk - 1) / chunk;
  Data out(blocks * static_cast<std::size_t>(block));
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < blocks; ++i) {
    const std::size_t offset = i * chunk;
    const std::size_t length = std::min(chunk, text.size() - offset);
    // Holds the space available on entry and the bytes produced on return, so it must be set again
    // for each block.
    std::size_t written = static_cast<std::size_t>(block);
    if (EVP_PKEY_encrypt(ctx.get(), out.data() + i * static_cast<std::size_t>(block), &written, in + offset, length) !=
            1 ||
        written != static_cast<std::size_t>(block)) {
      kvcrypt::clearErrors();
      return std::nullopt;
    }
  }
  return Encode_base64_NSDataToNSString(out);
}

std::optional<std::string> KVCrypt::RawSign_RSA_WithPKCS1SHA1(const std::string& text, const Data& pkcs12Data,
                                                              const std::string& password) {
  // openPkcs12 does not load the providers itself, and older PKCS#12 files may use ciphers that
  // OpenSSL 3 keeps in the legacy one.
  kvcrypt::ensureProviders();
  KVSecKeyRef key = openPkcs12(pkcs12Data, password);
  if (!key) {
    kvcrypt::clearErrors();
    APP_LOG_WARNING(kLogComponent, "私钥打开失败!!!");
    return std::nullopt;
  }
  // The key did open, so a type other than RSA gives nothing without the log line above.
  if (!isRsa(key.get())) return std::nullopt;
  auto digest = getSHA1HashBytes(Data(text.begin(), text.end()));
  if (!digest) return std::nullopt;

  kvcrypt::PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  Data signature(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())));
  // Goes in as the buffer's capacity and comes back as the signature's length, to which the buffer
  // is cut below. EVP_PKEY_sign expects a finished digest and does not hash the text itself.
  std::size_t written = signature.size();
  // With a signature digest set, PKCS#1 v1.5 wraps the digest in its SHA-1
  // DigestInfo before padding.
  if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), kvcrypt::sha1()) != 1 ||
      EVP_PKEY_sign(ctx.get(), signature.data(), &written, digest->data(), digest->size()) != 1) {
    kvcrypt::clearErrors();
    return std::nullopt;
  }
  signature.resize(written);
  return Encode_base64_NSDataToNSString(signature);
}
