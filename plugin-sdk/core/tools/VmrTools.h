#pragma once
// The SDK's utilities, class operations without state: its storage folder and
// the folder's exclusion from device backup, files and images of its resource
// bundle "VelmoraSDKBundle.bundle", cached-image names, the network state with
// the cellular generation, colours from text, the plug-in domains and their
// cookies, the login time-out, the message-center user, the hand-back to the
// host's login, time texts and random digits.
//
// Failures are quiet results: a missing file, bundle or key gives nothing, a
// colour text that does not parse the clear colour (hexadecimal form) or
// nothing (decimal form), folder errors are ignored. Safe from any thread,
// except onBackToLogin and openMessageCenter, which touch view controllers and
// run on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Types.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Image;
class View;
}

class VmrTools {
 public:
  // ---- storage folder
  // <home>/Documents/Velmora on system versions above 5.0, else <home>/Caches/Velmora.
  static std::string baseFolderPath();
  // Creates the folder with its parents when missing (errors ignored), then
  // in every case schedules setDocumentNoBackup.
  static void createDirIfNotExist(const std::string& path);
  // On the main queue, excludes the storage folder from device backup.
  static void setDocumentNoBackup();
  // Both mark an existing item as excluded from backup; NO for an empty path
  // or a missing item.
  static bool addSkipBackupAttributeToItemAtURL(const std::string& path);
  static bool addSkipBackupAttributeToItemAtURLIOS5(const std::string& path);

  // ---- resource bundle and images
  // The path of a file of the resource bundle; nothing when the name is empty,
  // the bundle is missing or the file is not in it.
  static std::optional<std::string> bundlePathForFileName(const std::string& fileName);
  // Loads "<name>.png" of the bundle on a global queue and answers on the
  // main queue with the image, or nothing when it is missing.
  static void imageFromBundle(const std::string& name,
                              std::function<void(std::shared_ptr<platform::ui::Image>)> returnBlock);
  // <storage folder>/imageResource/<lower-case MD5 of the URL>.<type>, the
  // cached-image file of an address; nothing for a type other than 1 to 8
  // letters and digits (types come from server data). Creates no folder.
  static std::optional<std::string> imagePathAtDocumentWithUrl(const std::string& url, const std::string& imageType);
  // The URL with "?imageView2/2/w/<w>/h/<h>", the sizes multiplied by 3 on
  // screens lower than 480 points, by 2 below 736 and by 3 from 736.
  static std::string getQiniuImageUrl(const std::string& url, long width, long height);
  // The first decimal number in the text after anything before its first
  // digit (a minus sign too); 0 when there is none.
  static double floatNumberFromString(const std::string& text);

  // ---- network state: 0 none, 1 Wi-Fi, 2 4G, 3 3G, 4 2G
  static constexpr std::uint32_t kReachabilityFlagTransientConnection = 1u << 0;
  static constexpr std::uint32_t kReachabilityFlagReachable = 1u << 1;
  static constexpr std::uint32_t kReachabilityFlagConnectionRequired = 1u << 2;
  static constexpr std::uint32_t kReachabilityFlagIsWWAN = 1u << 18;
  static bool networkAvailable();
  static int currentNetworkStatus();
  // The reachability flags of the zero address, made from the platform's status.
  static std::optional<std::uint32_t> currentReachabilityFlags();
  static int networkStatusForFlags(std::uint32_t flags);
  // 2, 3 or 4 by the radio access technology (3 when the WWAN flag is clear).
  static int getNetworkTypeOfWWAN(std::uint32_t flags);

  // ---- colours
  // "#RRGGBB" or "RRGGBB" (white space around ignored); the clear colour otherwise.
  static platform::ui::Color colorWithHexString(const std::string& text, double alpha);
  // "r,g,b" with three decimal numbers 0 to 255 and nothing else; nothing otherwise.
  static std::optional<platform::ui::Color> colorWithColorString(const std::string& text, double alpha);

  // ---- plug-in domains and their cookies
  // The hosts of the stored plug-ins' start pages, in order of first appearance.
  static std::vector<std::string> getPluginDomains();
  // Deletes every cookie of a plug-in domain (the domain or "." and the
  // domain, in any letter case; sub-domains are kept).
  static void deleteCookies();
  static void deleteCookie(const platform::net::HTTPCookie& cookie);

  // ---- login and message center
  // YES when no login time stamp is stored, it is 0, or it lies 900 s or more
  // away from now (either way).
  static bool isLoginTimeout();
  // The message-center user: clientNo, else memberId, else "".
  static std::string getUserId();
  // The 2nd and 3rd characters of the member id; "" for a shorter one.
  static std::string getUserType();
  // Sets isOpenMsgCenter to "Y", then to the stored "VelmoraMsgCenterKey"
  // when that is a non-empty text; answers it.
  static std::string readMsgCenterSwitchState();
  // Opens the page of "VelmoraMsgCenterUrl" as a plug-in, without login check.
  static void openMessageCenter();
  // Posts "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification" and asks the
  // host's delegate to log in, dismissing a shown voice panel first.
  static void onBackToLogin();

  // The account service's login page: the URL of action 10 ("ruqLogin").
  static std::optional<std::string> getRuqLoginUrl();
  // The bytes of the resource bundle's key file: "private_key_<env>.p12" (the
  // SDK's signing key) or "public_key_<env>.der" (the server's certificate),
  // <env> "test" for environments 1 and 2 and "prd" for 0 and 3; nothing for
  // another environment or a missing file.
  static std::optional<platform::Data> getRsaCertificateData(bool isPrivate);

  // ---- times and random digits
  // n groups of 8 random digits, each uniform over 10000000 to 19999999 (from
  // the crypto layer's random generator); "" for n of 0 or less.
  static std::string getRandomNumberWithBit(int n);
  static std::string getTimestampString();  // milliseconds since 1970
  static std::string getCurrentTimeString();  // "yyyy-MM-dd HH:mm:ss"
  static std::string getMiliTime();           // "YYYY-MM-dd hh:mm:ss:SSS"
  // Whether the date falls on today ("yyyy-MM-dd" in the device's time zone).
  static bool isTodayWithCurrentDate(platform::Date date);
  static double getCoverViewExtentHeightByScreenType();

  // ---- the full-screen network failure page (VmrToolsNetworkAnomalyView.cpp)
  // A white page with the no-network icon, title, hint and a round retry
  // button without action, laid out by the main screen's height; it gets the
  // frame, is inserted into the parent directly above the sibling and is
  // returned. Main thread.
  static std::shared_ptr<platform::ui::View> createFullScreenNetworkAnomalyViewOnView(
      const std::shared_ptr<platform::ui::View>& parent, const platform::ui::Rect& frame,
      const std::shared_ptr<platform::ui::View>& sibling);

  // The SDK's notification asking the host to log in again.
  static constexpr const char* kNotLoginNotification = "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification";
};
