/*
 * Hands crypto calls on to the KVCrypt function of the same name and returns its result untouched.
 * Nothing is checked, converted, cached or logged on the way, so an empty optional, an empty text
 * or a null key reaches the caller exactly as KVCrypt produced it. No state is kept between calls.
 * The order of the string arguments differs between the families and must be kept when editing,
 * since swapped strings still compile.
 */
#include "hybrid-framework/crypto/KVInterface_Crypt.h"

using platform::Data;

std::optional<std::string> KVInterface_Crypt::Encode_md5(const std::string& text) { return KVCrypt::Encode_md5(text); }

std::optional<std::string> KVInterface_Crypt::Encode_md5_NSData(const Data& data) {
  return KVCrypt::Encode_md5_NSData(data);
}

std::optional<Data> KVInterface_Crypt::getSHA1HashBytes(const Data& data) { return KVCrypt::getSHA1HashBytes(data); }

// Key first, then text, as in the DES and 3DES calls below.
std::optional<std::string> KVInterface_Crypt::Encrypt_HmacSha1(const std::string& key, const std::string& text) {
  return KVCrypt::Encrypt_HmacSha1(key, text);
}

std::string KVInterface_Crypt::Encode_base64_NSDataToNSString(const Data& data) {
  return KVCrypt::Encode_base64_NSDataToNSString(data);
}

std::optional<Data> KVInterface_Crypt::Decode_base64_NSStringToNSData(const std::string& text) {
  return KVCrypt::Decode_base64_NSStringToNSData(text);
}

std::string KVInterface_Crypt::Encode_base64_NSStringToNSString(const std::string& text) {
  return KVCrypt::Encode_base64_NSStringToNSString(text);
}

std::optional<std::string> KVInterface_Crypt::Decode_base64_NSStringToNSString(const std::string& text) {
  return KVCrypt::Decode_base64_NSStringToNSString(text);
}

std::optional<std::string> KVInterface_Crypt::Encrypt_DES(const std::string& key, const std::string& text) {
  return KVCrypt::Encrypt_DES(key, text);
}

std::optional<std::string> KVInterface_Crypt::Decrypt_DES(const std::string& key, const std::string& text) {
  return KVCrypt::Decrypt_DES(key, text);
}

// The key needs 24 bytes here against 8 for DES, so a key that works for Encrypt_DES may give
// nothing.
std::optional<std::string> KVInterface_Crypt::Encrypt_TripleDES(const std::string& key, const std::string& text) {
  return KVCrypt::Encrypt_TripleDES(key, text);
}

std::optional<std::string> KVInterface_Crypt::Decrypt_TripleDES(const std::string& key, const std::string& text) {
  return KVCrypt::Decrypt_TripleDES(key, text);
}

// Text first, then key and IV, the reverse of the DES calls.
std::optional<std::string> KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(const std::string& text,
                                                                              const std::string& key,
                                                                              const std::string& iv) {
  return KVCrypt::Encrypt_AES128_WithCBCNoPadding(text, key, iv);
}

// A round trip does not give back the exact text: "hello" returns with 11 spaces behind it, which
// the caller has to remove.
std::optional<std::string> KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding(const std::string& text,
                                                                              const std::string& key,
                                                                              const std::string& iv) {
  return KVCrypt::Decrypt_AES128_WithCBCNoPadding(text, key, iv);
}

// For callers that already hold raw ciphertext; the plaintext comes back as bytes, with no UTF-8
// check that could refuse it.
std::optional<Data> KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding_WithOutBase64(const Data& data,
                                                                                     const std::string& key,
                                                                                     const std::string& iv) {
  return KVCrypt::Decrypt_AES128_WithCBCNoPadding_WithOutBase64(data, key, iv);
}

std::optional<Data> KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding_NSData(const Data& data, const std::string& key,
                                                                              const std::string& iv) {
  return KVCrypt::Decrypt_AES128_WithCBCNoPadding_NSData(data, key, iv);
}

// The result shares ownership of the key, so it stays usable after the certificate bytes are gone.
// Test it for null before use.
KVSecKeyRef KVInterface_Crypt::RSA_getSecKeyRef(const Data& certificateData) {
  return KVCrypt::RSA_getSecKeyRef(certificateData);
}

// Takes the certificate bytes, not a key from RSA_getSecKeyRef, and reads the certificate again on
// each call.
std::optional<std::string> KVInterface_Crypt::Encrypt_RSA_WithPKCS1(const std::string& text,
                                                                    const Data& certificateData) {
  return KVCrypt::Encrypt_RSA_WithPKCS1(text, certificateData);
}

// An empty result does not tell a wrong pass phrase from a key of another type or a failed
// signature.
std::optional<std::string> KVInterface_Crypt::RawSign_RSA_WithPKCS1SHA1(const std::string& text,
                                                                        const Data& pkcs12Data,
                                                                        const std::string& password) {
  return KVCrypt::RawSign_RSA_WithPKCS1SHA1(text, pkcs12Data, password);
}

std::optional<Data> KVInterface_Crypt::randomBytes(std::size_t n) { return KVCrypt::randomBytes(n); }

// The digits may start with zeros, so keep them as text; turning them into a number would lose
// their count.
std::optional<std::string> KVInterface_Crypt::randomDigits(std::size_t n) { return KVCrypt::randomDigits(n); }
