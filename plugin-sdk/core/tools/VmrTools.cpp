/*
 * Collects the helpers the SDK shares: storage paths, images, network state, colours, cookies,
 * login state and times. They keep no state of their own here; what they read or change lives in
 * the user defaults, the shared global state, the environment tools and the plug-in center. Paths
 * of stored files start from baseFolderPath, bundled files are found through
 * bundlePathForFileName, and the login check reads the clock through getTimestampString.
 */
#include "plugin-sdk/core/tools/VmrTools.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"

namespace {

using platform::text::equalsIgnoreCase;

double systemVersion() { return platform::DeviceProfile::current().systemVersionNumber(); }

// A non-empty text stored under the user default.
std::optional<std::string> storedText(const std::string& key) {
  // Missing, non-text and empty values all answer nothing, so a caller's default stays in force.
  auto value = platform::UserDefaults::standard()->objectForKey(key);
  if (!value || !value->json() || !value->json()->is_string()) return std::nullopt;
  std::string text = value->json()->get<std::string>();
  if (text.empty()) return std::nullopt;
  return text;
}

// Cached-image types become file extensions: only short names of letters and digits.
bool isSafeImageType(const std::string& type) {
  // The type ends up in a file path, so slashes and dots must not get through: "png" passes, "a/b"
  // and "tar.gz" do not.
  if (type.empty() || type.size() > 8) return false;
  for (unsigned char c : type)
    if (!std::isalnum(c)) return false;
  return true;
}

}  // namespace

// ---- storage folder

std::string VmrTools::baseFolderPath() {
  // The comparison is strict: version 5.0 itself still uses Caches, 5.1 uses Documents.
  return platform::sandbox::home() + (systemVersion() > 5.0 ? "/Documents/Velmora" : "/Caches/Velmora");
}

void VmrTools::createDirIfNotExist(const std::string& path) {
  if (!platform::FileManager::isDirectoryAtPath(path)) platform::FileManager::createDirectoryAtPath(path, true);
  // Runs even when the folder exists, and marks the base folder, whichever path was passed.
  setDocumentNoBackup();
}

void VmrTools::setDocumentNoBackup() {
  // The work is queued on the main queue, so the folder is not yet marked when this returns.
  // Versions up to 5.0 are left out, as their base folder lies under Caches.
  platform::DispatchQueue::main()->async([] {
    const double version = systemVersion();
    const std::string base = baseFolderPath();
    if (version >= 5.1) {
      addSkipBackupAttributeToItemAtURL(base);
    } else if (version > 5.0) {
      addSkipBackupAttributeToItemAtURLIOS5(base);
    }
  });
}

bool VmrTools::addSkipBackupAttributeToItemAtURL(const std::string& path) {
  if (path.empty() || !platform::FileManager::fileExistsAtPath(path)) return false;
  auto status = platform::FileManager::setExcludedFromBackup(path, true);
  if (!status) {
    // The log shows just the last path component, for example "Velmora" for a path ending in
    // /Documents/Velmora.
    const auto slash = path.find_last_of('/');
    VMR_LOG_WARNING("Error excluding " + path.substr(slash == std::string::npos ? 0 : slash + 1) + " from backup " +
            status.message);
  }
  return status.ok;
}

bool VmrTools::addSkipBackupAttributeToItemAtURLIOS5(const std::string& path) {
  if (path.empty() || !platform::FileManager::fileExistsAtPath(path)) return false;
  return platform::FileManager::setExcludedFromBackup(path, true).ok;
}

// ---- resource bundle and images

std::optional<std::string> VmrTools::bundlePathForFileName(const std::string& fileName) {
  if (fileName.empty()) return std::nullopt;
  // The bundle is looked up inside the main bundle on each call. The file name must carry its
  // extension, since the type is passed empty.
  auto bundle = platform::Bundle::mainBundle()->bundleNamed("VelmoraSDKBundle");
  if (!bundle) return std::nullopt;
  return bundle->pathForResource(fileName, "");
}

void VmrTools::imageFromBundle(const std::string& name,
                               std::function<void(std::shared_ptr<platform::ui::Image>)> returnBlock) {
  if (!returnBlock) return;
  // Reading and decoding happen on a global queue and the block is called on the main queue. It is
  // called with null when the file is missing, so a caller gets an answer either way.
  platform::DispatchQueue::global()->async([name, returnBlock = std::move(returnBlock)] {
    std::shared_ptr<platform::ui::Image> image;
    if (auto path = bundlePathForFileName(name + ".png"))
      if (auto data = platform::FileManager::contentsAtPath(*path)) image = platform::ui::Image::imageWithData(*data);
    platform::DispatchQueue::main()->async([image, returnBlock] { returnBlock(image); });
  });
}

std::optional<std::string> VmrTools::imagePathAtDocumentWithUrl(const std::string& url, const std::string& imageType) {
  if (!isSafeImageType(imageType)) return std::nullopt;
  // The hash gives one fixed-length file name per URL, and lower case keeps that name stable. This
  // computes the path without creating the folder or checking that the file exists.
  auto md5 = KVInterface_Crypt::Encode_md5(url);
  if (!md5) return std::nullopt;
  return baseFolderPath() + "/imageResource/" + platform::text::toLowerAscii(*md5) + "." + imageType;
}

std::string VmrTools::getQiniuImageUrl(const std::string& url, long width, long height) {
  const double screenHeight = platform::ui::Screen::mainScreen().bounds().height();
  // Sizes are given in points and scaled to pixels: with a height of 667 the factor is 2, so 100 x
  // 50 asks for w/200/h/100; 736 and above gives 3, as does a height below 480.
  const long factor = screenHeight >= 480 && screenHeight < 736 ? 2 : 3;
  return url + "?imageView2/2/w/" + std::to_string(width * factor) + "/h/" + std::to_string(height * factor);
}

double VmrTools::floatNumberFromString(const std::string& text) {
  const auto start = text.find_first_of("0123456789");
  if (start == std::string::npos) return 0;
  double value = 0;
  // Parsing starts at the first digit and stops where the number ends: "v12.5px" gives 12.5. A
  // leading sign is passed over, and a number out of range leaves the value at 0.
  std::from_chars(text.data() + start, text.data() + text.size(), value);
  return value;
}

// ---- network state

bool VmrTools::networkAvailable() { return currentNetworkStatus() != 0; }

std::optional<std::uint32_t> VmrTools::currentReachabilityFlags() {
  switch (platform::net::Reachability::currentStatus()) {
    case platform::net::NetworkStatus::NotReachable: return 0u;
    case platform::net::NetworkStatus::ReachableViaWiFi: return kReachabilityFlagReachable;
    case platform::net::NetworkStatus::ReachableViaWWAN: return kReachabilityFlagReachable | kReachabilityFlagIsWWAN;
  }
  return std::nullopt;
}

// Answers 0 for no network, 1 for Wi-Fi, and for mobile data 2 (LTE), 4 (EDGE or GPRS) or 3 (other
// or unknown). Flags that cannot be read count as no network.
int VmrTools::currentNetworkStatus() {
  auto flags = currentReachabilityFlags();
  if (!flags) {
    VMR_LOG_WARNING("Error. Could not recover network reachability flags");
    return 0;
  }
  return networkStatusForFlags(*flags);
}

int VmrTools::networkStatusForFlags(std::uint32_t flags) {
  // One comparison tests two conditions: the reachable bit must be set and the connection-required
  // bit clear. Reachable together with connection required therefore gives 0.
  if ((flags & (kReachabilityFlagReachable | kReachabilityFlagConnectionRequired)) != kReachabilityFlagReachable)
    return 0;
  if (!(flags & kReachabilityFlagIsWWAN)) return 1;
  return getNetworkTypeOfWWAN(flags);
}

int VmrTools::getNetworkTypeOfWWAN(std::uint32_t flags) {
  if (!(flags & kReachabilityFlagIsWWAN)) return 3;
  if (systemVersion() >= 7.0) {
    // The radio name refines the answer from version 7.0 on; an empty or unlisted name falls back
    // to 3. Older versions are judged by the flags alone.
    const std::string radio = platform::net::Reachability::currentRadioAccessTechnology();
    if (radio.empty()) return 3;
    if (equalsIgnoreCase(radio, platform::radio::kLTE)) return 2;
    if (equalsIgnoreCase(radio, platform::radio::kEdge) || equalsIgnoreCase(radio, platform::radio::kGPRS)) return 4;
    return 3;
  }
  if (flags & kReachabilityFlagTransientConnection) return (flags & kReachabilityFlagConnectionRequired) ? 4 : 3;
  return 3;
}

// ---- colours

platform::ui::Color VmrTools::colorWithHexString(const std::string& text, double alpha) {
  std::string hex = platform::text::toUpperAscii(platform::text::trim(text));
  // This first check also makes front() valid. "#12345" passes it with six characters but fails
  // the second check once the # is gone.
  if (hex.size() < 6) return platform::ui::Color::clear();
  if (hex.front() == '#') hex.erase(0, 1);
  if (hex.size() != 6) return platform::ui::Color::clear();
  auto channel = [&](std::size_t at) {
    unsigned value = 0;
    // "#FF8000" gives 255, 128 and 0, that is 1, about 0.502 and 0. A pair that does not start
    // with a hex digit is left at 0 rather than making the colour clear.
    std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    return value / 255.0;
  };
  return platform::ui::Color::colorWithRed(channel(0), channel(2), channel(4), alpha);
}

std::optional<platform::ui::Color> VmrTools::colorWithColorString(const std::string& text, double alpha) {
  static const std::regex pattern(R"(((2[0-4]\d|25[0-5]|[01]?\d\d?)\,){2}(2[0-4]\d|25[0-5]|[01]?\d\d?))");
  // The whole text must match: "255,128,0" passes, while "256,0,0" and "255, 128, 0" do not.
  // Because the parts are then one to three digits, std::stod below cannot throw.
  if (!std::regex_match(text, pattern)) return std::nullopt;
  const auto parts = platform::text::split(text, ",");
  if (parts.size() < 3) return std::nullopt;
  return platform::ui::Color::colorWithRed(std::stod(parts[0]) / 255, std::stod(parts[1]) / 255,
                                           std::stod(parts[2]) / 255, alpha);
}

// ---- plug-in domains and their cookies

std::vector<std::string> VmrTools::getPluginDomains() {
  std::vector<std::string> domains;
  for (const auto& item : VmrPluginCenterSeam::shared()->getPluginList()) {
    if (!item) continue;
    auto url = platform::Url::parse(item->url);
    if (!url || url->host().empty()) continue;
    // Keeps the first occurrence, so the hosts stay in the order of the plug-in list without
    // repeats.
    if (std::find(domains.begin(), domains.end(), url->host()) == domains.end()) domains.push_back(url->host());
  }
  return domains;
}

void VmrTools::deleteCookies() {
  if (getPluginDomains().empty()) return;
  for (const auto& cookie : platform::net::HTTPCookieStorage::sharedHTTPCookieStorage().cookies())
    if (!cookie.domain.empty()) deleteCookie(cookie);
}

void VmrTools::deleteCookie(const platform::net::HTTPCookie& cookie) {
  const std::string domain = cookie.displayDomain();
  for (const auto& pluginDomain : getPluginDomains()) {
    if (equalsIgnoreCase(domain, pluginDomain) || equalsIgnoreCase(domain, "." + pluginDomain)) {
      platform::net::HTTPCookieStorage::sharedHTTPCookieStorage().deleteCookie(cookie);
      return;
    }
  }
}

// ---- login and message center

bool VmrTools::isLoginTimeout() {
  auto stored = VmrUserDefaultsConfig::getStrData("VelmoraLoginTimeStampKey");
  if (!stored) return true;
  const double loginSeconds = platform::value::doubleValue(*stored) / 1000;
  if (loginSeconds == 0) return true;
  const double nowSeconds = platform::value::doubleValue(getTimestampString()) / 1000;
  // The stamps are in milliseconds, hence the division by 1000. The login lasts 15 minutes: 899 s
  // later it still holds, at 900 s it is over. A login stamp 900 s or more ahead of the clock
  // counts as over too.
  return std::abs(nowSeconds - loginSeconds) >= 900;
}

std::string VmrTools::getUserId() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // clientNo takes precedence over memberId. The log names the source used, never the id itself.
  if (!state->clientNo().empty()) {
    VMR_LOG("消息中心UserId使用：clientNo");
    return state->clientNo();
  }
  if (!state->memberId().empty()) {
    VMR_LOG("消息中心UserId使用：memberId");
    return state->memberId();
  }
  VMR_LOG("消息中心UserId使用：无，memberId和clientNo都为空");
  return "";
}

std::string VmrTools::getUserType() {
  const std::string vorbId = VelmoraLib::share()->loginInfo()->vorbId;
  // Fewer than three UTF-16 units answers an empty text, which also keeps the substring within the
  // id.
  if (platform::text::utf16Length(vorbId) < 3) return "";
  return platform::text::utf16Substring(vorbId, 1, 2);
}

std::string VmrTools::readMsgCenterSwitchState() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // The default is set first, so "Y" stands unless storedText finds a non-empty text to replace
  // it.
  state->setIsOpenMsgCenter("Y");
  if (auto stored = storedText("VelmoraMsgCenterKey")) state->setIsOpenMsgCenter(*stored);
  return state->isOpenMsgCenter();
}

void VmrTools::openMessageCenter() {
  auto url = platform::UserDefaults::standard()->stringForKey("VelmoraMsgCenterUrl");
  if (!url) return;
  VMR_LOG("open message center with url:" + platform::loggableUrl(*url));
  auto item = std::make_shared<VmrPluginListItem>();
  item->url = *url;
  if (!url->empty()) VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(item, false);
}

void VmrTools::onBackToLogin() {
  platform::NotificationCenter::defaultCenter().post(kNotLoginNotification);
  auto delegate = VelmoraLib::share()->delegate();
  if (!delegate || !delegate->respondsToOnBackToLogin()) return;
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (auto voice = state->voiceViewController()) {
    // Held weakly, so a pending dismissal does not keep the host's delegate alive; if it is gone
    // by then, the call is dropped.
    std::weak_ptr<OnVelmoraBusinessDelegate> host = delegate;
    voice->dismissViewControllerAnimated(true, [host] {
      if (auto strong = host.lock()) strong->onBackToLogin();
    });
    // The flag and the list of presented screens are updated without waiting for the dismissal to
    // finish. The return below keeps the delegate from being called a second time.
    state->setIsVoiceViewShow(false);
    auto& presented = VmrPluginCenterSeam::shared()->presentedViewControllers();
    if (!presented.empty()) presented.pop_back();
    return;
  }
  delegate->onBackToLogin();
}

std::optional<std::string> VmrTools::getRuqLoginUrl() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kRuqLogin);
}

std::optional<platform::Data> VmrTools::getRsaCertificateData(bool isPrivate) {
  const unsigned env = VmrEnvTools::sharedVmrEnvTools()->envFlag();
  // Environments 1 and 2 use the test files, 0 and 3 the production ones: 2 with isPrivate false
  // reads public_key_test.der. Higher values have no files.
  if (env > 3) return std::nullopt;
  const std::string stage = (env == 1 || env == 2) ? "test" : "prd";
  const std::string name = isPrivate ? "private_key_" + stage + ".p12" : "public_key_" + stage + ".der";
  auto path = bundlePathForFileName(name);
  if (!path) return std::nullopt;
  return platform::FileManager::contentsAtPath(*path);
}

// ---- times and random digits

std::string VmrTools::getRandomNumberWithBit(int n) {
  std::string digits;
  for (int i = 0; i < n; ++i) {
    // "1" and seven uniform digits: uniform over 10000000 to 19999999.
    auto group = KVInterface_Crypt::randomDigits(7);
    // A failed draw discards the groups made so far, so the result has either 8 * n digits or
    // none: n = 2 gives 16. Zero or a negative n gives an empty text.
    if (!group) return "";
    digits += "1" + *group;
  }
  return digits;
}

std::string VmrTools::getTimestampString() {
  char text[32];
  // Whole milliseconds without decimals or exponent: 1700000000.25 s becomes "1700000000250".
  // isLoginTimeout parses this text back into a number.
  std::snprintf(text, sizeof text, "%0.0f", platform::clock::wallNow() * 1000);
  return text;
}

std::string VmrTools::getCurrentTimeString() {
  return platform::date::format(platform::clock::wallNow(), "yyyy-MM-dd HH:mm:ss");
}

std::string VmrTools::getMiliTime() {
  return platform::date::format(platform::clock::wallNow(), "YYYY-MM-dd hh:mm:ss:SSS");
}

bool VmrTools::isTodayWithCurrentDate(platform::Date date) {
  // Compares calendar days, not a span of 24 hours: 23:59 yesterday is not today at 00:01.
  return platform::date::format(date, "yyyy-MM-dd") == platform::date::format(platform::clock::wallNow(), "yyyy-MM-dd");
}

double VmrTools::getCoverViewExtentHeightByScreenType() {
  const auto bounds = platform::ui::Screen::mainScreen().bounds();
  // Height is checked before width, so a 375 x 812 screen gets 19, while 375 x 667 falls through
  // to 18.
  if (bounds.height() > 735) return 19;
  if (bounds.width() == 320) return 15;
  if (bounds.width() == 375) return 18;
  return 19;
}
