// Makes, at build time, the development key pairs of the SDK's encrypted
// requests, per stage ("prd" for production and acceptance, "test" for the
// two test stages):
//   <bundle>/public_key_<stage>.der    the server's certificate (the SDK encrypts to it)
//   <bundle>/private_key_<stage>.p12   the SDK's signing key, opened with the stage's password
//   <server>/server_key_<stage>.pem    the server's private key (the stand-in server decrypts with it)
//   <server>/sdk_cert_<stage>.pem      the SDK's certificate (the stand-in server verifies with it)
// The passwords come from the SDK's settings; nothing is printed.
//
//   MakeDevKeys <bundle folder> <server folder>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>

#include "plugin-sdk/core/settings/VmrSettings.h"

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Cert selfSigned(EVP_PKEY* key, const char* commonName) {
  Cert cert(X509_new(), X509_free);
  X509* x = cert.get();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -24 * 3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 3650L * 24 * 3600);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509_set_issuer_name(x, name);
  X509_set_pubkey(x, key);
  if (X509_sign(x, key, EVP_sha256()) == 0) return Cert(nullptr, X509_free);
  return cert;
}

bool writeFile(const std::string& path, const unsigned char* bytes, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

bool writePem(const std::string& path, const std::function<int(BIO*)>& write) {
  BIO* bio = BIO_new(BIO_s_mem());
  bool ok = write(bio) == 1;
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  ok = ok && writeFile(path, reinterpret_cast<const unsigned char*>(data), static_cast<std::size_t>(length));
  BIO_free(bio);
  return ok;
}

bool makeStage(const std::string& stage, const std::string& password, const std::string& bundle,
               const std::string& server) {
  Key serverKey(EVP_RSA_gen(2048), EVP_PKEY_free);
  Key sdkKey(EVP_RSA_gen(2048), EVP_PKEY_free);
  if (!serverKey || !sdkKey) return false;
  Cert serverCert = selfSigned(serverKey.get(), ("Velmora SDK server " + stage).c_str());
  Cert sdkCert = selfSigned(sdkKey.get(), ("Velmora SDK " + stage).c_str());
  if (!serverCert || !sdkCert) return false;

  unsigned char* der = nullptr;
  int length = i2d_X509(serverCert.get(), &der);
  bool ok = length > 0 && writeFile(bundle + "/public_key_" + stage + ".der", der, static_cast<std::size_t>(length));
  OPENSSL_free(der);

  PKCS12* p12 = PKCS12_create(password.c_str(), "velmora", sdkKey.get(), sdkCert.get(), nullptr, 0, 0, 0, 0, 0);
  if (!p12) return false;
  der = nullptr;
  length = i2d_PKCS12(p12, &der);
  ok = ok && length > 0 && writeFile(bundle + "/private_key_" + stage + ".p12", der, static_cast<std::size_t>(length));
  OPENSSL_free(der);
  PKCS12_free(p12);

  ok = ok && writePem(server + "/server_key_" + stage + ".pem", [&](BIO* bio) {
         return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
       });
  ok = ok && writePem(server + "/sdk_cert_" + stage + ".pem", [&](BIO* bio) { return PEM_write_bio_X509(bio, sdkCert.get()); });
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: MakeDevKeys <bundle folder> <server folder>\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  std::filesystem::create_directories(argv[2], ec);
  const VmrSettings settings;
  const bool ok = makeStage("prd", settings.environments[0].pkcs12Password, argv[1], argv[2]) &&
                  makeStage("test", settings.environments[1].pkcs12Password, argv[1], argv[2]);
  if (!ok) std::fprintf(stderr, "MakeDevKeys: the development keys could not be made\n");
  return ok ? 0 : 1;
}
