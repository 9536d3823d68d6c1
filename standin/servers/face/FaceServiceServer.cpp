/*
 * Answers the two picture routes of a LocalServer, keeping pictures, settings and a record of each
 * request in memory. An envelope request is split, its work key opened with the RSA private key,
 * its fields with the AES key inside, and the picture is then stored or compared; a multipart
 * upload goes straight to the comparison. The configured answer can then override the outcome. One
 * mutex guards the shared state and is held only for short copies and updates, so decryption and
 * image work run without it.
 */
#include "standin/servers/face/FaceServiceServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/foundation/Value.h"
#include "platform/foundation/Charset.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace standin {
using namespace ::platform;
namespace {

// EVP_DecodeBlock counts padding as zero bytes, so the size is corrected by hand: "QQ==" decodes
// to 3 bytes and its two "=" bring that down to 1. A length that is no multiple of 4 gives
// nothing.
std::optional<Data> base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Data out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(n);
  if (!text.empty() && text.back() == '=') --size;
  if (text.size() > 1 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// Two digits make one byte, so "0aff" gives 10 and 255. Empty text gives empty data rather than
// nothing, so callers must check the size themselves.
std::optional<Data> fromHex(const std::string& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Data out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned v = 0;
    if (std::sscanf(text.c_str() + i, "%2x", &v) != 1) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

// Uses the first 16 bytes of `key`. PKCS#7 padding is on by default and is checked and removed in
// the final step, so data of a wrong length fails there, as does a wrong key in nearly all cases.
std::optional<Data> aesDecrypt(const Data& data, const Data& key) {
  if (key.size() < 16) return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  Data out(data.size() + 16);
  int n = 0, last = 0;
  const bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1 &&
                  EVP_DecryptUpdate(ctx, out.data(), &n, data.data(), static_cast<int>(data.size())) == 1 &&
                  EVP_DecryptFinal_ex(ctx, out.data() + n, &last) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  out.resize(static_cast<std::size_t>(n + last));
  return out;
}

// The input must be a whole number of blocks of the key's size: with a 2048-bit key a block is 256
// bytes, so 512 bytes are two blocks whose plain texts are joined in order. One failed block
// discards the whole result.
std::optional<std::string> rsaDecrypt(const Data& sealed, const std::string& privateKeyPem) {
  BIO* bio = BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size()));
  EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  if (!key) return std::nullopt;
  const std::size_t block = static_cast<std::size_t>(EVP_PKEY_get_size(key));
  std::string out;
  bool ok = block > 0 && sealed.size() % block == 0 && !sealed.empty();
  for (std::size_t at = 0; ok && at < sealed.size(); at += block) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    Data plain(block);
    // In: the room in `plain`; out: the bytes recovered, fewer than a block because the padding
    // takes some.
    std::size_t length = plain.size();
    ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
         EVP_PKEY_decrypt(ctx, plain.data(), &length, sealed.data() + at, block) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (ok) out.append(plain.begin(), plain.begin() + static_cast<long>(length));
  }
  EVP_PKEY_free(key);
  if (!ok) return std::nullopt;
  return out;
}

using platform::value::getString;

// A file that cannot be opened gives empty data, which readIdentity relies on to notice a missing
// key or certificate.
Data readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string FaceServiceServer::developmentKeysFolder() { return FACE_SERVICE_KEYS_DIR; }

// Both files are needed; with either missing the whole identity is empty. The PEM certificate and
// the serial are not filled in.
RsaIdentity FaceServiceServer::readIdentity(const std::string& folder) {
  RsaIdentity identity;
  identity.certificateDer = readFile(folder + "/face_service_cert.der");
  const Data key = readFile(folder + "/face_service_key.pem");
  identity.privateKeyPem.assign(key.begin(), key.end());
  identity.bits = 2048;
  if (identity.certificateDer.empty() || identity.privateKeyPem.empty()) return {};
  return identity;
}

// The handlers capture `this`, so the destructor takes both routes away again. The server is held
// by reference and must outlive this object.
FaceServiceServer::FaceServiceServer(LocalServer& server, RsaIdentity identity)
    : server_(server), identity_(std::move(identity)) {
  server_.handle("POST", kServicePath, [this](const RecordedRequest& request) { return serve(request); });
  server_.handle("POST", kUploadPath, [this](const RecordedRequest& request) { return serveUpload(request); });
}

FaceServiceServer::~FaceServiceServer() {
  server_.removeRoute("POST", kServicePath);
  server_.removeRoute("POST", kUploadPath);
}

std::vector<FaceServiceServer::Upload> FaceServiceServer::uploads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return uploads_;
}

// Applies the answers that change how a reply is delivered rather than what it says. Other answers
// pass through unchanged.
Reply FaceServiceServer::finishReply(Reply reply, Answer answer, double late) const {
  if (answer == Answer::Late) reply.delaySeconds = late;
  if (answer == Answer::Never) reply.gate = "face-service-never";
  if (answer == Answer::Drop) reply.dropAfterBytes = 1;
  return reply;
}

// Records the upload whatever the answer, even a 500. Without a readable picture or a stored one
// to compare with, the similarity stays "0.00" and the status "fail".
Reply FaceServiceServer::serveUpload(const RecordedRequest& request) {
  Upload u;
  Data jpeg;
  if (const auto* file = request.part("file")) {
    u.fileName = file->fileName;
    u.contentType = file->contentType;
    jpeg.assign(file->content.begin(), file->content.end());
    u.pictureBytes = jpeg.size();
    u.pictureDecodes = ui::BitmapImage::imageWithEncodedData(jpeg) != nullptr;
  }
  if (const auto* info = request.part("faceInfo")) u.faceInfo = info->content;
  if (const auto* extra = request.part("extraText")) u.extraText = extra->content;
  Answer answer;
  double late;
  Data stored;
  {
    // Settings and the stored picture are copied together under the lock, so the slow comparison
    // works on its own copy.
    std::lock_guard<std::mutex> lock(mutex_);
    answer = answer_;
    late = late_;
    auto it = stored_.find(u.extraText);
    // An unknown id falls back to the picture stored last. With nothing stored yet, this search
    // misses too and `comparedWith` stays empty.
    if (it == stored_.end()) it = stored_.find(latest_);
    if (it != stored_.end()) {
      u.comparedWith = it->first;
      stored = it->second;
    }
  }
  const auto s = u.pictureDecodes && !stored.empty() ? similarity(stored, jpeg) : std::nullopt;
  char buffer[16] = "0.00";
  if (s) std::snprintf(buffer, sizeof buffer, "%.2f", *s);
  u.similarity = buffer;
  // The threshold is applied to the exact value, not the printed one: 0.596 is reported as "0.60"
  // but still fails.
  u.status = s && *s >= 0.6 && answer != Answer::OtherCode ? "success" : "fail";
  {
    std::lock_guard<std::mutex> lock(mutex_);
    uploads_.push_back(u);
  }
  if (answer == Answer::ServerError) return Reply::statusOnly(500);
  if (answer == Answer::NoJson) return finishReply(Reply::bytes("<html>busy</html>", "text/html"), answer, late);
  return finishReply(Reply::json(Json{{"status", u.status}, {"similarity", u.similarity}}.dump()), answer, late);
}

// Both values change under one lock, so a request sees a matching pair. The setting holds until
// the next call, not for one request only.
void FaceServiceServer::answerWith(Answer answer, double lateSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
  late_ = lateSeconds;
}

void FaceServiceServer::setReturnMessage(const std::string& message) {
  std::lock_guard<std::mutex> lock(mutex_);
  message_ = message;
}

std::vector<FaceServiceServer::Received> FaceServiceServer::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::map<std::string, Data> FaceServiceServer::stored() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stored_;
}

// Numbers ids from 1, so the first is "FACE00000001", and makes the new picture the fallback for
// uploads. It takes the mutex itself, which is not recursive, so callers must not hold it.
std::string FaceServiceServer::store(const Data& jpeg) {
  std::lock_guard<std::mutex> lock(mutex_);
  char id[32];
  std::snprintf(id, sizeof id, "FACE%08d", ++next_);
  stored_[id] = jpeg;
  latest_ = id;
  return id;
}

// "FACE00000001" becomes "FACE********". An id of 4 characters or fewer is masked entirely, as its
// prefix would reveal all of it.
std::string FaceServiceServer::masked(const std::string& id) {
  if (id.size() <= 4) return std::string(id.size(), '*');
  return id.substr(0, 4) + std::string(id.size() - 4, '*');
}

// Scaling both to 32 x 32 makes pictures of different sizes comparable. Each pixel adds the
// difference of its channel averages, 0 to 255: equal pictures give 1, black against white gives
// 0, and a uniform difference of 51 gives 0.8.
std::optional<double> FaceServiceServer::similarity(const Data& a, const Data& b) {
  auto thumb = [](const Data& jpeg) -> std::shared_ptr<ui::BitmapImage> {
    auto image = ui::BitmapImage::imageWithEncodedData(jpeg);
    return image ? image->scaledToSize(ui::Size{32, 32}, 1) : nullptr;
  };
  auto x = thumb(a), y = thumb(b);
  if (!x || !y) return std::nullopt;
  double sum = 0;
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) {
      const auto p = x->data()->pixel(i, j), q = y->data()->pixel(i, j);
      sum += std::abs((p.r + p.g + p.b) - (q.r + q.g + q.b)) / 3.0;
    }
  return 1 - sum / (32 * 32 * 255);
}

// Fills the record step by step, so a request that fails midway still shows how far it got. Only a
// picture that decodes, with a known transaction code, counts as opened.
Reply FaceServiceServer::serve(const RecordedRequest& request) {
  Received r;
  Data jpeg;
  bool opened = false;
  const std::string& raw = request.body;
  const std::string headMark = "requestHead=", bodyMark = "&requestBody=";
  const auto split = raw.find(bodyMark);
  if (raw.rfind(headMark, 0) == 0 && split != std::string::npos) {
    // With exceptions turned off, bad JSON yields a discarded value, which the is_object test
    // below rejects.
    r.head = Json::parse(raw.substr(headMark.size(), split - headMark.size()), nullptr, false);
    const Json body = Json::parse(raw.substr(split + bodyMark.size()), nullptr, false);
    if (r.head.is_object() && body.is_object()) {
      r.transCode = getString(r.head, "transCode");
      r.userIdType = getString(body, "userIdType");
      r.pictureAttr = getString(body, "pictureAttr");
      r.pictureNo = getString(body, "pictureNo");
      auto sealedKey = base64Decode(getString(body, "workKey"));
      auto workKey = sealedKey ? rsaDecrypt(*sealedKey, identity_.privateKeyPem) : std::nullopt;
      if (workKey) {
        r.workKeyLength = workKey->size();
        r.key = workKey->substr(0, 32);
      }
      // Without a work key `r.key` is empty and this gives 0 bytes; the check for exactly 16 in
      // `open` then refuses each field.
      auto key = fromHex(r.key);
      auto open = [&](const std::string& field) -> std::optional<Data> {
        auto sealed = fromHex(getString(body, field.c_str()));
        return sealed && key && key->size() == 16 ? aesDecrypt(*sealed, *key) : std::nullopt;
      };
      auto userId = open("userId");
      // A compare request carries its picture under another field name than an upload does.
      auto picture = open(r.transCode == "2001" ? "comparedPicture" : "picture");
      if (userId && picture) {
        r.userId.assign(userId->begin(), userId->end());
        // The decrypted picture is itself Base64 text, so it is decoded once more to reach the
        // JPEG.
        if (auto bytes = base64Decode(std::string(picture->begin(), picture->end()))) {
          jpeg = *bytes;
          r.pictureBytes = jpeg.size();
          if (auto image = ui::BitmapImage::imageWithEncodedData(jpeg)) {
            r.pictureDecodes = true;
            r.width = image->pixelWidth();
            r.height = image->pixelHeight();
          }
        }
      }
      opened = r.pictureDecodes && (r.transCode == "1001" || r.transCode == "2001");
    }
  }

  Answer answer;
  double late;
  std::string message;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answer = answer_;
    late = late_;
    message = message_;
  }
  // Stands for requests that could not be opened, unless a branch below or the configured answer
  // replaces it.
  r.returnCode = "99";
  // Tested before the upload branch, so a refused picture is not stored.
  if (opened && answer == Answer::OtherCode) {
    r.returnCode = "01";
    r.returnMsg = "照片不合格";
  } else if (opened && r.transCode == "1001") {
    r.returnCode = "00";
    // Called with the mutex free, because store() locks it.
    r.returnMsg = store(jpeg);
  } else if (opened) {
    Data stored;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = stored_.find(r.pictureNo);
      if (it != stored_.end()) stored = it->second;
    }
    // An unknown picture number and a stored picture that does not decode both end in the "01"
    // reply below.
    if (auto s = stored.empty() ? std::nullopt : similarity(stored, jpeg)) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%.2f", *s);
      r.returnCode = "00";
      r.returnMsg = buffer;
    } else {
      r.returnCode = "01";
      r.returnMsg = "比对照片不存在";
    }
  }
  if (answer == Answer::OtherCode) r.returnCode = "01";  // refused, whatever it could open
  if (answer == Answer::NullMessage) r.returnMsg = "<null>";
  // Comes last, so a message set by the test wins over "<null>", the new id and the similarity
  // alike.
  if (!message.empty()) r.returnMsg = message;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded after the overrides, so the record holds the final code and message, also when the
    // reply is a 500 or not JSON.
    received_.push_back(r);
  }

  Reply reply;
  if (answer == Answer::ServerError) return Reply::statusOnly(500);
  if (answer == Answer::NoJson) {
    reply = Reply::bytes("<html>service unavailable</html>", "text/html");
  } else {
    const Json out = {{"data", {{"returnCode", r.returnCode}, {"returnMsg", r.returnMsg}}}};
    auto encoded = charset::encode(out.dump(), charset::Encoding::Gb18030);
    // If the text cannot be encoded as GB 18030, the JSON goes out as dumped, still under the same
    // content type.
    reply = Reply::bytes(encoded ? std::string(encoded->begin(), encoded->end()) : out.dump(),
                         "application/json; charset=GB18030");
  }
  return finishReply(reply, answer, late);
}

}  // namespace standin
