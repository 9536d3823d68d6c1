#pragma once
// The device the application believes it runs on: hardware, system, screen,
// locale, carrier, radio and reachability. A setting: the default is a
// 4.7-inch phone ("iPhone8,1", 375 x 667 points at scale 2, system 9.3, on
// Wi-Fi); tests and the application's settings replace it with setCurrent.
#include <optional>
#include <string>

namespace platform {

// The radio access technology names the platform reports.
namespace radio {
inline constexpr const char* kGPRS = "CTRadioAccessTechnologyGPRS";
inline constexpr const char* kEdge = "CTRadioAccessTechnologyEdge";
inline constexpr const char* kWCDMA = "CTRadioAccessTechnologyWCDMA";
inline constexpr const char* kHSDPA = "CTRadioAccessTechnologyHSDPA";
inline constexpr const char* kHSUPA = "CTRadioAccessTechnologyHSUPA";
inline constexpr const char* kCDMA1x = "CTRadioAccessTechnologyCDMA1x";
inline constexpr const char* kCDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
inline constexpr const char* kCDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
inline constexpr const char* kCDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
inline constexpr const char* kEHRPD = "CTRadioAccessTechnologyeHRPD";
inline constexpr const char* kLTE = "CTRadioAccessTechnologyLTE";
}  // namespace radio

struct DeviceProfile {
  enum class Idiom { Phone = 0, Pad = 1 };
  // Numbered as the platform's reachability status.
  enum class Reachability { None = 0, WiFi = 1, Cellular = 2 };
  enum class Preset {
    Phone320x480,  // "iPhone4,1", scale 2
    Phone320x568,  // "iPhone6,1", scale 2
    Phone375x667,  // "iPhone8,1", scale 2 (the default)
    Phone414x736,  // "iPhone8,2", scale 3
    Pad768x1024,   // "iPad4,1", scale 2
  };

  std::string machine = "iPhone8,1";  // the kernel's "hw.machine"
  std::string model = "iPhone";       // "iPhone" or "iPad"
  std::string name = "iPhone";        // the device's user-given name
  std::string systemName = "iOS";
  std::string systemVersion = "9.3";
  Idiom idiom = Idiom::Phone;

  double screenWidth = 375;  // main screen, portrait, in points
  double screenHeight = 667;
  double screenScale = 2;
  double statusBarHeight = 20;

  std::string locale = "zh_CN";
  std::string timeZone = "Asia/Shanghai";  // IANA name; setCurrent passes it to the clock

  // The SIM's carrier; empty texts for none.
  std::string carrierName = "中国移动";
  std::string mobileCountryCode = "460";
  std::string mobileNetworkCode = "00";
  // One of the radio:: names; empty when there is no cellular radio service.
  std::string radioAccessTechnology = radio::kLTE;
  Reachability reachability = Reachability::WiFi;

  // Fixed identifiers for tests; empty means the stored ones below.
  std::string fixedDeviceIdentifier;
  std::string fixedIdentifierForVendor;

  // The system version as a number ("9.3" gives 9.3; the leading number of the text).
  double systemVersionNumber() const;
  // Mobile country code followed by network code, when both are present.
  std::string carrierCode() const;
  // The locale's parts: "zh" and "CN" for "zh_CN".
  std::string languageCode() const;
  std::string countryCode() const;

  // The profile in effect. Its time zone is the clock's device time zone.
  static DeviceProfile current();
  // Replaces the profile and sets the clock's device time zone to its time zone.
  static void setCurrent(const DeviceProfile& profile);
  static DeviceProfile preset(Preset which);

  // A UUID text made once per device and kept in the keychain, so it stays
  // the same across relaunches and removal of the application's data.
  static std::string deviceIdentifier();
  // A UUID text made once per installation and kept in the Library folder
  // (the identifierForVendor of the platform).
  static std::string identifierForVendor();
  // A new random (version 4) UUID text in upper case.
  static std::string makeUuid();
};

}  // namespace platform
