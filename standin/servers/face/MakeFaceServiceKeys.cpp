// Makes the face service stand-in's development key pair (RSA 2048, a
// self-signed certificate): make_face_service_keys <keys-folder> <bundle-folder>
// writes the private key and the certificate into the keys folder and the
// certificate into the bundle folder as "prd_public_key.der" and
// "stg_public_key.der". Run at build time; the pair is for the stand-in only.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "standin/servers/TestCertificates.h"

namespace {
bool write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_face_service_keys <keys-folder> <bundle-folder>\n");
    return 2;
  }
  const std::string keys = argv[1], bundle = argv[2];
  std::filesystem::create_directories(keys);
  std::filesystem::create_directories(bundle);
  const auto identity = standin::TestCertificates::makeRsaIdentity(2048, "face service stand-in");
  if (identity.certificateDer.empty()) return 1;
  const std::string der(identity.certificateDer.begin(), identity.certificateDer.end());
  std::filesystem::permissions(keys, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  return write(keys + "/face_service_key.pem", identity.privateKeyPem) && write(keys + "/face_service_cert.der", der) &&
                 write(bundle + "/prd_public_key.der", der) && write(bundle + "/stg_public_key.der", der)
             ? 0
             : 1;
}
