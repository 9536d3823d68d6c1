/*
 * Builds X.509 certificates and their keys in memory with OpenSSL and returns them as PEM or DER.
 * One builder serves all the certificates here: the constructor has it make two self-signed
 * authorities and then a server leaf under each, while the RSA identities are self-signed leaves
 * from the same code. The shared set and the two fixed-size RSA identities are made at first use
 * and kept until the process ends. When a certificate cannot be made, the strings that depend on
 * it stay empty, so callers detect failure by emptiness.
 */
#include "standin/servers/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace standin {
namespace {

// Owning the handles through these deleters is what lets the functions below return early without
// freeing anything by hand.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key makeKey() { return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")); }

// Parses `value` in OpenSSL's configuration syntax. The context names both certificates because
// "hash" is computed from the subject's public key and "keyid" is taken from the issuer. Returns
// false when the text cannot be turned into an extension.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  // X509_add_ext stores a copy, so this one is freed whether or not the call succeeded.
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate for `subjectKey` named `commonName`, signed by `issuerKey`
// (self-signed when issuer is null).
Cert makeCertificate(EVP_PKEY* subjectKey, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool authority) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  // The version field counts from zero: 2 means version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Clears the sign bit, so the serial is at most 127 bits and its DER integer needs no extra
  // leading zero byte: a first byte of 0xff becomes 0x7f.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Starting a day back keeps the certificate valid for a client whose clock is somewhat behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
  X509_set_pubkey(cert.get(), subjectKey);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Agent App Tests"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                             0);
  // A self-signed certificate is its own signer. Its subject name must be complete by now, because
  // the next line copies it as the issuer name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

  // Needs the public key set above. It also comes first because the leaf's "keyid:always" below
  // copies the signer's key identifier, which for a self-signed leaf is the one added here.
  bool ok = addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (authority) {
    // Clients accept an issuer in a chain only if it is marked as a CA that may sign certificates.
    ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    ok = ok && addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    ok = ok && addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    ok = ok && addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    ok = ok && addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // Clients that connect by address match the IP entry, and those that use the name match the
    // DNS entry.
    ok = ok && addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  if (!ok) return nullptr;
  // The signature covers all the fields above, so it comes last; a later change would invalidate
  // it. X509_sign returns the signature's size, hence the test for zero or less.
  if (X509_sign(cert.get(), issuerKey ? issuerKey : subjectKey, EVP_sha256()) <= 0) return nullptr;
  return cert;
}

std::string certificatePem(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  // `data` points into the BIO's own buffer, so the text is copied before the BIO is freed.
  std::string pem(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  return pem;
}

std::string keyPem(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  // The null cipher writes the key unencrypted, so it can be read back without a passphrase.
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  return pem;
}

TlsIdentity serverSignedBy(X509* authority, EVP_PKEY* authorityKey) {
  Key key = makeKey();
  Cert cert = makeCertificate(key.get(), "127.0.0.1", authority, authorityKey, false);
  if (!cert) return {};
  return TlsIdentity{certificatePem(cert.get()), keyPem(key.get())};
}

std::vector<std::uint8_t> certificateDer(X509* cert) {
  // The first call only measures. The second advances `out` past the bytes it writes, which is why
  // it gets a separate pointer.
  int length = i2d_X509(cert, nullptr);
  if (length <= 0) return {};
  std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
  unsigned char* out = der.data();
  i2d_X509(cert, &out);
  return der;
}

}  // namespace

// With no issuer given, the certificate is signed by its own key, yet it carries the leaf's
// extensions (CA:FALSE), not an authority's.
RsaIdentity TestCertificates::makeRsaIdentity(int bits, const std::string& commonName) {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
  if (!key) return {};
  Cert cert = makeCertificate(key.get(), commonName.c_str(), nullptr, nullptr, false);
  if (!cert) return {};
  RsaIdentity identity;
  identity.certificateDer = certificateDer(cert.get());
  identity.certificatePem = certificatePem(cert.get());
  identity.privateKeyPem = keyPem(key.get());
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert.get()), nullptr);
  if (bn) {
    char* dec = BN_bn2dec(bn);
    if (dec) identity.serial = dec;
    OPENSSL_free(dec);
    BN_free(bn);
  }
  identity.bits = bits;
  return identity;
}

// The authorities' private keys live only in this scope, so no further leaf can be signed by them
// later. The second authority's certificate is not kept either; a client can only be given the
// first one to trust.
TestCertificates::TestCertificates() {

  Key authorityKey = makeKey();
  Cert authority = makeCertificate(authorityKey.get(), "Agent App Test CA", nullptr, nullptr, true);
  Key otherKey = makeKey();
  Cert other = makeCertificate(otherKey.get(), "Untrusted Test CA", nullptr, nullptr, true);
  if (!authority || !other) return;
  authorityPem_ = certificatePem(authority.get());
  trusted_ = serverSignedBy(authority.get(), authorityKey.get());
  untrusted_ = serverSignedBy(other.get(), otherKey.get());
}

const TestCertificates& TestCertificates::shared() {
  // The static is initialised once even with concurrent first callers, and is not deleted, so
  // references to it stay valid during process exit.
  static const TestCertificates* certificates = new TestCertificates();
  return *certificates;
}

const RsaIdentity& TestCertificates::rsa1024() {
  static const RsaIdentity* identity = new RsaIdentity(makeRsaIdentity(1024, "Signature Receiver 1024"));
  return *identity;
}

const RsaIdentity& TestCertificates::rsa2048() {
  static const RsaIdentity* identity = new RsaIdentity(makeRsaIdentity(2048, "Signature Receiver 2048"));
  return *identity;
}

std::string TestCertificates::writeAuthorityFile(const std::string& folder) const {
  std::string path = folder + "/test-ca.pem";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  bool ok = std::fwrite(authorityPem_.data(), 1, authorityPem_.size(), f) == authorityPem_.size();
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered data may fail only then.
  ok = std::fclose(f) == 0 && ok;
  return ok ? path : "";
}

}  // namespace standin
