#pragma once
// The push client's conversation with the push server: registration with the
// device token, the host's custom views, alias and tags, read reports, the
// daily, one-time and usage reports, message fetch and SMS codes. Every
// request goes out through KDHTTPRequestOperation; its handlers run on the
// main queue.
//
// Success is a reply with a 2xx status; any other status, like a failure of
// the exchange, is a failure. What failed stays in the stored state
// (KDGlobalCache) and goes out again with checkUnUploadData: the custom views,
// tag additions and read ids (the registration at the next token arrival).
// The daily, one-time and usage reports, tag deletions and the alias are not
// kept. A report takes off its pending list only what it sent: ids saved,
// tags added and counts raised while it is on its way stay for the next one.
//
// Before registration, setAlias and the custom views are tried again 2.0 s
// later on the main queue, one pending retry per kind (the last alias set is
// the one sent).
//
// The process-wide values (app id, token, view map, the tag request mark,
// the pending retries) live under the push client's one state lock
// (KDPreference::stateLock): uploadDatas runs on a global queue. Requests are
// built on the calling thread. Logs name failures by domain and code only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/LocationManager.h"
#include "platform/foundation/Types.h"
#include "push/messages/PushMessage.h"

class KDrop : public platform::device::LocationManagerDelegate, public std::enable_shared_from_this<KDrop> {
 public:
  using FetchSuccess = std::function<void(std::shared_ptr<PushMessage> message)>;
  // The server's "code" and "err" (texts; numbers by their text), each when present.
  using SmsFinished = std::function<void(const std::optional<std::string>& code, const std::optional<std::string>& error)>;

  // Used for the location lookup of the daily report only.
  static std::shared_ptr<KDrop> sharedInstance();
  // Made on first read with this instance as delegate; from system 8 on every
  // read also asks for authorisation, always and while in use.
  std::shared_ptr<platform::device::LocationManager> locationManager();
  // Main thread: starts location updates; the first fix (or failure) sends the daily report.
  void requestLocation();
  void didUpdateLocations(platform::device::LocationManager& manager,
                          const std::vector<platform::device::Location>& locations) override;
  void didFailWithError(platform::device::LocationManager& manager,
                        const platform::device::LocationError& error) override;

  static void initWithAppId(const std::string& appId);
  static std::string appId();
  // Keeps the hex token and registers (on the main queue). An empty token is
  // logged and refused (false).
  static bool setDeviceToken(const std::string& hexToken);
  static std::string deviceToken();
  static void registerClient();
  // The daily report (with the location unless it is switched off), the
  // one-time report and the usage report when their gates open. Any thread.
  static void uploadDatas();
  static void checkUnUploadData();

  // Four lists of one length: view controller classes, aliases, method names, display modes.
  static void setDisplayViews(const std::vector<std::string>& classes, const std::vector<std::string>& aliases,
                              const std::vector<std::string>& methods, const std::vector<std::string>& displayModes);
  static void updateDisplayViewsServer();
  static void updateCustomViews();
  static void setAlias(const std::optional<std::string>& alias);
  static void ensureTags(const std::vector<std::string>& tags, bool isDelete);
  static void authSms(const std::string& mobile, double timeInterval, SmsFinished finished);
  static void reportReadData(const std::optional<std::string>& msgId);
  static void dailyDataReport();
  static void onceDataReport();
  static void reportUseFrequency();
  static void fetchMessage(const std::optional<std::string>& msgId, FetchSuccess success);
  static void clearBadge();
  static void setDebugMode(bool on);
  static void debugLog(const std::string& text);

  // Whether a tag request is on its way.
  static bool tagSetting();

 private:
  std::shared_ptr<platform::device::LocationManager> locationManager_;
};

// The one-time report's gate: open when a network is reachable and the
// report was never started on this installation; opening marks it started.
bool ReportOnceData();
// The usage report's gate: open when no report time is stored, or at least
// 3,600 s (on Wi-Fi) or 21,600 s (otherwise) have passed on the wall clock
// since it; opening stores the current time.
bool ReportUseFrequency();
