#pragma once
// Certificates made at run time with OpenSSL, for the HTTPS stand-in servers:
// a test certificate authority, a server identity for 127.0.0.1 and
// "localhost" that it signs, and a second identity for the same names signed
// by another authority that nobody trusts. Made once per process (EC P-256
// keys, valid from a day ago for 30 days).
#include <string>

namespace platform::testing {

struct TlsIdentity {
  std::string certificatePem;  // the leaf certificate
  std::string privateKeyPem;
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

 private:
  TestCertificates();
  std::string authorityPem_;
  TlsIdentity trusted_;
  TlsIdentity untrusted_;
};

}  // namespace platform::testing
