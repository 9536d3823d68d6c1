#pragma once
// Which controller shows a catalogue plug-in: its address decides between the
// SDK's web container (any address) and a native plug-in class of the host,
// made by name (the Wi-Fi and VP addresses "redirecttosdknativeplugin://wifi"
// and "redirecttosdknativeplugin://vp", compared exactly after trimming). A
// native class the host did not register gives no controller.
//
// Also: the 600-second throttle of the page-cache version file, the
// parameters and environment numbers handed to native plug-ins, and the date
// texts of the throttle ("yyyy-MM-dd HH:mm:ss", device time zone).
//
// install() makes it the plug-in opener's maker of controllers; the
// application's start-up calls it after the web container's defaults. Class
// operations; main thread. The parameters hold the ticket, signature and
// certificate key: they are never logged.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrPluginListItem;
namespace platform::ui {
class ViewController;
}

// The kinds of plug-in by address.
enum class VmrPluginType { Web = 0, NativeWiFi = 1, NativeVP = 2 };

class VmrGetPluginTool {
 public:
  static constexpr const char* kNativeScheme = "redirecttosdknativeplugin";
  static constexpr double kVersionFileInterval = 600;

  static void install();

  static std::shared_ptr<platform::ui::ViewController> getPluginViewControllerWithPluginListItem(
      const std::shared_ptr<VmrPluginListItem>& item);
  // YES (and the item's time set to now) without a time, with an unreadable
  // one, or 600 s or more after it; NO within 600 s or for a time ahead of now.
  // No item: YES.
  static bool isDownloadVersionFile(const std::shared_ptr<VmrPluginListItem>& item);
  static VmrPluginType getPluginTypeEnumByPluginURL(const std::string& url);
  static std::string wifiPluginURL();
  static std::string vpPluginURL();

  static std::shared_ptr<platform::ui::ViewController> getVmrWifiPluginViewController();
  static std::shared_ptr<platform::ui::ViewController> getVmrVpPluginViewController();
  // Environment numbers for the plug-ins by the SDK environment.
  static int configWiFiEnv();
  static int configVPEnv();
  static platform::Json getParamDict();

  static std::string getStringFromDate(double secondsSince1970);
  static std::optional<double> getDateFromString(const std::string& text);
};
