#include "platform/web/webkit/PageCertificateAuthority.h"

#include <arpa/inet.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace platform::web {
namespace {

EVP_PKEY* makeKey() { return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"); }

bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate for `key` named `commonName`, signed by the issuer (itself
// when none), valid from a day ago.
X509* makeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                      const std::string& subjectAltName) {
  X509* cert = X509_new();
  if (!cert) return nullptr;
  X509_set_version(cert, 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
  BN_free(bn);
  X509_gmtime_adj(X509_getm_notBefore(cert), -24 * 3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 365L * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Agent App Page Proxy"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  X509* signer = issuer ? issuer : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(signer));
  bool ok = issuer ? addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE") &&
                         addExtension(cert, signer, NID_key_usage, "critical,digitalSignature") &&
                         addExtension(cert, signer, NID_ext_key_usage, "serverAuth") &&
                         addExtension(cert, signer, NID_subject_alt_name, subjectAltName)
                   : addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
                         addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                         addExtension(cert, signer, NID_subject_key_identifier, "hash");
  if (!ok || X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) <= 0) {
    X509_free(cert);
    return nullptr;
  }
  return cert;
}

std::string pemOf(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  return pem;
}

bool isAddress(const std::string& host) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Host names travel in a certificate's extension text: only the characters
// of a name or an address go in.
bool safeHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host)
    if (!(std::isalnum(c) || c == '-' || c == '.' || c == ':')) return false;
  return true;
}

}  // namespace

PageCertificateAuthority::PageCertificateAuthority() {
  key_ = makeKey();
  if (key_) certificate_ = makeCertificate(key_, "Agent App Page Proxy Authority", nullptr, nullptr, "");
}

PageCertificateAuthority::~PageCertificateAuthority() {
  for (auto& [host, leaf] : leaves_) SSL_CTX_free(leaf->context);
  X509_free(certificate_);
  EVP_PKEY_free(key_);
}

const PageCertificateAuthority::Leaf* PageCertificateAuthority::leafFor(const std::string& host) {
  if (!valid() || !safeHost(host)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = leaves_.find(host); it != leaves_.end()) return it->second.get();
  EVP_PKEY* key = makeKey();
  if (!key) return nullptr;
  X509* cert = makeCertificate(key, host, certificate_, key_, (isAddress(host) ? "IP:" : "DNS:") + host);
  SSL_CTX* context = cert ? SSL_CTX_new(TLS_server_method()) : nullptr;
  bool ok = context && SSL_CTX_use_certificate(context, cert) == 1 && SSL_CTX_use_PrivateKey(context, key) == 1 &&
            SSL_CTX_add1_chain_cert(context, certificate_) == 1;
  auto leaf = std::make_unique<Leaf>();
  if (ok) {
    leaf->chainPem = pemOf(cert) + pemOf(certificate_);
    leaf->context = context;
  } else if (context) {
    SSL_CTX_free(context);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!ok) return nullptr;
  return (leaves_[host] = std::move(leaf)).get();
}

}  // namespace platform::web
