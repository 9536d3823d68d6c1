/*
 * Keeps secrets by service and account in one file sealed with AES-256-GCM. A change to an item
 * decrypts the whole file into a map, alters the map, seals it again and replaces the file, all
 * under the mutex in State. The key is the one given to setKey or, without one, the content of a
 * key file made on the first save. Store loads and saves but takes no lock, so the Keychain
 * methods lock before they use it. A failed load ends the operation, so items that cannot be read
 * are not written over.
 */
#include "platform/foundation/Keychain.h"

#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"

namespace platform {
namespace {

constexpr const char* kLog = "keychain";
constexpr const char* kItemsFileName = "keychain.items";
constexpr const char* kKeyFileName = "keychain.key";
// Starts every items file. openSealed refuses a file without it, and it is also fed to the cipher
// as authenticated data, so changing it makes existing files unreadable.
constexpr unsigned char kMagic[4] = {'A', 'K', 'C', '1'};
constexpr size_t kKeySize = 32;
// 12 bytes is the standard nonce length for GCM. This size and the tag size fix the file layout,
// so seal and openSealed must agree on both.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

using Items = std::map<std::pair<std::string, std::string>, Data>;

struct State {
  std::mutex mutex;
  Data suppliedKey;  // empty = the key file
};

// Made on first use and never freed, so the reference stays valid until the process ends. The
// function handed to ProcessServices wipes the supplied key, after which the key file is used
// again.
State& state() {
  static State* s = [] {
    auto* st = new State();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      OPENSSL_cleanse(st->suppliedKey.data(), st->suppliedKey.size());
      st->suppliedKey.clear();
    });
    return st;
  }();
  return *s;
}

// Wipes a buffer that held secrets before it goes.
struct Wiped {
  Data bytes;
  // Wipes on every way out of the scope, early returns included. OPENSSL_cleanse is used because a
  // plain memset on memory about to be freed may be optimised away.
  ~Wiped() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

std::string folder() { return sandbox::keychainFolder(); }

bool ensureFolder() {
  std::string f = folder();
  if (!FileManager::createDirectoryAtPath(f, true)) return false;
  // An existing folder counts as success above and may have wider permissions, so owner-only
  // access is set each time and not just on creation.
  return ::chmod(f.c_str(), 0700) == 0;
}

std::string hex(const Data& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    // High half first: the byte 75 (0x4b) gives 4 and 11, written as "4b".
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// The reverse of hex: "4b" gives 4 * 16 + 11 = 75. An odd length or a character that is not a
// hexadecimal digit rejects the whole text, while empty text gives empty data.
std::optional<Data> unhex(const std::string& text) {
  if (text.size() % 2) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Data out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

std::optional<Data> seal(const Data& key, const Data& plaintext) {
  // Layout: magic 4, nonce 12, tag 16, then the ciphertext, which in GCM is as long as the
  // plaintext. 100 bytes of plaintext make 132. The key must have kKeySize bytes, as the cipher
  // reads that many without knowing the buffer's length; save checks this.
  Data out(sizeof kMagic + kNonceSize + kTagSize + plaintext.size());
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  unsigned char* nonce = out.data() + sizeof kMagic;
  unsigned char* tag = nonce + kNonceSize;
  unsigned char* body = tag + kTagSize;
  // A new random nonce for every save. GCM loses its protection if one nonce is used twice with
  // the same key, so it must not be kept or derived from the content.
  if (RAND_bytes(nonce, kNonceSize) != 1) return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  int len = 0, total = 0;
  // The order matters: choose the cipher, set the nonce length, then give key and nonce. The
  // update with a null output adds the magic as authenticated data, which has to come before the
  // plaintext.
  bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_EncryptUpdate(ctx, nullptr, &len, kMagic, sizeof kMagic) == 1 &&
            EVP_EncryptUpdate(ctx, body, &len, plaintext.data(), static_cast<int>(plaintext.size())) == 1;
  total = len;
  ok = ok && EVP_EncryptFinal_ex(ctx, body + total, &len) == 1;
  // The tag exists only after the final step. It goes into the space left for it in front of the
  // ciphertext.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<Data> openSealed(const Data& key, const Data& sealed) {
  size_t head = sizeof kMagic + kNonceSize + kTagSize;
  // The length test comes first, so the magic, nonce and tag can be read without running past the
  // end. A file of exactly 32 bytes passes and has an empty body.
  if (sealed.size() < head || std::memcmp(sealed.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  const unsigned char* nonce = sealed.data() + sizeof kMagic;
  const unsigned char* tag = nonce + kNonceSize;
  const unsigned char* body = tag + kTagSize;
  size_t bodySize = sealed.size() - head;
  // One cipher block of spare room; the buffer is cut to the real length at the end.
  Data out(bodySize + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  int len = 0, total = 0;
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_DecryptUpdate(ctx, nullptr, &len, kMagic, sizeof kMagic) == 1 &&
            EVP_DecryptUpdate(ctx, out.data(), &len, body, static_cast<int>(bodySize)) == 1;
  total = len;
  // The expected tag has to be set before the final step, which compares it.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<unsigned char*>(tag)) == 1;
  ok = ok && EVP_DecryptFinal_ex(ctx, out.data() + total, &len) == 1;  // checks the tag
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) {
    // The update has already written decrypted bytes by the time the tag is checked. They are
    // unverified and may be secrets, so they are wiped and not returned.
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(total + len));
  return out;
}

class Store {
 public:
  explicit Store(State& s) : s_(s) {}

  // Reads the items. Success with no items when there is no file yet.
  Keychain::Status load(Items& items) {
    items.clear();
    std::string path = Keychain::itemsFilePath();
    // No file is the normal state before the first set and is not an error, so set can go on and
    // create it.
    if (!FileManager::fileExistsAtPath(path)) return Keychain::Status::Success;
    auto sealed = FileManager::contentsAtPath(path);
    if (!sealed) return Keychain::Status::IoError;
    Wiped key;
    if (auto k = existingKey()) key.bytes = std::move(*k);
    // Catches a missing key file, which leaves the buffer empty, as well as a key of the wrong
    // length, before the cipher reads 32 bytes from it.
    if (key.bytes.size() != kKeySize) {
      APP_LOG_WARNING(kLog, "the items file cannot be read: no key");
      return Keychain::Status::DecodeFailed;
    }
    auto opened = openSealed(key.bytes, *sealed);
    if (!opened) {
      APP_LOG_WARNING(kLog, "the items file cannot be decrypted (wrong key or damaged file)");
      return Keychain::Status::DecodeFailed;
    }
    Wiped plain{std::move(*opened)};
    // Text that does not parse becomes a null value, which the object test below turns into
    // DecodeFailed.
    Json doc = value::parseJson(plain.bytes).value_or(Json());
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
      APP_LOG_WARNING(kLog, "the items file is damaged");
      return Keychain::Status::DecodeFailed;
    }
    for (const auto& item : doc["items"]) {
      if (!item.is_object()) continue;
      auto field = [&](const char* name) -> std::optional<Data> {
        auto it = item.find(name);
        if (it == item.end() || !it->is_string()) return std::nullopt;
        return unhex(it->get_ref<const std::string&>());
      };
      auto service = field("service"), account = field("account"), secret = field("secret");
      // An incomplete or malformed entry is skipped and the others still load. Service and account
      // must not be empty, as in validId, but an empty secret is valid.
      if (!service || !account || !secret || service->empty() || account->empty()) continue;
      items[{stringFromData(*service), stringFromData(*account)}] = std::move(*secret);
    }
    return Keychain::Status::Success;
  }

  Keychain::Status save(const Items& items) {
    if (!ensureFolder()) return Keychain::Status::IoError;
    Wiped key;
    if (auto k = keyForWriting()) key.bytes = std::move(*k);
    // Also the way out when keyForWriting gives nothing, so nothing is written without a
    // full-length key.
    if (key.bytes.size() != kKeySize) return Keychain::Status::IoError;
    Json doc = {{"version", 1}, {"items", Json::array()}};
    for (const auto& [id, secret] : items)
      // Hexadecimal throughout: names are bytes, not necessarily UTF-8.
      doc["items"].push_back({{"service", hex(dataFromString(id.first))},
                              {"account", hex(dataFromString(id.second))},
                              {"secret", hex(secret)}});
    std::string text = doc.dump();
    Wiped plain{Data(text.begin(), text.end())};
    // The text holds the secrets in readable hexadecimal, so it is wiped as soon as it has been
    // copied; the copy is wiped by its own destructor.
    OPENSSL_cleanse(text.data(), text.size());
    auto sealed = seal(key.bytes, plain.bytes);
    if (!sealed) return Keychain::Status::IoError;
    if (!FileManager::writeAtomically(Keychain::itemsFilePath(), *sealed, 0600)) return Keychain::Status::IoError;
    return Keychain::Status::Success;
  }

 private:
  std::optional<Data> existingKey() {
    // A supplied key takes precedence and the key file is then not read. The length is not checked
    // here, so both callers compare it with kKeySize.
    if (!s_.suppliedKey.empty()) return s_.suppliedKey;
    return FileManager::contentsAtPath(Keychain::keyFilePath());
  }

  // The key to write with; a new random key file when there is none yet
  // (load() has already refused a file that cannot be read with it).
  std::optional<Data> keyForWriting() {
    auto k = existingKey();
    // A supplied key is returned whatever its length, so a key file is never created while one is
    // set.
    if (k && (k->size() == kKeySize || !s_.suppliedKey.empty())) return k;
    // No usable key file; with no items file either nothing is lost by making one.
    if (FileManager::fileExistsAtPath(Keychain::itemsFilePath())) return std::nullopt;
    // The key file is written before the items that depend on it. If that fails, save stops, and
    // no items file is left sealed with a key that nobody has.
    Data key(kKeySize);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
    if (!FileManager::writeAtomically(Keychain::keyFilePath(), key, 0600)) {
      APP_LOG_WARNING(kLog, "cannot write the key file");
      OPENSSL_cleanse(key.data(), key.size());
      return std::nullopt;
    }
    return key;
  }

  State& s_;
};

bool validId(const std::string& service, const std::string& account) { return !service.empty() && !account.empty(); }

}  // namespace

std::string Keychain::itemsFilePath() { return folder() + "/" + kItemsFileName; }
std::string Keychain::keyFilePath() { return folder() + "/" + kKeyFileName; }

Keychain::Status Keychain::set(const std::string& service, const std::string& account, const Data& secret) {
  if (!validId(service, account)) return Status::BadParameter;
  auto& s = state();
  // Held from load to save: every change rewrites the whole file, so two changes running at once
  // would lose one of them.
  std::lock_guard<std::mutex> lock(s.mutex);
  Store store(s);
  Items items;
  Status st = store.load(items);
  if (st != Status::Success) return st;  // never overwrite items that cannot be read
  items[{service, account}] = secret;
  st = store.save(items);
  // The map holds a plain copy of every stored secret, not only the new one. The early return
  // above needs no wipe, because load fills the map only after its last check that can fail.
  for (auto& [id, value] : items) OPENSSL_cleanse(value.data(), value.size());
  return st;
}

Keychain::Status Keychain::setString(const std::string& service, const std::string& account,
                                     const std::string& secret) {
  return set(service, account, Data(secret.begin(), secret.end()));
}

std::optional<Data> Keychain::get(const std::string& service, const std::string& account, Status* status) {
  auto report = [&](Status st) {
    if (status) *status = st;
  };
  if (!validId(service, account)) {
    report(Status::BadParameter);
    return std::nullopt;
  }
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Items items;
  Status st = Store(s).load(items);
  std::optional<Data> out;
  if (st == Status::Success) {
    auto it = items.find({service, account});
    if (it == items.end())
      st = Status::ItemNotFound;
    else
      out = it->second;
  }
  for (auto& [id, value] : items) OPENSSL_cleanse(value.data(), value.size());
  report(st);
  return out;
}

std::optional<std::string> Keychain::getString(const std::string& service, const std::string& account,
                                               Status* status) {
  auto data = get(service, account, status);
  if (!data) return std::nullopt;
  std::string text(data->begin(), data->end());
  // The bytes now live in the returned string, so the intermediate buffer is wiped.
  OPENSSL_cleanse(data->data(), data->size());
  return text;
}

Keychain::Status Keychain::deleteItem(const std::string& service, const std::string& account) {
  if (!validId(service, account)) return Status::BadParameter;
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Store store(s);
  Items items;
  Status st = store.load(items);
  if (st != Status::Success) return st;
  if (items.erase({service, account}) == 0) return Status::ItemNotFound;
  st = store.save(items);
  for (auto& [id, value] : items) OPENSSL_cleanse(value.data(), value.size());
  return st;
}

std::vector<std::string> Keychain::accounts(const std::string& service, Status* status) {
  std::vector<std::string> out;
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Items items;
  Status st = Store(s).load(items);
  // The map is ordered by service and then account, so the names come out sorted. A service
  // without items gives an empty list with Success, not ItemNotFound.
  if (st == Status::Success)
    for (const auto& [id, value] : items)
      if (id.first == service) out.push_back(id.second);
  for (auto& [id, value] : items) OPENSSL_cleanse(value.data(), value.size());
  if (status) *status = st;
  return out;
}

Keychain::Status Keychain::removeAllItems() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  bool ok = true;
  // Items go before the key: if only the first removal happens, a key without items remains, which
  // the next save can use. The other order could leave items that nothing opens.
  for (const auto& path : {itemsFilePath(), keyFilePath()}) {
    // With a supplied key the key file is not the one in use, so it is left in place.
    if (path == keyFilePath() && !s.suppliedKey.empty()) continue;
    // The removal stands left of && so that it runs even when an earlier one failed.
    if (FileManager::fileExistsAtPath(path)) ok = FileManager::removeItemAtPath(path).ok && ok;
  }
  return ok ? Status::Success : Status::IoError;
}

bool Keychain::setKey(const Data& key) {
  // An empty key means going back to the key file; otherwise exactly 32 bytes are needed, and a
  // refused key leaves the present one unchanged. Stored items are not sealed again: after a
  // change of key, loading items sealed with the former one returns DecodeFailed.
  if (!key.empty() && key.size() != kKeySize) return false;
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  OPENSSL_cleanse(s.suppliedKey.data(), s.suppliedKey.size());
  s.suppliedKey = key;
  return true;
}

const char* Keychain::statusText(Status status) {
  switch (status) {
    case Status::Success: return "success";
    case Status::ItemNotFound: return "item not found";
    case Status::DecodeFailed: return "the items cannot be decrypted (wrong key or damaged file)";
    case Status::BadParameter: return "empty service or account";
    case Status::IoError: return "the keychain files cannot be read or written";
  }
  return "unknown";
}

}  // namespace platform
