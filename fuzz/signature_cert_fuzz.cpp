// What the signature component reads back of its own stored files: the
// product never reads an evidence package (it only seals them), but it
// reads the certificate text "Cert" of its resource "WexoConfig" and wraps
// every package's session key with the key in it. The input is that text:
// decoded to DER, its public key taken and a session key wrapped with it;
// and, as a ciphertext, put through the document cipher's decryption.
#include <cstddef>
#include <cstdint>
#include <string>

#include "signature/handwrite/package/WEXOCryto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto der = WEXOCryto::certificateFromBase64(text)) {
    (void)WEXOCryto::getPublicKey(*der);
    (void)WEXOCryto::RSAEncrypt(platform::Data(24, 0x41), *der);
  }
  (void)WEXOCryto::TripleDESEncrypt(text, WEXOCryto::Operation::Decrypt, "0123456789abcdefghijklmn");
  return 0;
}
