/*
 * Receives signature packages, opens them layer by layer and stops at the first check that fails,
 * with a reason. The POST handler passes the body to check(), which unpacks the envelope, verifies
 * its digest, unwraps the session key, decrypts the document and then runs checkSignature() on
 * each signature. One verdict travels by value through all these steps and gathers counts on the
 * way, so a refused one keeps what was found before the refusal. The identity ties both routes
 * together: its certificate is handed out and its private key opens what comes back. The mutex
 * guards only the list of received verdicts, and the handler captures this, so the server object
 * must outlive the requests.
 */
#include "standin/servers/SignatureServer.h"

#include "platform/foundation/Value.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <algorithm>
#include <set>

namespace standin {
using namespace ::platform;
namespace {

constexpr const char* kDebugPrefix = "ESIGN_VERSION_1.0|";
// A character's position is its 6-bit value; the encoder indexes this table and the decoder builds
// its reverse from it.
constexpr const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Strict standard Base64 (padding optional); nothing for anything else.
std::optional<std::string> decodeBase64(const std::string& text) {
  // Reverse table over all byte values; -1 marks characters outside the alphabet, including line
  // breaks and blanks, which are refused below.
  int values[256];
  for (int& v : values) v = -1;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  // Leaves the trailing '=' signs out of the decoding; more than two of them are refused.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '=') --end;
  if (text.size() - end > 2) return std::nullopt;
  for (std::size_t i = 0; i < end; ++i) {
    int v = values[static_cast<unsigned char>(text[i])];
    if (v < 0) return std::nullopt;
    // Old bits shifted out at the top are harmless, since the type is unsigned and at most 12 low
    // bits are still needed.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  // Two characters in the last group leave 4 bits over and three leave 2, which is normal. A
  // single one leaves 6, too few for a byte, so the text is malformed. Empty text decodes to an
  // empty string, not to a failure.
  if (bits >= 6) return std::nullopt;
  return out;
}

std::string encodeBase64(const std::string& bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(n >> s) & 63]);
  }
  // One or two bytes remain. "M" is 0x4D, which gives the values 19 and 16 and so "TQ=="; two
  // bytes give three characters and one '='.
  if (i < bytes.size()) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Returns the 20 raw digest bytes; callers turn them into Base64 for "WOHash" and into hex for
// "PointHash".
std::string sha1(const std::string& bytes) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

// Lower case only, so a "PointHash" written with capitals doesn't match. Looping over unsigned
// char keeps the shift from carrying a sign into the index.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::string crcText(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  char text[24];
  // Upper-case hex without leading zeros: a CRC of 0x0000ABCD becomes "ABCD", and the sender has
  // to write it the same way.
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(crc));
  return text;
}

// Lets unique_ptr release the key on each return path of rsaDecrypt().
struct PKeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

std::optional<std::string> rsaDecrypt(const std::string& cipher, const std::string& privateKeyPem) {
  // The BIO reads straight from the PEM string without copying it, so the string has to stay alive
  // until the key is parsed.
  BIO* bio = BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size()));
  std::unique_ptr<EVP_PKEY, PKeyFree> key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr));
  BIO_free(bio);
  if (!key) return std::nullopt;
  const std::size_t block = static_cast<std::size_t>(EVP_PKEY_get_size(key.get()));
  // The cipher text has to be whole RSA blocks, 256 bytes each for a 2048-bit key; empty input is
  // refused too.
  if (block == 0 || cipher.empty() || cipher.size() % block != 0) return std::nullopt;
  std::string plain;
  for (std::size_t at = 0; at < cipher.size(); at += block) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key.get(), nullptr);
    bool ok = ctx && EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0;
    std::string out(block, '\0');
    // Goes in as the room available and comes back as the number of plain bytes. Padding makes
    // that less than a block, so only this many are appended.
    std::size_t length = out.size();
    ok = ok && EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                                reinterpret_cast<const unsigned char*>(cipher.data() + at), block) > 0;
    // Freed before the result is looked at, so that a failed block doesn't leak the context; null
    // is accepted.
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return std::nullopt;
    plain.append(out.data(), length);
  }
  return plain;
}

std::optional<std::string> tripleDesDecrypt(const std::string& cipher, const std::string& key) {
  // OpenSSL reads 24 key bytes through a bare pointer, so a shorter key must be stopped here. DES
  // works in blocks of 8 bytes.
  if (key.size() < 24 || cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::string out(cipher.size() + 8, '\0');
  int a = 0, b = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.data()), nullptr) == 1;
  // With padding on, the last block is held back until the final call. For 16 bytes of cipher
  // text, this writes 8 and sets a to 8.
  ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &a,
                               reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) == 1;
  // Checks and strips the padding, and writes the rest behind the first a bytes. A wrong key
  // usually shows up here as bad padding.
  ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + a, &b) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  // Cuts the buffer to the bytes really written, without the padding and the spare room.
  out.resize(static_cast<std::size_t>(a + b));
  return out;
}

std::optional<std::string> inflate(const std::string& bytes) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    // The leading :: selects zlib's function; without it the name would refer to this function.
    // Truncated input ends the loop with a status other than Z_STREAM_END and is refused below.
    status = ::inflate(&stream, Z_NO_FLUSH);
    // Appends what this round produced before the status is tested, so the last, partly filled
    // buffer isn't lost.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// Decodes the whole picture and not just its header, so damaged pixel data is noticed as well.
bool isPng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // Must be set before the size is computed, because PNG_IMAGE_SIZE depends on the format: RGBA
  // takes 4 bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok && image.width > 0 && image.height > 0;
}

// The 24 characters are also the key length tripleDesDecrypt() needs, so a text that passes can be
// used as a key directly.
bool isKeyText(const std::string& text) {
  if (text.size() != 24) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

using platform::value::getString;

// Returns a shared null for a missing key or a parent that is no object, so calls can be nested
// without checking each level. Otherwise the reference points into the object, which must outlive
// it.
const Json& member(const Json& object, const char* key) {
  static const Json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// Works on a copy of the verdict, so counts, work order and document collected so far stay in the
// refused one.
SignatureVerdict refuse(SignatureVerdict verdict, std::string reason) {
  verdict.ok = false;
  verdict.reason = std::move(reason);
  return verdict;
}

// The envelope text out of a result string.
std::optional<std::string> envelopeText(const std::string& result, std::string& reason) {
  // Without the prefix the whole string is taken as the envelope, and the JSON parse in check()
  // decides whether it is one.
  if (result.rfind(kDebugPrefix, 0) != 0) return result;
  std::vector<std::string> fields;
  std::size_t start = std::string(kDebugPrefix).size();
  while (true) {
    auto bar = result.find('|', start);
    // The last field is stored before the loop ends, and empty fields count: "a|b|" gives three
    // fields, the third one empty.
    fields.push_back(result.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (fields.size() != 3) {
    reason = "the debug form needs three fields";
    return std::nullopt;
  }
  // All three fields must decode, although only the third, the envelope, is used.
  for (const auto& f : fields)
    if (!decodeBase64(f)) {
      reason = "a debug field is no Base64";
      return std::nullopt;
    }
  return decodeBase64(fields[2]);
}

SignatureVerdict checkSignature(SignatureVerdict verdict, const Json& item, const Json& entries,
                                const RsaIdentity& identity) {
  const std::string cid = getString(item, "Cid");
  if (cid.empty()) return refuse(verdict, "a signature without \"Cid\"");
  // The picture is optional: absent or null passes, but anything else must be Base64 of a PNG that
  // decodes.
  if (const Json& image = member(item, "Image"); !image.is_null()) {
    auto png = image.is_string() ? decodeBase64(image.get<std::string>()) : std::nullopt;
    if (!png || !isPng(*png)) return refuse(verdict, "the picture of " + cid + " is no PNG");
  }
  const Json& oid = member(member(item, "Points"), "CertOID");
  const Json& feature = member(oid, "BioFeature");
  const Json& script = member(feature, "Script");
  // A gap at any level above, from "Points" down, arrives here as null and is refused with this
  // one reason.
  if (!script.is_object()) return refuse(verdict, "no script for " + cid);
  const Json& data = member(script, "Data");
  // Without "Data" neither the point text nor "Count" is checked.
  if (!data.is_null()) {
    auto compressed = data.is_string() ? decodeBase64(data.get<std::string>()) : std::nullopt;
    auto points = compressed ? inflate(*compressed) : std::nullopt;
    if (!points) return refuse(verdict, "the point text of " + cid + " does not inflate");
    // Lines are line feeds plus one, so "a\nb" counts 2 and so does "a\n"; empty text counts 0.
    const std::size_t lines = points->empty() ? 0 : static_cast<std::size_t>(std::count(points->begin(), points->end(), '\n')) + 1;
    if (getString(script, "Count") != std::to_string(lines)) return refuse(verdict, "the point count of " + cid + " is wrong");
  }
  const Json& certInfo = member(member(script, "Device"), "CertInfo");
  if (getString(certInfo, "CertSN") != identity.serial) return refuse(verdict, "\"CertInfo\" names another certificate");
  auto wrapped = decodeBase64(getString(certInfo, "Cert"));
  auto unwrapped = wrapped ? rsaDecrypt(*wrapped, identity.privateKeyPem) : std::nullopt;
  // Only the form of the opened text is checked; it isn't compared with the session key of the
  // envelope.
  if (!unwrapped || !isKeyText(*unwrapped)) return refuse(verdict, "\"CertInfo\" does not open");

  // Hashes from both lists go into one set, so an evidence file may be backed by a photo or by a
  // recording.
  std::set<std::string> hashes;
  for (const char* list : {"PhotoArray", "SoundArray"}) {
    const Json& records = member(feature, list);
    // A missing list is skipped here. For "SoundArray" that is fine, while a missing "PhotoArray"
    // is refused after the loop; an empty one passes.
    if (records.is_null()) continue;
    if (!records.is_array()) return refuse(verdict, std::string(list) + " is no array");
    for (const auto& record : records) {
      // 40 is the length of a SHA-1 digest in hex.
      if (getString(record, "Hash").size() != 40) return refuse(verdict, "a hash record of " + cid + " is malformed");
      hashes.insert(getString(record, "Hash"));
      (std::string(list) == "PhotoArray" ? verdict.photos : verdict.recordings) += 1;
    }
  }
  if (member(feature, "PhotoArray").is_null()) return refuse(verdict, "no \"PhotoArray\" for " + cid);
  // Each entry owned by this signer needs a matching record. One whose "PointHash" reads as empty
  // is refused too, since the set holds only texts of 40 characters.
  for (const auto& entry : entries)
    if (getString(entry, "OwnerCid") == cid && !hashes.count(getString(entry, "PointHash")))
      return refuse(verdict, "an evidence file of " + cid + " has no hash record");
  verdict.signatures += 1;
  // The loop in check() goes on to the next signature only while this is set.
  verdict.ok = true;
  return verdict;
}

}  // namespace

Json SignatureVerdict::reply() const {
  if (!ok) return Json{{"result", "error"}, {"reason", reason}};
  return Json{{"result", "ok"},       {"WONo", workOrder},         {"signatures", signatures},
              {"photos", photos},     {"recordings", recordings}, {"entries", entries}};
}

SignatureVerdict SignatureServer::check(const std::string& result, const RsaIdentity& identity) {
  SignatureVerdict verdict;
  std::string reason;
  auto envelopeJson = envelopeText(result, reason);
  if (!envelopeJson) return refuse(verdict, reason);
  // The last argument turns exceptions off; text that isn't JSON gives a discarded value, which
  // the object test refuses.
  Json envelope = Json::parse(*envelopeJson, nullptr, false);
  if (!envelope.is_object()) return refuse(verdict, "the envelope is no JSON object");
  const std::string encData = getString(envelope, "EncData");
  if (encData.empty()) return refuse(verdict, "no \"EncData\"");
  // The CRC covers the Base64 text of "EncData" as it stands, not the decoded bytes.
  if (getString(member(envelope, "Digest"), "Alg") != "CRC32" || getString(member(envelope, "Digest"), "Value") != crcText(encData))
    return refuse(verdict, "the digest does not match");
  if (getString(envelope, "Version") != "4.7" || getString(envelope, "TermSrc") != "IOS")
    return refuse(verdict, "unknown version or source");
  // Compared before unwrapping, so a package made for another certificate gets this reason and not
  // a failed key.
  if (getString(envelope, "EncCertSN") != identity.serial) return refuse(verdict, "the package names another certificate");
  auto wrappedKey = decodeBase64(getString(envelope, "EncKey"));
  auto key = wrappedKey ? rsaDecrypt(*wrappedKey, identity.privateKeyPem) : std::nullopt;
  if (!key || !isKeyText(*key)) return refuse(verdict, "the session key does not open");
  auto cipher = decodeBase64(encData);
  auto plain = cipher ? tripleDesDecrypt(*cipher, *key) : std::nullopt;
  if (!plain) return refuse(verdict, "the document does not decrypt");
  Json document = Json::parse(*plain, nullptr, false);
  if (!document.is_object()) return refuse(verdict, "the document is no JSON object");
  // Stored as soon as it is open, so verdicts refused by a later check still carry the document.
  verdict.document = document;

  verdict.workOrder = getString(document, "WONo");
  if (verdict.workOrder.empty()) return refuse(verdict, "no \"WONo\"");
  // The expected value is Base64 of the raw digest, 28 characters for 20 bytes, unlike the hex
  // used for the evidence files.
  if (getString(document, "WOHash") != encodeBase64(sha1(verdict.workOrder))) return refuse(verdict, "\"WOHash\" is wrong");
  const Json& entries = member(document, "DataArray");
  if (!entries.is_array()) return refuse(verdict, "\"DataArray\" is no array");
  for (const auto& entry : entries) {
    if (getString(entry, "Cid").empty()) return refuse(verdict, "an entry without \"Cid\"");
    const std::string pointHash = getString(entry, "PointHash");
    // Entries without a hash need no more than their "Cid" in this loop.
    if (pointHash.empty()) continue;
    auto bytes = decodeBase64(getString(entry, "Data"));
    // The hash is taken over the decoded file, not over its Base64 text.
    if (!bytes || hex(sha1(*bytes)) != pointHash) return refuse(verdict, "an evidence file does not match its hash");
  }
  verdict.entries = static_cast<int>(entries.size());
  const Json& signatures = member(document, "USignArray");
  if (!signatures.is_array() || signatures.empty()) return refuse(verdict, "no signatures");
  for (const auto& item : signatures) {
    // The verdict goes in and comes back, so the counts add up over all signatures.
    verdict = checkSignature(std::move(verdict), item, entries, identity);
    if (!verdict.ok) return verdict;
  }
  const bool unit = getString(document, "IsUnit") == "true";
  // Checked both ways: "true" requires "CachetArray" to be an array, and any other value requires
  // that it isn't. An empty array counts as present.
  if (unit != member(document, "CachetArray").is_array()) return refuse(verdict, "\"IsUnit\" disagrees with the seals");
  verdict.ok = true;
  return verdict;
}

SignatureServer::SignatureServer(LocalServer& server)
    : SignatureServer(server, TestCertificates::makeRsaIdentity(2048, "Signature Receiver")) {}

SignatureServer::SignatureServer(LocalServer& server, RsaIdentity identity) : identity_(std::move(identity)) {
  // Runs in the constructor body, when identity, mutex and list already exist, since requests may
  // use them once the routes are registered.
  install(server);
}

Json SignatureServer::certificateItems() const {
  std::string der(identity_.certificateDer.begin(), identity_.certificateDer.end());
  return Json{{"Cert", encodeBase64(der)}, {"Cert_Number", identity_.serial}};
}

std::vector<SignatureVerdict> SignatureServer::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void SignatureServer::install(LocalServer& server) {
  // The reply is built once here, which is enough because the identity isn't changed after
  // construction.
  server.route("GET", kCertificatePath, Reply::json(certificateItems().dump()));
  server.handle("POST", kPackagePath, [this](const RecordedRequest& request) {
    // Decrypting runs outside the lock, so a slow package doesn't block received(); verdicts are
    // therefore listed in the order their checks finish.
    SignatureVerdict verdict = check(request.body, identity_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(verdict);
    }
    return Reply::json(verdict.reply().dump(), verdict.ok ? 200 : 422);
  });
}

}  // namespace standin
