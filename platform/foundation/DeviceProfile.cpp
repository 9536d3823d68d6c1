/*
 * Holds the profile of the simulated device and resolves its two persistent identifiers. Profile
 * and resolved identifiers share one mutex-guarded state, which a ProcessServices callback resets,
 * while the time zone in effect belongs to the clock and is merged in on reading. An identifier
 * comes from the profile's fixed value, then the value already resolved, then storage, and is
 * otherwise newly made and stored. The device identifier is stored in the keychain, the vendor one
 * in a file under Library.
 */
#include "platform/foundation/DeviceProfile.h"

#include <cctype>
#include <charconv>
#include <mutex>

#include <openssl/rand.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"

namespace platform {
namespace {

constexpr const char* kLog = "device";
constexpr const char* kIdentifierService = "platform.device";
constexpr const char* kIdentifierAccount = "identifier";
constexpr const char* kVendorFileName = ".vendor-identifier";

struct State {
  std::mutex mutex;
  DeviceProfile profile;
  std::string deviceId;  // resolved once per process (per test)
  std::string vendorId;
};

State& state() {
  static State* s = [] {
    auto* st = new State();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      // Forgetting the resolved identifiers along with the profile makes the next request read
      // storage again.
      st->profile = DeviceProfile();
      st->deviceId.clear();
      st->vendorId.clear();
    });
    return st;
  }();
  return *s;
}

// Checks the 8-4-4-4-12 shape with hex digits of either case. Version and variant digits are not
// checked, so stored text from another UUID scheme is accepted.
bool looksLikeUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string vendorFilePath() { return sandbox::library() + "/" + kVendorFileName; }

}  // namespace

// Reads digits, then at most one dot with more digits: "9.3.5" gives 9.3 and " 10" gives 10. Text
// without a leading number gives 0, because from_chars then leaves the result untouched.
double DeviceProfile::systemVersionNumber() const {
  const std::string& v = systemVersion;
  size_t i = 0;
  while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
  size_t start = i;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  if (i < v.size() && v[i] == '.') {
    ++i;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  }
  double out = 0;
  // from_chars does not skip white space itself, hence the separate start, and it reads "." as the
  // decimal point in any C locale.
  std::from_chars(v.data() + start, v.data() + i, out);
  return out;
}

std::string DeviceProfile::carrierCode() const {
  if (mobileCountryCode.empty() || mobileNetworkCode.empty()) return "";
  return mobileCountryCode + mobileNetworkCode;
}

std::string DeviceProfile::languageCode() const {
  auto cut = locale.find_first_of("_-");
  // Without a separator the cut is npos, so the whole locale is the language.
  return locale.substr(0, cut);
}

std::string DeviceProfile::countryCode() const {
  auto cut = locale.find_first_of("_-");
  if (cut == std::string::npos) return "";
  std::string rest = locale.substr(cut + 1);
  // "zh_Hans_CN": the region is the last part.
  auto last = rest.find_last_of("_-");
  return last == std::string::npos ? rest : rest.substr(last + 1);
}

DeviceProfile DeviceProfile::current() {
  auto& s = state();
  DeviceProfile p;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    p = s.profile;
  }
  // Taken after the lock is released, so the profile's mutex and the clock's are not held
  // together. A zone set directly on the clock therefore shows up here too.
  p.timeZone = clock::deviceTimeZone();
  return p;
}

void DeviceProfile::setCurrent(const DeviceProfile& profile) {
  auto& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.profile = profile;
  }
  // An empty zone leaves the clock's present zone in force, and current() reports that one.
  if (!profile.timeZone.empty()) clock::setDeviceTimeZone(profile.timeZone);
}

DeviceProfile DeviceProfile::preset(Preset which) {
  // Starts from the member defaults, so a case sets just what differs. That is why the 375 x 667
  // case is empty: changing a default changes that preset.
  DeviceProfile p;
  switch (which) {
    case Preset::Phone320x480:
      p.machine = "iPhone4,1";
      p.screenWidth = 320;
      p.screenHeight = 480;
      break;
    case Preset::Phone320x568:
      p.machine = "iPhone6,1";
      p.screenWidth = 320;
      p.screenHeight = 568;
      break;
    case Preset::Phone375x667:
      break;
    case Preset::Phone414x736:
      p.machine = "iPhone8,2";
      p.screenWidth = 414;
      p.screenHeight = 736;
      p.screenScale = 3;
      break;
    case Preset::Pad768x1024:
      p.machine = "iPad4,1";
      p.model = "iPad";
      p.name = "iPad";
      p.idiom = Idiom::Pad;
      p.screenWidth = 768;
      p.screenHeight = 1024;
      break;
  }
  return p;
}

std::string DeviceProfile::makeUuid() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) {
    // Without the random source the identifiers cannot be unique; still answer a well-formed text.
    for (auto& c : b) c = 0;
  }
  // Keeps the low four bits and forces the high ones: 0xFF becomes 0x4F, so the third group starts
  // with 4.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  // 0xFF becomes 0xBF; the fourth group starts with 8, 9, A or B.
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where
    // looksLikeUuid expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(digits[b[i] >> 4]);
    out.push_back(digits[b[i] & 15]);
  }
  return out;
}

std::string DeviceProfile::deviceIdentifier() {
  auto& s = state();
  // Held through the keychain read and write, so two threads asking first cannot make two
  // different identifiers.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.profile.fixedDeviceIdentifier.empty()) {
    log::maskInEveryLine(s.profile.fixedDeviceIdentifier);
    // Returned without being stored in deviceId, so a later profile with no fixed value goes back
    // to the stored identifier.
    return s.profile.fixedDeviceIdentifier;
  }
  if (!s.deviceId.empty()) return s.deviceId;
  Keychain::Status status;
  auto stored = Keychain::getString(kIdentifierService, kIdentifierAccount, &status);
  if (stored && looksLikeUuid(*stored)) {
    s.deviceId = *stored;
  } else if (status == Keychain::Status::Success || status == Keychain::Status::ItemNotFound || stored) {
    // Reached when nothing is stored or the stored text is not a UUID; in the latter case the new
    // identifier replaces it.
    s.deviceId = makeUuid();
    Keychain::Status saved = Keychain::setString(kIdentifierService, kIdentifierAccount, s.deviceId);
    // A failed save is only logged: the identifier still holds until the state is reset.
    if (saved != Keychain::Status::Success)
      APP_LOG(kLog, std::string("device identifier not kept: ") + Keychain::statusText(saved));
  } else {
    // The keychain cannot be read: an identifier for this run only, nothing overwritten.
    APP_LOG(kLog, std::string("device identifier for this run only: ") + Keychain::statusText(status));
    s.deviceId = makeUuid();
  }
  log::maskInEveryLine(s.deviceId);
  return s.deviceId;
}

std::string DeviceProfile::identifierForVendor() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.profile.fixedIdentifierForVendor.empty()) {
    log::maskInEveryLine(s.profile.fixedIdentifierForVendor);
    return s.profile.fixedIdentifierForVendor;
  }
  if (!s.vendorId.empty()) return s.vendorId;
  std::string path = vendorFilePath();
  auto stored = FileManager::stringWithContentsOfFile(path);
  if (stored && looksLikeUuid(*stored)) {
    // A stored UUID is used as it is. A missing file and one with other text are treated alike:
    // both lead to a new identifier.
    s.vendorId = *stored;
  } else {
    s.vendorId = makeUuid();
    // The folder may not exist yet, and the write below needs it.
    FileManager::createDirectoryAtPath(sandbox::library(), true);
    FileStatus saved = FileManager::writeAtomically(path, s.vendorId, 0600);
    if (!saved) APP_LOG(kLog, "vendor identifier not kept: " + saved.message);
  }
  log::maskInEveryLine(s.vendorId);
  return s.vendorId;
}

}  // namespace platform
