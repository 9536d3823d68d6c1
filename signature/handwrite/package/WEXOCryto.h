#pragma once
// The ciphers of the signature component's evidence package, on the hybrid
// framework's KVCrypt: three-key 3DES in ECB mode with PKCS#7 padding for the
// document, RSA PKCS#1 v1.5 in chunks of (block size - 11) bytes with the
// public key of an X.509 certificate for the session key, and the session
// keys themselves. The receiving server reads exactly these formats; they
// live here only, to change together with it.
//
// Class operations without state, safe on any thread. Unlike the cipher
// layer this stands in for, a cipher failure gives nothing (never a text
// naming the failure in place of a ciphertext), so no empty or partial
// package can be built from it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Types.h"

class WEXOCryto {
 public:
  enum class Operation : unsigned { Encrypt = 0, Decrypt = 1 };

  // Encrypt: Base64 of the ciphertext of the text's UTF-8 bytes. Decrypt: the
  // UTF-8 plaintext of a Base64 ciphertext (characters outside the alphabet
  // ignored). The key is the first 24 bytes of the key text. Nothing on any
  // failure (a key shorter than 24 bytes included).
  static std::optional<std::string> TripleDESEncrypt(const std::string& text, Operation operation,
                                                     const std::string& key);
  // Base64 of the RSA ciphertext (no line breaks); nothing when the
  // certificate holds no RSA key or a block fails.
  static std::optional<std::string> RSAEncrypt(const platform::Data& plaintext, const platform::Data& certificateDer);
  // The ciphertext blocks themselves.
  static std::optional<platform::Data> RSA_EncryptUsingPublicKeyWithData(const platform::Data& plaintext,
                                                                         const platform::Data& certificateDer);
  // The certificate's public key (its chain is not judged: deployment data).
  static KVSecKeyRef getPublicKey(const platform::Data& certificateDer);

  // A session key: each character draws one of three classes with equal
  // chance (upper-case letter, lower-case letter, digit), then a character
  // uniformly within it, from the cryptographic random source by rejection
  // sampling. Nothing when the source fails.
  static std::optional<std::string> randomKey(std::size_t length);

  // The DER bytes of a Base64 certificate text: characters outside the
  // alphabet (line breaks, blanks) are ignored. Nothing for no bytes.
  static std::optional<platform::Data> certificateFromBase64(const std::string& text);
};
