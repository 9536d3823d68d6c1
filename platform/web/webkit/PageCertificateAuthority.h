#pragma once
// The certificate authority of the application's own that the page request
// proxy presents https pages with: the engine's TLS connection ends at the
// proxy (which loads the page through platform::net, verifying the real
// server there), and the engine is told to accept this authority's
// certificate for each host it is made for, for that host only.
//
// Made in memory once per process (an EC P-256 key; never written to disk);
// a leaf certificate per host is made on first use and kept. Thread-safe.
#include <map>
#include <memory>
#include <mutex>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace platform::web {

class PageCertificateAuthority {
 public:
  PageCertificateAuthority();
  ~PageCertificateAuthority();
  PageCertificateAuthority(const PageCertificateAuthority&) = delete;
  PageCertificateAuthority& operator=(const PageCertificateAuthority&) = delete;

  bool valid() const { return key_ && certificate_; }

  struct Leaf {
    std::string chainPem;  // the host's certificate, then the authority's
    SSL_CTX* context = nullptr;  // a server context presenting it; owned here
  };
  // The host's certificate (a name, or an IP address), made on first use;
  // null when it cannot be made.
  const Leaf* leafFor(const std::string& host);

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Leaf>> leaves_;
};

}  // namespace platform::web
