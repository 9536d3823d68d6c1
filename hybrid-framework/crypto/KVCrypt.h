#pragma once
// The hybrid framework's digests, encodings and ciphers, on OpenSSL 3.
//
// Every operation is a static function, stateless and safe on any thread.
// Failures give an empty optional ("nothing"); no operation throws and none
// logs its keys, inputs or results. The byte rules below are the formats that
// stored files, request signatures and servers rely on; keep them.
//
// Texts are taken as their UTF-8 bytes, except where a text is said to be read
// as a C string: then only the bytes before the first zero byte count (MD5 of a
// text, both HMAC-SHA1 arguments, DES and 3DES keys). Byte results are returned
// as standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) unless
// said otherwise; hex digests are 32 upper-case digits. Decrypted texts are
// read as UTF-8: bytes that are not valid UTF-8 give nothing.
//
// Other components call these through the facade KVInterface_Crypt.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

// OpenSSL's key object, kept opaque here.
struct evp_pkey_st;

// An RSA public (or private) key; empty when there is none.
using KVSecKeyRef = std::shared_ptr<evp_pkey_st>;

class KVCrypt {
 public:
  // Component tag of the hybrid framework's log lines.
  static constexpr const char* kLogComponent = "hybrid";

  // ---- Digests -------------------------------------------------------------

  // MD5 of the text's C-string bytes, upper-case hex. The empty text gives the
  // MD5 of zero bytes.
  static std::optional<std::string> Encode_md5(const std::string& text);

  // MD5 of the bytes, upper-case hex; nothing for empty bytes.
  static std::optional<std::string> Encode_md5_NSData(const platform::Data& data);

  // The 20-byte SHA-1 digest of the bytes.
  static std::optional<platform::Data> getSHA1HashBytes(const platform::Data& data);

  // Base64 of the 20-byte HMAC-SHA1 of the text's C-string bytes under the
  // key's C-string bytes.
  static std::optional<std::string> Encrypt_HmacSha1(const std::string& key, const std::string& text);

  // ---- Base64 --------------------------------------------------------------

  // Base64 text of the bytes; the empty text for empty bytes.
  static std::string Encode_base64_NSDataToNSString(const platform::Data& data);

  // Lenient decoder: white space (space, tab, LF, VT, FF, CR) and "=" are
  // skipped wherever they stand; any other character outside the alphabet, any
  // non-ASCII character, or a last group of a single symbol gives nothing. A
  // last group of 2 or 3 symbols gives 1 or 2 bytes. The empty text gives
  // empty bytes.
  static std::optional<platform::Data> Decode_base64_NSStringToNSData(const std::string& text);

  // Base64 of the text's UTF-8 bytes; the empty text for the empty text.
  static std::string Encode_base64_NSStringToNSString(const std::string& text);

  // Decoded bytes read as UTF-8; the empty text for the empty text.
  static std::optional<std::string> Decode_base64_NSStringToNSString(const std::string& text);

  // ---- DES (single DES, CBC, PKCS#7) ---------------------------------------
  // The key is the first 8 bytes of the key's C string and is also the IV;
  // a key shorter than 8 bytes gives nothing. Encryption takes at most 1023
  // bytes of text, decryption at most 1024 bytes of ciphertext.

  static std::optional<std::string> Encrypt_DES(const std::string& key, const std::string& text);
  // text: Base64 of the ciphertext.
  static std::optional<std::string> Decrypt_DES(const std::string& key, const std::string& text);

  // ---- 3DES (three-key triple DES, ECB, PKCS#7, no IV) ---------------------
  // The key is the first 24 bytes of the key's C string; a shorter key gives
  // nothing. A cipher failure (for example a corrupted ciphertext) gives nothing.

  static std::optional<std::string> Encrypt_TripleDES(const std::string& key, const std::string& text);
  // text: Base64 of the ciphertext.
  static std::optional<std::string> Decrypt_TripleDES(const std::string& key, const std::string& text);

  // ---- AES-128 CBC without cipher padding ----------------------------------
  // Key and IV: the UTF-8 bytes of each text (16 at most) in a zero-filled
  // 16-byte block. The plaintext is filled with 16 - (length mod 16) spaces
  // (0x20), always 1 to 16 of them; decryption leaves the fill in place.

  // Nothing for the empty text.
  static std::optional<std::string> Encrypt_AES128_WithCBCNoPadding(const std::string& text, const std::string& key,
                                                                    const std::string& iv);
  // text: Base64 of the ciphertext; the result keeps the trailing fill spaces.
  static std::optional<std::string> Decrypt_AES128_WithCBCNoPadding(const std::string& text, const std::string& key,
                                                                    const std::string& iv);
  // Bytes in, bytes out; the fill spaces stay.
  static std::optional<platform::Data> Decrypt_AES128_WithCBCNoPadding_WithOutBase64(const platform::Data& data,
                                                                                     const std::string& key,
                                                                                     const std::string& iv);
  // The operation behind both decryptions: nothing for empty bytes or a length
  // that is not a multiple of 16.
  static std::optional<platform::Data> Decrypt_AES128_WithCBCNoPadding_NSData(const platform::Data& data,
                                                                              const std::string& key,
                                                                              const std::string& iv);

  // ---- RSA -----------------------------------------------------------------

  // The public key of an X.509 certificate given as DER or PEM bytes; empty
  // when the bytes hold no certificate. The certificate's chain is not judged:
  // the key is taken as it stands.
  static KVSecKeyRef RSA_getSecKeyRef(const platform::Data& certificateData);

  // The text's UTF-8 bytes in chunks of B - 11 bytes (B the key's block size),
  // each encrypted with PKCS#1 v1.5 padding into one B-byte block; Base64 of
  // the blocks in order. The empty text gives the empty text. No RSA key in
  // the certificate, B below 12, or any failing block gives nothing.
  static std::optional<std::string> Encrypt_RSA_WithPKCS1(const std::string& text,
                                                          const platform::Data& certificateData);

  // Base64 of the PKCS#1 v1.5 signature of SHA-1(text's UTF-8 bytes), made
  // with the private key of the PKCS#12 bytes opened with the pass phrase.
  // When the PKCS#12 cannot be opened it logs "私钥打开失败!!!" and gives nothing.
  static std::optional<std::string> RawSign_RSA_WithPKCS1SHA1(const std::string& text, const platform::Data& pkcs12Data,
                                                              const std::string& password);

  // ---- Random --------------------------------------------------------------

  // n bytes from OpenSSL's random generator (session keys and the like).
  static std::optional<platform::Data> randomBytes(std::size_t n);

  // n decimal digits, each uniformly from "0" to "9".
  static std::optional<std::string> randomDigits(std::size_t n);
};
