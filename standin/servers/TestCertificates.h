#pragma once
// Certificates made at run time with OpenSSL, for the HTTPS stand-in servers:
// a test certificate authority, a server identity for 127.0.0.1 and
// "localhost" that it signs, and a second identity for the same names signed
// by another authority that nobody trusts. Made once per process (EC P-256
// keys, valid from a day ago for 30 days).
//
// Also RSA identities, self-signed, for receivers that unwrap keys encrypted
// to a certificate's public key (the signature package's receiver): 1024 and
// 2048 bits, each made once per process at its first use, or fresh ones on
// request. None is kept
// in the repository.
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct TlsIdentity {
  std::string certificatePem;  // the leaf certificate
  std::string privateKeyPem;
};

struct RsaIdentity {
  std::vector<std::uint8_t> certificateDer;
  std::string certificatePem;
  std::string privateKeyPem;
  // The certificate's serial number in decimal.
  std::string serial;
  int bits = 0;
};

class TestCertificates {
 public:
  static const TestCertificates& shared();

  // The test authority's certificate, to trust in a client.
  const std::string& authorityPem() const { return authorityPem_; }
  // Writes the authority's certificate into `folder` as "test-ca.pem"; returns the path ("" on failure).
  std::string writeAuthorityFile(const std::string& folder) const;

  const TlsIdentity& trustedServer() const { return trusted_; }
  const TlsIdentity& untrustedServer() const { return untrusted_; }

  // Made at the first call of each.
  static const RsaIdentity& rsa1024();
  static const RsaIdentity& rsa2048();
  // A new self-signed RSA identity (empty fields when it cannot be made).
  static RsaIdentity makeRsaIdentity(int bits, const std::string& commonName);

 private:
  TestCertificates();
  std::string authorityPem_;
  TlsIdentity trusted_;
  TlsIdentity untrusted_;
};

}  // namespace standin
